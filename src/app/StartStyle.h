#pragma once
// The platform's own style, save that the arrows a menu bar or tool bar shows
// when it is too narrow for its items are made when first drawn instead of
// when the bar is made: the style reads their pictures through a QImageReader
// that asks every image format plugin whether it reads PNG, loading them all
// and their libraries, a sixth of the window's start, for an arrow that a
// window of the usual size never shows.
#include <QProxyStyle>

namespace dw {

class StartStyle : public QProxyStyle {
public:
    // Takes `base`, the style it answers for; null: the platform's default.
    explicit StartStyle(QStyle* base = nullptr);
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

}  // namespace dw
