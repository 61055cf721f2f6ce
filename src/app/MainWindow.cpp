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
#include <future>
#include <vector>

#include "app/ArrayMenuButton.h"
#include "app/DialogPrompts.h"
#include "app/FramePreview.h"
#include "codec/Generator.h"
#include "dotwright/Version.h"
#include "options/OptionTable.h"
#include "session/Messages.h"
#include "ui/SurfaceView.h"
#include "ui/WordSpinBox.h"

namespace dw {

namespace {

const QColor kFaceGrey(240, 240, 240);

// "Lucida Console" 8 pt where it exists, otherwise the system's fixed-width
// face, never a proportional fallback. Asked by name, so that no list of all
// the fonts is made at start-up.
QFont CodeFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setFamilies({QStringLiteral("Lucida Console"), font.family()});
    font.setPointSize(8);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
}

// Our own pictures, by Qt's built-in PNG reader: a QIcon made from their
// names first asks every image format plugin whether it reads PNG, loading
// them all, which took 5 ms of the window's start.
QImage ResourcePng(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// The program's icon in every size it ships.
std::vector<QImage> WindowIconImages() {
    std::vector<QImage> images;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        images.push_back(ResourcePng(QStringLiteral(":/dotwright/icons/hicolor/%1x%1/apps/dotwright.png").arg(size)));
    return images;
}

template <typename Widget>
Widget* Named(Widget* widget, int id) {
    widget->setObjectName(QString::number(id));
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
    // Decoded on a thread while the window is built (2 ms; meanwhile the
    // first controls wait for the desktop's message bus), taken at the end.
    std::future<std::vector<QImage>> iconImages = std::async(std::launch::async, WindowIconImages);

    MenuBar = new QMenuBar(this);
    Body = new QWidget(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setMenuBar(MenuBar);
    column->addWidget(Body);
    createControls();
    createCanvasMenu();
    if (!m_prompts) m_prompts = std::make_unique<DialogPrompts>(this, CanvasMenu);
    m_session = std::make_unique<Session>(*this, *m_prompts, preferencesPath, std::move(fileList));
    FrameStripRow = new FrameRow(Body, *m_session);
    PlayPreview = new FramePreview(Body, *m_session);
    createLayout();
    createMenus();
    connectControls();
    setAcceptDrops(true);
    // The accelerators act before any control sees the key.
    qApp->installEventFilter(this);
    m_session->start();
    refreshActions();
    // The window starts at its design size, or larger when its contents
    // need more, and never smaller than they need; within the screen.
    QSize start = QSize(kClientWidth, kClientHeight).expandedTo(minimumSizeHint());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        start = start.boundedTo(area.size());
        move(std::max(area.left(), area.left() + (area.width() - start.width()) / 2),
             std::max(area.top(), area.top() + (area.height() - start.height()) / 2));
    }
    resize(start);
    QIcon icon;
    for (const QImage& image : iconImages.get()) icon.addPixmap(QPixmap::fromImage(image));
    setWindowIcon(icon);
}

MainWindow::~MainWindow() { qApp->removeEventFilter(this); }

void MainWindow::createControls() {
    const auto button = [this](const char* caption, int id) {
        return Named(new QPushButton(QString::fromLatin1(caption), Body), id);
    };
    LoadButton = button("&Open picture...", ids::LoadButton);
    PasteButton = button("&Paste from clipboard", ids::PasteButton);
    CopyCodeButton = button("&Copy code", ids::CopyCodeButton);
    SaveHeaderButton = button("S&ave .h...", ids::SaveHeaderButton);
    CanvasScroll = Named(new QScrollArea(Body), ids::Canvas);
    CanvasScroll->setFrameShape(QFrame::NoFrame);
    CanvasScroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    CanvasScroll->setFocusPolicy(Qt::StrongFocus);  // arrows scroll, the Menu key opens its menu
    CanvasScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    CanvasScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    CanvasScroll->setMinimumSize(130, 66);  // a 128x64 screen at x1, with the border
    Canvas = new SurfaceView(QSize(344, 520));
    Canvas->setObjectName(QString::number(ids::Canvas));
    Canvas->setFocusPolicy(Qt::NoFocus);
    // Every button draws: the canvas menu opens from the keyboard.
    Canvas->setContextMenuPolicy(Qt::PreventContextMenu);
    Canvas->setMouseTracking(true);  // the status line says the pixel under the pointer
    CanvasScroll->setWidget(Canvas);
    connectCanvasPointer();
    ZoomLabel = Named(new QLabel(ZoomLabelText(kDefaultZoom), Body), ids::ZoomLabel);
    // The widest text it shows, so that the row never moves.
    ZoomLabel->setMinimumWidth(ZoomLabel->fontMetrics().horizontalAdvance(ZoomLabelText(kMaxZoom)));
    StatusLabel = Named(new QLabel(Body), ids::StatusLabel);
    StatusLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A long message never widens the window; the whole text is its tooltip.
    StatusLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    StatusLabel->setMinimumHeight(StatusLabel->sizeHint().height());
    ZoomSlider = Named(new QSlider(Qt::Horizontal, Body), ids::ZoomSlider);
    ZoomSlider->setTickPosition(QSlider::NoTicks);
    ZoomSlider->setRange(1, kMaxZoom);
    ZoomSlider->setValue(kDefaultZoom);
    ZoomSlider->setPageStep(1);
    ZoomSlider->setMaximumWidth(ZoomSlider->sizeHint().width());
    DefinitionLabel = Named(new QLabel(QStringLiteral("&Definition :"), Body), 2099);
    DefinitionBox = Named(new QLineEdit(QString::fromLatin1(kDefaultDefinition), Body), ids::DefinitionBox);
    DefinitionLabel->setBuddy(DefinitionBox);
    GoButton = Named(new QPushButton(Body), ids::GoButton);
    GoButton->setIcon(QIcon(QPixmap::fromImage(ResourcePng(QStringLiteral(":/dotwright/go.png")))));
    GoButton->setIconSize(QSize(13, 13));
    GoButton->setToolTip(QStringLiteral("Apply the definition"));
    OutputFormatGroup = Named(new QGroupBox(QStringLiteral("Output format"), Body), 2097);
    FormatCombo = Named(new QComboBox(OutputFormatGroup), ids::FormatCombo);
    // Each item holds the stored index of its format.
    for (const OutputFormat format : FormatsInListOrder())
        FormatCombo->addItem(QString::fromLatin1(LayoutOf(format).caption), static_cast<int>(format));
    FormatCombo->setCurrentIndex(0);
    FormatCombo->setEditable(false);
    BinOption = Named(new QRadioButton(QStringLiteral("Bin"), OutputFormatGroup), ids::BinOption);
    HexOption = Named(new QRadioButton(QStringLiteral("Hex"), OutputFormatGroup), ids::HexOption);
    HexOption->setChecked(true);
    TableOptionsGroup = Named(new QGroupBox(QStringLiteral("Table options"), Body), 2098);
    SizeCheck = Named(new QCheckBox(QStringLiteral("include si&ze"), TableOptionsGroup), ids::SizeCheck);
    SizeCheck->setChecked(true);
    WrapCheck = Named(new QCheckBox(QStringLiteral("&wrap lines"), TableOptionsGroup), ids::WrapCheck);
    WrapCheck->setChecked(true);
    SavePrefsButton = button("-> &Save prefs", ids::SavePrefsButton);
    LoadPrefsButton = button("<- &Load prefs", ids::LoadPrefsButton);
    ParseButton = button("&Bitmap <-- Code", ids::ParseButton);
    ArrayList = Named(new ArrayMenuButton(Body), ids::ArrayList);
    GuessButton = button("Which layout is this?", ids::GuessButton);
    CodeBox = Named(new QPlainTextEdit(Body), ids::CodeBox);
    CodeBox->setLineWrapMode(QPlainTextEdit::NoWrap);
    CodeBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    CodeBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    CodeBox->setPlainText(QStringLiteral("\n/* --resulting code-- */"));
    CodeBox->setTabChangesFocus(true);  // Ctrl+Tab types a tab
    CodeBox->setMinimumSize(160, 80);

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
    // The keyboard walks the controls as they stand: the canvas column, the
    // code column, then the options below.
    QWidget* previous = nullptr;
    for (QWidget* w : std::initializer_list<QWidget*>{
             LoadButton,     PasteButton,    CopyCodeButton,  SaveHeaderButton, CanvasScroll,     ZoomSlider,
             InvertCheck,    DefinitionBox,  GoButton,        FormatCombo,      BinOption,        HexOption,
             SizeCheck,      WrapCheck,      SavePrefsButton, LoadPrefsButton,  ArrayList,        ParseButton,
             GuessButton,    CodeBox,        FrameWidthSpin,  FrameHeightSpin,  SpacingSpin,      MaskCombo,
             CompressCheck,  ConstantsCheck, ParseWidthSpin,  ParseHeightSpin,  CustomBytesCombo, CustomBitCombo,
             CustomOneCombo, ScreenCombo,    SaveXbmButton}) {
        if (previous) setTabOrder(previous, w);
        previous = w;
    }
}

void MainWindow::createSpriteControls() {
    FrameOptions = new QWidget(Body);
    CustomOptions = new QWidget(Body);
    ScreenOptions = new QWidget(Body);
    const auto spin = [](QWidget* parent, int id, int maximum, const char* empty) {
        auto* box = Named(new WordSpinBox(parent), id);
        box->setRange(0, maximum);
        box->setSpecialValueText(QString::fromLatin1(empty));  // 0 shows as this word
        return box;
    };
    InvertCheck = Named(new QCheckBox(QStringLiteral("&Invert"), Body), ids::InvertCheck);
    FrameWidthSpin = spin(FrameOptions, ids::FrameWidthSpin, 255, "whole");
    FrameHeightSpin = spin(FrameOptions, ids::FrameHeightSpin, 255, "whole");
    SpacingSpin = spin(FrameOptions, ids::SpacingSpin, 64, "");
    MaskCombo = Named(new QComboBox(FrameOptions), ids::MaskCombo);
    for (const char* mode : MaskWords()) MaskCombo->addItem(QString::fromLatin1(mode));
    MaskCombo->setCurrentIndex(static_cast<int>(MaskMode::Auto));
    CompressCheck = Named(new QCheckBox(QStringLiteral("Co&mpressed"), FrameOptions), ids::CompressCheck);
    ConstantsCheck = Named(new QCheckBox(QStringLiteral("Cons&tants"), FrameOptions), ids::ConstantsCheck);
    ParseWidthSpin = spin(Body, ids::ParseWidthSpin, 255, "width");
    ParseHeightSpin = spin(Body, ids::ParseHeightSpin, 255, "height");
    const auto combo = [](QWidget* parent, int id, QStringList items) {
        auto* box = Named(new QComboBox(parent), id);
        box->addItems(items);
        return box;
    };
    CustomBytesCombo = combo(CustomOptions, ids::CustomBytesCombo,
                             {QStringLiteral("8 px of a row"), QStringLiteral("8 rows of a column")});
    CustomBitCombo =
        combo(CustomOptions, ids::CustomBitCombo, {QStringLiteral("first in bit 7"), QStringLiteral("first in bit 0")});
    CustomOneCombo =
        combo(CustomOptions, ids::CustomOneCombo, {QStringLiteral("1 is dark"), QStringLiteral("1 is light")});
    CustomOneCombo->setCurrentIndex(1);
    QStringList screens;
    for (const ScreenOutline& screen : kScreenOutlines)
        screens << QStringLiteral("%1x%2").arg(screen.width).arg(screen.height);
    ScreenCombo = combo(ScreenOptions, ids::ScreenCombo, screens);
    SaveXbmButton = Named(new QPushButton(QStringLiteral("Save .&xbm..."), Body), ids::SaveXbmButton);
    for (QSpinBox* box : {ParseWidthSpin, ParseHeightSpin})
        box->setToolTip(QStringLiteral("Width and height for \"Bitmap <-- Code\" when the array has no size header"));
}

void MainWindow::connectControls() {
    // The buttons run the menu bar's commands.
    for (const auto& [button, name] :
         {std::pair{LoadButton, "open"}, std::pair{PasteButton, "paste"}, std::pair{CopyCodeButton, "copyCode"},
          std::pair{SaveHeaderButton, "saveHeader"}, std::pair{ParseButton, "parse"},
          std::pair{GuessButton, "guessLayout"}, std::pair{SavePrefsButton, "savePrefs"},
          std::pair{LoadPrefsButton, "loadPrefs"}, std::pair{SaveXbmButton, "saveXbm"}})
        connect(button, &QPushButton::clicked, action(name), &QAction::trigger);
    connect(ArrayList, &ArrayMenuButton::picked, this, [this](int index) { m_session->arrayPicked(index); });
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

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The canvas fills its new room; at the size it has, its drawing stands
    // (the window's first resize, as it is shown, is such a one).
    if (m_session && canvasOuterSize() != Canvas->size()) m_session->drawCanvas();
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

bool MainWindow::wheelOverCanvas(QWheelEvent* wheel) {
    const QPoint delta = wheel->angleDelta();
    if (wheel->modifiers() == Qt::ShiftModifier) {
        // Sideways, as the horizontal wheel does.
        QScrollBar* bar = CanvasScroll->horizontalScrollBar();
        bar->setValue(bar->value() - (delta.y() != 0 ? delta.y() : delta.x()) / 2);
        return true;
    }
    if (!(wheel->modifiers() & Qt::ControlModifier)) return false;
    const int notches = delta.y() / QWheelEvent::DefaultDeltasPerStep;
    if (notches == 0) return true;
    // The pixel under the pointer stays under it.
    QWidget* viewport = CanvasScroll->viewport();
    const QPoint pointer = viewport->mapFromGlobal(wheel->globalPosition().toPoint());
    const QPoint onCanvas = Canvas->mapFrom(viewport, pointer);
    const int before = ZoomSlider->value();
    ZoomSlider->setValue(before + notches);  // stops at 1 and at the top
    const int after = ZoomSlider->value();
    if (after == before) return true;
    const QPoint target = onCanvas * after / before;
    CanvasScroll->horizontalScrollBar()->setValue(target.x() - pointer.x());
    CanvasScroll->verticalScrollBar()->setValue(target.y() - pointer.y());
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
            return wheelOverCanvas(static_cast<QWheelEvent*>(event));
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
    // Tab leaves the code box; Ctrl+Tab types a tab there.
    if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::ControlModifier &&
        (widget == CodeBox || widget == CodeBox->viewport())) {
        if (type == QEvent::KeyPress) CodeBox->insertPlainText(QStringLiteral("\t"));
        event->accept();
        return true;
    }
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
