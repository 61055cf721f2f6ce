// The window's style makes the arrows of a bar too narrow for its items when
// they are first drawn, and draws them as the style it wraps does.
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>
#include <QToolBar>

#include "app/StartStyle.h"

using namespace dw;

namespace {

// Whether any of Qt's image format plugins is loaded into this process.
bool ImagePluginLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return false;
    return maps.readAll().contains("/imageformats/");
}

QImage Drawn(QWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32); }

// The icon drawn in a box of `size` on a device of that pixel ratio.
QImage Painted(const QIcon& icon, QSize size, QIcon::Mode mode, qreal ratio) {
    QImage image(size * 2 * ratio, QImage::Format_ARGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(QPoint(3, 2), size), Qt::AlignCenter, mode);
    return image;
}

QMenuBar* NarrowMenuBar(QWidget* parent) {
    auto* bar = new QMenuBar(parent);
    for (const char* menu : {"File", "Edit", "View", "Image", "Tools", "Help"}) bar->addMenu(QString::fromLatin1(menu));
    bar->setFixedWidth(90);
    return bar;
}

}  // namespace

class StartStyleTest : public QObject {
    Q_OBJECT
private slots:
    // First: the others load the plugins.
    void barsLoadNoImagePluginUntilTheirArrowIsDrawn();
    void arrowsAnswerAsTheWrappedStylesOwn_data();
    void arrowsAnswerAsTheWrappedStylesOwn();
};

void StartStyleTest::arrowsAnswerAsTheWrappedStylesOwn_data() {
    QTest::addColumn<int>("pixmap");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("menu bar, left to right") << int(QStyle::SP_ToolBarHorizontalExtensionButton) << Qt::LeftToRight;
    QTest::newRow("menu bar, right to left") << int(QStyle::SP_ToolBarHorizontalExtensionButton) << Qt::RightToLeft;
    QTest::newRow("upright tool bar") << int(QStyle::SP_ToolBarVerticalExtensionButton) << Qt::LeftToRight;
}

void StartStyleTest::arrowsAnswerAsTheWrappedStylesOwn() {
    QFETCH(int, pixmap);
    QFETCH(Qt::LayoutDirection, direction);
    const auto which = static_cast<QStyle::StandardPixmap>(pixmap);
    QStyle* plain = QStyleFactory::create(QApplication::style()->name());
    StartStyle wrapped(QStyleFactory::create(QApplication::style()->name()));
    QStyleOption option;
    option.direction = direction;
    const QIcon expected = plain->standardIcon(which, &option);
    const QIcon deferred = wrapped.standardIcon(which, &option);
    QCOMPARE(deferred.isNull(), expected.isNull());
    QCOMPARE(deferred.availableSizes(), expected.availableSizes());
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active})
        for (const int side : {5, 8, 11, 16, 20, 33, 64, 300}) {
            const QSize size(side, side);
            QCOMPARE(deferred.actualSize(size, mode), expected.actualSize(size, mode));
            for (const qreal ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
                QCOMPARE(Painted(deferred, size, mode, ratio), Painted(expected, size, mode, ratio));
                const QPixmap got = deferred.pixmap(size, ratio, mode);
                const QPixmap want = expected.pixmap(size, ratio, mode);
                QCOMPARE(got.devicePixelRatio(), want.devicePixelRatio());
                QCOMPARE(got.toImage(), want.toImage());
            }
        }
    delete plain;
}

void StartStyleTest::barsLoadNoImagePluginUntilTheirArrowIsDrawn() {
    if (ImagePluginLoaded()) QSKIP("an image plugin was loaded before the test");
    const QString styleName = QApplication::style()->name();
    QApplication::setStyle(new StartStyle(QStyleFactory::create(styleName)));
    QWidget window;
    QMenuBar* bar = NarrowMenuBar(&window);
    auto* tools = new QToolBar(&window);
    tools->setOrientation(Qt::Vertical);
    QVERIFY(!ImagePluginLoaded());

    // Drawn too narrow, the bar shows its arrow, as the plain style draws it.
    window.resize(200, 100);
    const QImage drawn = Drawn(*bar);
    QApplication::setStyle(QStyleFactory::create(styleName));
    QWidget plainWindow;
    QMenuBar* plainBar = NarrowMenuBar(&plainWindow);
    plainWindow.resize(200, 100);
    QCOMPARE(drawn, Drawn(*plainBar));
    // The arrow is drawn: the bar's picture differs without it.
    plainBar->setFixedWidth(400);
    QVERIFY(Drawn(*plainBar).copy(drawn.rect()) != drawn);
}

QTEST_MAIN(StartStyleTest)
#include "test_start_style.moc"
