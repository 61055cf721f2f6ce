#include "app/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFontDatabase>
#include <QGroupBox>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>

#include "app/DialogPrompts.h"
#include "codec/Generator.h"
#include "dotwright/Version.h"
#include "options/OptionTable.h"
#include "session/Messages.h"
#include "ui/SurfaceView.h"

namespace dw {

namespace {

const QColor kFaceGrey(240, 240, 240);

// "Lucida Console" 8 pt where it exists, otherwise the system's fixed-width
// face, never a proportional fallback.
QFont CodeFont() {
    QFont font;
    if (QFontDatabase::families().contains(QStringLiteral("Lucida Console")))
        font = QFont(QStringLiteral("Lucida Console"));
    else
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(8);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
}

// The controls are laid out for an 8-point face of Arial's width; DejaVu
// Sans, the usual Linux default, is too wide for their captions.
QFont WindowFont() {
    QFont font(QStringLiteral("Sans Serif"));
    for (const char* family : {"MS Sans Serif", "Liberation Sans", "Arial"})
        if (QFontDatabase::families().contains(QLatin1String(family))) {
            font = QFont(QLatin1String(family));
            break;
        }
    font.setPointSize(8);
    return font;
}

// Our own pictures, by Qt's built-in PNG reader: a QIcon made from their
// names first asks every image format plugin whether it reads PNG, loading
// them all, which took 5 ms of the window's start.
QPixmap ResourcePng(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

template <typename Widget>
Widget* Place(Widget* widget, int id, int x, int y, int width, int height) {
    widget->setObjectName(QString::number(id));
    widget->setGeometry(x, y, width, height);
    return widget;
}

}  // namespace

MainWindow::MainWindow(std::string fileList, std::unique_ptr<Prompts> prompts, const QString& preferencesPath)
    : m_prompts(std::move(prompts)) {
    setWindowTitle(QStringLiteral("Dotwright (v%1)  %2").arg(QLatin1String(kVersion), QLatin1String(kMakerAddress)));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    QPalette face = palette();
    face.setColor(QPalette::Window, kFaceGrey);
    face.setColor(QPalette::WindowText, Qt::black);
    setPalette(face);
    setAutoFillBackground(true);
    setFont(WindowFont());
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(ResourcePng(QStringLiteral(":/dotwright/icons/hicolor/%1x%1/apps/dotwright.png").arg(size)));
    setWindowIcon(icon);

    MenuBar = new QMenuBar(this);
    Body = new QWidget(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setMenuBar(MenuBar);
    column->addWidget(Body);
    // The design size is where the window starts and the least it takes,
    // unless the screen is smaller (a high-DPI screen at a scale factor of 2).
    QSize start(kClientWidth, kClientHeight + MenuBar->sizeHint().height());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        start = start.boundedTo(screen->availableGeometry().size());
    Body->setMinimumSize(start - QSize(0, MenuBar->sizeHint().height()));
    resize(start);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(std::max(0, (area.left() + area.right() - width()) / 2),
             std::max(0, (area.top() + area.bottom() - height()) / 2));
    }

    createControls();
    createLayout();
    createCanvasMenu();
    if (!m_prompts) m_prompts = std::make_unique<DialogPrompts>(this, CanvasMenu);
    m_session = std::make_unique<Session>(*this, *m_prompts, preferencesPath, std::move(fileList));
    createMenus();
    connectControls();
    setAcceptDrops(true);
    // The accelerators act before any control sees the key.
    qApp->installEventFilter(this);
    m_session->start();
    refreshActions();
}

MainWindow::~MainWindow() { qApp->removeEventFilter(this); }

void MainWindow::createControls() {
    LoadButton = Place(new QPushButton(QStringLiteral("&Open picture..."), Body), ids::LoadButton, 10, 4, 112, 20);
    PasteButton =
        Place(new QPushButton(QStringLiteral("Paste from clipboard"), Body), ids::PasteButton, 126, 4, 112, 20);
    CopyCodeButton = Place(new QPushButton(QStringLiteral("Copy code"), Body), ids::CopyCodeButton, 242, 4, 54, 20);
    SaveHeaderButton =
        Place(new QPushButton(QStringLiteral("Save .h..."), Body), ids::SaveHeaderButton, 300, 4, 54, 20);
    CanvasScroll = Place(new QScrollArea(Body), ids::Canvas, 10, 29, 344, 520);
    CanvasScroll->setFrameShape(QFrame::NoFrame);
    CanvasScroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    CanvasScroll->setFocusPolicy(Qt::StrongFocus);  // arrows scroll, the Menu key opens its menu
    CanvasScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    CanvasScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Canvas = new SurfaceView(QSize(344, 520));
    Canvas->setObjectName(QString::number(ids::Canvas));
    Canvas->setFocusPolicy(Qt::NoFocus);
    // Every button draws: the canvas menu opens from the keyboard.
    Canvas->setContextMenuPolicy(Qt::PreventContextMenu);
    Canvas->setMouseTracking(true);  // the status line says the pixel under the pointer
    CanvasScroll->setWidget(Canvas);
    connectCanvasPointer();
    ZoomLabel = Place(new QLabel(ZoomLabelText(kDefaultZoom), Body), ids::ZoomLabel, 64, 554, 50, 18);
    ZoomLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    StatusLabel = Place(new QLabel(Body), ids::StatusLabel, 220, 554, 486, 18);
    StatusLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ZoomSlider = Place(new QSlider(Qt::Horizontal, Body), ids::ZoomSlider, 4, 552, 60, 20);
    ZoomSlider->setTickPosition(QSlider::NoTicks);
    ZoomSlider->setRange(1, kMaxZoom);
    ZoomSlider->setValue(kDefaultZoom);
    ZoomSlider->setPageStep(1);
    DefinitionLabel = Place(new QLabel(QStringLiteral("Definition :"), Body), 2099, 366, 8, 60, 18);
    DefinitionBox =
        Place(new QLineEdit(QString::fromLatin1(kDefaultDefinition), Body), ids::DefinitionBox, 426, 6, 267, 18);
    GoButton = Place(new QPushButton(Body), ids::GoButton, 693, 6, 18, 18);
    GoButton->setIcon(QIcon(ResourcePng(QStringLiteral(":/dotwright/go.png"))));
    GoButton->setIconSize(QSize(13, 13));
    OutputFormatGroup = Place(new QGroupBox(QStringLiteral("Output format"), Body), 2097, 366, 31, 120, 72);
    FormatCombo = Place(new QComboBox(Body), ids::FormatCombo, 380, 51, 92, 22);
    for (const OutputLayout& layout : OutputLayouts()) FormatCombo->addItem(QString::fromLatin1(layout.caption));
    FormatCombo->setCurrentIndex(0);
    FormatCombo->setEditable(false);
    BinOption = Place(new QRadioButton(QStringLiteral("Bin"), Body), ids::BinOption, 382, 79, 40, 16);
    HexOption = Place(new QRadioButton(QStringLiteral("Hex"), Body), ids::HexOption, 426, 79, 40, 16);
    HexOption->setChecked(true);
    TableOptionsGroup = Place(new QGroupBox(QStringLiteral("Table options"), Body), 2098, 491, 31, 120, 72);
    SizeCheck = Place(new QCheckBox(QStringLiteral("include size"), Body), ids::SizeCheck, 512, 53, 80, 16);
    SizeCheck->setChecked(true);
    WrapCheck = Place(new QCheckBox(QStringLiteral("wrap lines"), Body), ids::WrapCheck, 512, 77, 80, 16);
    WrapCheck->setChecked(true);
    SavePrefsButton =
        Place(new QPushButton(QStringLiteral("-> Save prefs"), Body), ids::SavePrefsButton, 616, 37, 77, 20);
    LoadPrefsButton =
        Place(new QPushButton(QStringLiteral("<- Load prefs"), Body), ids::LoadPrefsButton, 616, 60, 77, 20);
    ParseButton = Place(new QPushButton(QStringLiteral("Bitmap <-- Code"), Body), ids::ParseButton, 616, 83, 95, 20);
    CodeBox = Place(new QPlainTextEdit(Body), ids::CodeBox, 366, 112, 344, 437);
    CodeBox->setLineWrapMode(QPlainTextEdit::NoWrap);
    CodeBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    CodeBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    CodeBox->setPlainText(QStringLiteral("\n/* --resulting code-- */"));

    createSpriteControls();

    // Files dropped on the text boxes go to the window, as anywhere else.
    for (QWidget* box : {static_cast<QWidget*>(DefinitionBox), static_cast<QWidget*>(CodeBox), CodeBox->viewport()})
        box->setAcceptDrops(false);

    const QFont codeFont = CodeFont();
    DefinitionBox->setFont(codeFont);
    CodeBox->setFont(codeFont);
    for (QWidget* box : {static_cast<QWidget*>(DefinitionBox), static_cast<QWidget*>(CodeBox)}) {
        QPalette p = box->palette();
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::Text, Qt::black);
        box->setPalette(p);
    }
    // The keyboard walks the controls in the order they were created.
    QWidget* previous = nullptr;
    for (QWidget* w : std::initializer_list<QWidget*>{
             LoadButton,     PasteButton,     CopyCodeButton,   SaveHeaderButton, CanvasScroll,   ZoomSlider,
             DefinitionBox,  GoButton,        FormatCombo,      BinOption,        HexOption,      SizeCheck,
             WrapCheck,      SavePrefsButton, LoadPrefsButton,  ParseButton,      CodeBox,        InvertCheck,
             FrameWidthSpin, FrameHeightSpin, SpacingSpin,      MaskCombo,        CompressCheck,  ConstantsCheck,
             ParseWidthSpin, ParseHeightSpin, CustomBytesCombo, CustomBitCombo,   CustomOneCombo, ScreenCombo,
             SaveXbmButton}) {
        if (previous) setTabOrder(previous, w);
        previous = w;
    }
}

void MainWindow::createSpriteControls() {
    constexpr int kTop = 580;
    constexpr int kSecond = 604;
    const auto label = [this](const char* text, int x, int y, int width) {
        auto* caption = new QLabel(QString::fromLatin1(text), Body);
        caption->setGeometry(x, y, width, 18);
        return caption;
    };
    const auto spin = [this](int id, int x, int y, int width, int maximum, const char* empty) {
        auto* box = Place(new QSpinBox(Body), id, x, y, width, 20);
        box->setRange(0, maximum);
        box->setSpecialValueText(QString::fromLatin1(empty));  // 0 shows as this word
        return box;
    };
    InvertCheck = Place(new QCheckBox(QStringLiteral("Invert"), Body), ids::InvertCheck, 10, kTop + 1, 56, 16);
    label("Frame", 70, kTop, 34);
    FrameWidthSpin = spin(ids::FrameWidthSpin, 104, kTop, 52, 255, "whole");
    label("x", 159, kTop, 8);
    FrameHeightSpin = spin(ids::FrameHeightSpin, 168, kTop, 52, 255, "whole");
    label("spacing", 226, kTop, 42);
    SpacingSpin = spin(ids::SpacingSpin, 268, kTop, 44, 64, "");
    label("Mask", 322, kTop, 28);
    MaskCombo = Place(new QComboBox(Body), ids::MaskCombo, 352, kTop - 1, 76, 22);
    for (const char* mode : MaskWords()) MaskCombo->addItem(QString::fromLatin1(mode));
    MaskCombo->setCurrentIndex(static_cast<int>(MaskMode::Auto));
    CompressCheck = Place(new QCheckBox(QStringLiteral("Compressed"), Body), ids::CompressCheck, 440, kTop + 1, 84, 16);
    ConstantsCheck =
        Place(new QCheckBox(QStringLiteral("Constants"), Body), ids::ConstantsCheck, 528, kTop + 1, 76, 16);
    label("Size of code without header:", 366, kSecond, 150);
    ParseWidthSpin = spin(ids::ParseWidthSpin, 520, kSecond, 60, 255, "width");
    label("/", 584, kSecond, 8);
    ParseHeightSpin = spin(ids::ParseHeightSpin, 594, kSecond, 60, 255, "height");
    constexpr int kThird = 628;
    const auto combo = [this](int id, int x, int width, QStringList items) {
        auto* box = Place(new QComboBox(Body), id, x, kThird - 1, width, 22);
        box->addItems(items);
        return box;
    };
    label("Custom", 10, kThird, 40);
    CustomBytesCombo =
        combo(ids::CustomBytesCombo, 50, 92, {QStringLiteral("8 px of a row"), QStringLiteral("8 rows of a column")});
    CustomBitCombo =
        combo(ids::CustomBitCombo, 146, 92, {QStringLiteral("first in bit 7"), QStringLiteral("first in bit 0")});
    CustomOneCombo = combo(ids::CustomOneCombo, 242, 80, {QStringLiteral("1 is dark"), QStringLiteral("1 is light")});
    CustomOneCombo->setCurrentIndex(1);
    label("Screen", 332, kThird, 38);
    QStringList screens;
    for (const ScreenOutline& screen : kScreenOutlines)
        screens << QStringLiteral("%1x%2").arg(screen.width).arg(screen.height);
    ScreenCombo = combo(ids::ScreenCombo, 370, 76, screens);
    SaveXbmButton =
        Place(new QPushButton(QStringLiteral("Save .xbm..."), Body), ids::SaveXbmButton, 616, kThird - 1, 95, 22);
    for (QSpinBox* box : {ParseWidthSpin, ParseHeightSpin})
        box->setToolTip(QStringLiteral("Width and height for \"Bitmap <-- Code\" when the array has no size header"));
}

void MainWindow::connectControls() {
    // The buttons run the menu bar's commands.
    for (const auto& [button, name] : {std::pair{LoadButton, "open"}, std::pair{PasteButton, "paste"},
                                       std::pair{CopyCodeButton, "copyCode"}, std::pair{SaveHeaderButton, "saveHeader"},
                                       std::pair{ParseButton, "parse"}, std::pair{SavePrefsButton, "savePrefs"},
                                       std::pair{LoadPrefsButton, "loadPrefs"}, std::pair{SaveXbmButton, "saveXbm"}})
        connect(button, &QPushButton::clicked, action(name), &QAction::trigger);
    connect(BinOption, &QRadioButton::clicked, this, [this] { command(ids::BinOption); });
    connect(HexOption, &QRadioButton::clicked, this, [this] { command(ids::HexOption); });
    connect(SizeCheck, &QCheckBox::clicked, this, [this] { command(ids::SizeCheck); });
    connect(WrapCheck, &QCheckBox::clicked, this, [this] { command(ids::WrapCheck); });
    connect(GoButton, &QPushButton::clicked, this, [this] { command(ids::GoButton); });
    // Enter in the definition applies it, as the go button does.
    connect(DefinitionBox, &QLineEdit::returnPressed, this, [this] { command(ids::GoButton); });
    connect(FormatCombo, &QComboBox::activated, this,
            [this] { command(ids::FormatCombo, ids::NotifySelectionConfirmed); });
    connect(InvertCheck, &QCheckBox::clicked, this, [this] { command(ids::InvertCheck); });
    connect(CompressCheck, &QCheckBox::clicked, this, [this] { command(ids::CompressCheck); });
    connect(ConstantsCheck, &QCheckBox::clicked, this, [this] { command(ids::ConstantsCheck); });
    connect(MaskCombo, &QComboBox::activated, this, [this] { command(ids::MaskCombo, ids::NotifySelectionConfirmed); });
    for (QComboBox* box : {CustomBytesCombo, CustomBitCombo, CustomOneCombo, ScreenCombo})
        connect(box, &QComboBox::activated, this,
                [this, box] { command(box->objectName().toInt(), ids::NotifySelectionConfirmed); });
    for (QSpinBox* box : {FrameWidthSpin, FrameHeightSpin, SpacingSpin})
        connect(box, &QSpinBox::valueChanged, this, [this, box] { command(box->objectName().toInt()); });
    connect(ZoomSlider, &QSlider::valueChanged, this, [this](int position) { m_session->zoomMoved(position); });
}

void MainWindow::createLayout() {
    m_layout.take(Body);
    using Anchor = GrowingLayout::Anchor;
    m_layout.anchor(CanvasScroll, Anchor{.growsWithCanvas = true, .growsDown = true});
    m_layout.anchor(CodeBox, Anchor{.afterCanvas = true, .growsWithCode = true, .growsDown = true});
    m_layout.anchor(DefinitionBox, Anchor{.afterCanvas = true, .growsWithCode = true});
    m_layout.anchor(GoButton, Anchor{.afterCanvas = true, .afterCode = true});
    m_layout.anchor(StatusLabel, Anchor{.growsWithCanvas = true, .growsWithCode = true, .belowCanvas = true});
    // On a narrow window the top row cannot hold all four buttons: the code
    // buttons go below the first two, and the canvas starts under them.
    m_layout.narrowDesign(CopyCodeButton, QRect(10, 29, 54, 20));
    m_layout.narrowDesign(SaveHeaderButton, QRect(68, 29, 54, 20));
    m_layout.narrowDesign(CanvasScroll, QRect(10, 53, 344, 496));
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_layout.apply(Body->size());
    // The canvas fills its new room.
    if (m_session) m_session->drawCanvas();
}

void MainWindow::createCanvasMenu() {
    CanvasMenu = new QMenu(this);
    QAction* save = CanvasMenu->addAction(QStringLiteral("Save 1-bpp bitmap"));
    save->setData(ids::MenuSaveBitmap);
    QAction* copy = CanvasMenu->addAction(QStringLiteral("Copy to clipboard"));
    copy->setData(ids::MenuCopyToClipboard);
    // The menu shows the keys of the menu bar's same two commands, which act on them.
    save->setShortcut(QKeySequence(kSaveBitmapKey));
    copy->setShortcut(QKeySequence(kCopyBitmapKey));
    for (QAction* item : {save, copy}) item->setShortcutContext(Qt::WidgetShortcut);
}

void MainWindow::openCanvasMenuFromKeyboard() {
    QWidget* viewport = CanvasScroll->viewport();
    const QRect shown = viewport->rect().intersected(Canvas->geometry());
    m_session->canvasMenu(viewport->mapToGlobal(shown.isEmpty() ? viewport->rect().center() : shown.center()));
}

bool MainWindow::zoomByWheel(QWheelEvent* wheel) {
    if (!(wheel->modifiers() & Qt::ControlModifier)) return false;
    const int notches = wheel->angleDelta().y() / QWheelEvent::DefaultDeltasPerStep;
    if (notches != 0) ZoomSlider->setValue(ZoomSlider->value() + notches);  // stops at 1 and at the top
    return true;
}

bool MainWindow::handleAccelerator(QKeyEvent* key) {
    if (key->modifiers() != Qt::ControlModifier || key->key() != Qt::Key_V) return false;
    // Outside the text boxes a picture on the clipboard wins over its text.
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    if (clipboard && clipboard->hasImage())
        m_session->pastePicture();
    else
        action("paste")->trigger();
    return true;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Wheel) {
        auto* target = qobject_cast<QWidget*>(watched);
        if (target && (target == CanvasScroll || CanvasScroll->isAncestorOf(target)))
            return zoomByWheel(static_cast<QWheelEvent*>(event));
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this || !isActiveWindow()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // On the canvas the arrows, Enter, Escape and Delete act on the selection.
    if (type == QEvent::KeyPress && (widget == CanvasScroll || CanvasScroll->isAncestorOf(widget)) &&
        key->modifiers() == (key->modifiers() & (Qt::ShiftModifier | Qt::KeypadModifier)) &&
        m_session->canvasKey(key->key(), key->modifiers() & Qt::ShiftModifier))
        return true;
    // The Menu key and Shift+F10 open the canvas menu; a text box keeps its own.
    const bool menuKey =
        key->key() == Qt::Key_Menu || (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier);
    if (menuKey && !isTextField(widget)) {
        if (type == QEvent::KeyPress) openCanvasMenuFromKeyboard();
        event->accept();
        return true;
    }
    if (key->modifiers() != Qt::ControlModifier || key->key() != Qt::Key_V) return false;
    if (isTextField(widget)) {
        // A text field keeps its paste while the clipboard holds text; a
        // picture alone is pasted as a picture.
        const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
        if (clipboard && clipboard->hasText()) return false;
    }
    if (type == QEvent::ShortcutOverride) {
        // Claim the key so no text box's own paste runs.
        event->accept();
        return true;
    }
    return handleAccelerator(key);
}

bool MainWindow::isTextField(const QWidget* widget) const {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
           widget == CodeBox || widget == CodeBox->viewport();
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event) { contextMenuAt(event->globalPos()); }

void MainWindow::contextMenuAt(QPoint globalPos) {
    QWidget* under = childAt(mapFromGlobal(globalPos));
    if (under != CanvasScroll && !(under && CanvasScroll->isAncestorOf(under))) return;
    m_session->canvasMenu(globalPos);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!event->mimeData()->hasUrls()) return;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) {
            event->acceptProposedAction();
            return;
        }
}

void MainWindow::dropEvent(QDropEvent* event) {
    // A file name is bytes: taken from the URL's percent-encoding, so a
    // name that is not UTF-8 still opens.
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths.push_back(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString());
    if (paths.empty()) return;
    event->acceptProposedAction();
    m_session->dropFiles(paths);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!m_session->settleUnsavedEdits()) {
        event->ignore();
        return;
    }
    setAcceptDrops(false);  // no more dropped files once the window goes
    QWidget::closeEvent(event);
}

void MainWindow::dropFiles(const QStringList& localPaths) {
    std::vector<std::string> paths;
    for (const QString& path : localPaths) paths.push_back(QFile::encodeName(path).toStdString());
    m_session->dropFiles(paths);
}

QString MainWindow::codeText() const {
    QString text = CodeBox->toPlainText();
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

}  // namespace dw
