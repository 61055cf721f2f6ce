#include "app/GrowingLayout.h"

#include <algorithm>

namespace dw {

namespace {
// The canvas column ends and the code column begins here; the bottom row
// (zoom and status) starts below the canvas.
constexpr int kCodeColumnLeft = 360;
constexpr int kBottomRowTop = 550;
}  // namespace

void GrowingLayout::take(QWidget* parent) {
    for (QObject* child : parent->children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (!control || control->isWindow()) continue;
        const QRect design = control->geometry();
        Anchor follow;
        follow.afterCanvas = design.left() >= kCodeColumnLeft;
        follow.belowCanvas = design.top() >= kBottomRowTop;
        m_items.push_back({control, design, follow});
    }
}

void GrowingLayout::anchor(QWidget* control, Anchor anchor) {
    for (Item& item : m_items)
        if (item.control == control) item.anchor = anchor;
}

void GrowingLayout::apply(QSize size) const {
    const int dx = size.width() - m_design.width();
    const int dy = size.height() - m_design.height();
    const int canvasColumn = dx >= 0 ? dx / 2 : dx;
    const int codeColumn = dx - canvasColumn;
    for (const Item& item : m_items) {
        if (!item.control) continue;
        const Anchor& a = item.anchor;
        const QRect& r = item.design;
        const int x = r.x() + (a.afterCanvas ? canvasColumn : 0) + (a.afterCode ? codeColumn : 0);
        const int w = r.width() + (a.growsWithCanvas ? canvasColumn : 0) + (a.growsWithCode ? codeColumn : 0);
        const int y = r.y() + (a.belowCanvas ? dy : 0);
        const int h = r.height() + (a.growsDown ? dy : 0);
        item.control->setGeometry(x, y, std::max(1, w), std::max(1, h));
    }
}

}  // namespace dw
