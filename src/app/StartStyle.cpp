#include "app/StartStyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <functional>
#include <optional>
#include <utility>

namespace dw {

namespace {

// An icon that is made by `make` when it is first asked for anything, then
// answers as that icon does.
class DeferredIconEngine : public QIconEngine {
public:
    explicit DeferredIconEngine(std::function<QIcon()> make) : m_make(std::move(make)) {}

    // As a pixmap icon draws itself: its pixmap for the rectangle, at the
    // device's ratio, stretched over it (QIcon::paint has aligned it).
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, icon().pixmap(rect.size(), ratio, mode, state));
    }
    // Through the pixmap at a ratio of 1: QIcon::actualSize would scale by the
    // application's ratio, which the caller has done already.
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return pixmap(size, mode, state).size();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, 1.0, mode, state);
    }
    // The style's pictures have one ratio, so the size alone chooses.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal) override {
        return pixmap(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    DeferredIconEngine(const DeferredIconEngine& other) = default;

    const QIcon& icon() {
        if (!m_icon) m_icon = m_make();
        return *m_icon;
    }

    std::function<QIcon()> m_make;
    std::optional<QIcon> m_icon;
};

}  // namespace

StartStyle::StartStyle(QStyle* base) : QProxyStyle(base) {}

QIcon StartStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
    if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(icon, option, widget);
    // The option's direction decides which way the arrow points. The widget
    // and this style may be gone when the icon is first drawn; the
    // application's style then makes it.
    std::optional<QStyleOption> kept;
    if (option) kept = *option;
    return QIcon(new DeferredIconEngine(
        [style = QPointer<const StartStyle>(this), icon, kept, widget = QPointer<const QWidget>(widget)] {
            const QStyleOption* given = kept ? &*kept : nullptr;
            if (style) return style->QProxyStyle::standardIcon(icon, given, widget);
            return QApplication::style()->standardIcon(icon, given, widget);
        }));
}

}  // namespace dw
