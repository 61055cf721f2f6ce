#include "app/GrowingLayout.h"

#include <algorithm>

namespace dw {

namespace {
// The canvas column ends and the code column begins here; the bottom row
// (zoom and status) starts below the canvas.
constexpr int kCodeColumnLeft = 360;
constexpr int kBottomRowTop = 550;
constexpr int kOptionRowsTop = 576;
constexpr int kEdge = 4;  // the least room between a control and the window's edge
}  // namespace

void GrowingLayout::take(QWidget* parent) {
    for (QObject* child : parent->children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (!control || control->isWindow()) continue;
        const QRect design = control->geometry();
        Anchor follow;
        const bool optionRow = design.top() >= kOptionRowsTop;
        follow.afterCanvas = design.left() >= kCodeColumnLeft && !optionRow;
        follow.belowCanvas = design.top() >= kBottomRowTop;
        m_items.push_back({control, design, follow, optionRow, {}});
    }
}

void GrowingLayout::anchor(QWidget* control, Anchor anchor) {
    for (Item& item : m_items)
        if (item.control == control) item.anchor = anchor;
}

void GrowingLayout::narrowDesign(QWidget* control, QRect design) {
    for (Item& item : m_items)
        if (item.control == control) item.narrow = design;
}

void GrowingLayout::apply(QSize size) const {
    const int dx = size.width() - m_design.width();
    const int dy = size.height() - m_design.height();
    const int canvasColumn = dx >= 0 ? dx / 2 : dx;
    const int codeColumn = dx - canvasColumn;
    std::vector<std::pair<const Item*, QRect>> placed;
    for (const Item& item : m_items) {
        if (!item.control) continue;
        const Anchor& a = item.anchor;
        const QRect& r = dx < 0 && !item.narrow.isNull() ? item.narrow : item.design;
        const int x = r.x() + (a.afterCanvas ? canvasColumn : 0) + (a.afterCode ? codeColumn : 0);
        const int w = r.width() + (a.growsWithCanvas ? canvasColumn : 0) + (a.growsWithCode ? codeColumn : 0);
        const int y = r.y() + (a.belowCanvas ? dy : 0);
        const int h = r.height() + (a.growsDown ? dy : 0);
        placed.emplace_back(&item, QRect(x, y, std::max(1, w), std::max(1, h)));
    }
    // The option rows, right to left: each control stays left of the edge
    // and never over its right-hand neighbour in the row.
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
        if (a.first->optionRow != b.first->optionRow) return a.first->optionRow < b.first->optionRow;
        if (a.first->design.center().y() / 12 != b.first->design.center().y() / 12)
            return a.first->design.center().y() < b.first->design.center().y();
        return a.second.x() > b.second.x();
    });
    int row = -1;
    int limit = 0;
    for (auto& [item, rect] : placed) {
        if (!item->optionRow) continue;
        if (item->design.center().y() / 12 != row) {
            row = item->design.center().y() / 12;
            limit = size.width() - kEdge;
        }
        if (rect.right() + 1 > limit) rect.moveRight(limit - 1);
        rect.moveLeft(std::max(0, rect.left()));
        limit = rect.left();  // the design's own spacing stays where there is room
    }
    for (const auto& [item, rect] : placed) item->control->setGeometry(rect);
}

}  // namespace dw
