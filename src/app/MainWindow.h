#pragma once
// The main window: its twenty controls, the accelerators, the canvas menu
// and dropped files. It forwards every event to the session and shows what
// the session tells its view.
#include <QFile>
#include <QKeySequence>
#include <QWidget>
#include <memory>

#include "app/ControlIds.h"
#include "export/Preferences.h"
#include "session/Prompts.h"
#include "session/Session.h"
#include "session/SessionView.h"

class QCheckBox;
namespace dw {
class ArrayMenuButton;
}
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QAction;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;
class QSpinBox;

namespace dw {

class FramePreview;
class FrameRow;
class SurfaceView;

inline constexpr const char* kMakerAddress = "https://dotwright.example.org";
// The size the window starts at, when its contents need no more.
inline constexpr int kClientWidth = 720;
inline constexpr int kClientHeight = 652;
inline constexpr int kMaxZoom = 8;
// The canvas menu's commands from the keyboard.
inline constexpr QKeyCombination kSaveBitmapKey = Qt::CTRL | Qt::Key_S;
inline constexpr QKeyCombination kCopyBitmapKey = Qt::CTRL | Qt::SHIFT | Qt::Key_C;

class MainWindow : public QWidget, public SessionView {
    Q_OBJECT
public:
    // `prompts` may be null for the real dialogs.
    explicit MainWindow(std::string fileList, std::unique_ptr<Prompts> prompts = nullptr,
                        const QString& preferencesPath = QFile::decodeName(PreferencesPath().c_str()));
    ~MainWindow() override;

    Session& session() { return *m_session; }
    AppState& state() { return m_session->state(); }

    // The command with its notification code, as the buttons, accelerators
    // and menus send it.
    void command(int id, int notification = ids::NotifyClick);
    // A drop of these paths, in the order given.
    void dropFiles(const QStringList& localPaths);
    // The window's right-click handling at a global position.
    void contextMenuAt(QPoint globalPos);

    // The code box text as the generator writes it (CR LF line breaks).
    QString codeText() const;

    // The session's view: the controls.
    Options options() const override;
    void showOptions(const Options& options) override;
    int zoomPosition() const override;
    void showZoom(int factor) override;
    QString codeBoxText() const override;
    void showCode(const QString& crlfText) override;
    void insertCode(const QString& text) override;
    void selectCode(int from, int to) override;
    DrawingSurface& canvas() override;
    void showCanvas(bool now) override;
    void showCanvasArea(QRect area) override;
    void showStatus(const QString& text) override;
    void showPlayedFrame(std::size_t frame) override;
    void showArrays(const std::vector<ArrayChoice>& arrays, int current) override;
    bool codeHasFocus() const override;
    void undoCode() override;
    void redoCode() override;
    void closeView() override;

    // The stored index of the format the list shows, -1 for none.
    int storedFormatIndex() const;

    // The command of that row of the action table (app/ActionTable.h).
    QAction* action(const char* name) const;

    // The menu bar over the controls, made from the action table.
    QMenuBar* MenuBar = nullptr;
    QMenu* RecentMenu = nullptr;
    QWidget* Body = nullptr;
    // Controls, by the names the design gives them.
    QPushButton* LoadButton = nullptr;
    QPushButton* PasteButton = nullptr;
    QPushButton* CopyCodeButton = nullptr;
    QPushButton* SaveHeaderButton = nullptr;
    SurfaceView* Canvas = nullptr;
    QLabel* ZoomLabel = nullptr;
    QLabel* StatusLabel = nullptr;
    QSlider* ZoomSlider = nullptr;
    QLabel* DefinitionLabel = nullptr;
    QLineEdit* DefinitionBox = nullptr;
    QPushButton* GoButton = nullptr;
    QGroupBox* OutputFormatGroup = nullptr;
    QComboBox* FormatCombo = nullptr;
    QRadioButton* BinOption = nullptr;
    QRadioButton* HexOption = nullptr;
    QGroupBox* TableOptionsGroup = nullptr;
    QCheckBox* SizeCheck = nullptr;
    QCheckBox* WrapCheck = nullptr;
    QPushButton* SavePrefsButton = nullptr;
    QPushButton* LoadPrefsButton = nullptr;
    QPushButton* ParseButton = nullptr;
    ArrayMenuButton* ArrayList = nullptr;  // the code's arrays, when it holds several
    QPushButton* GuessButton = nullptr;
    QPlainTextEdit* CodeBox = nullptr;
    QMenu* CanvasMenu = nullptr;
    // The canvas scrolls inside it when the zoomed bitmap is larger.
    QScrollArea* CanvasScroll = nullptr;
    // The strip below: sprite options and the size of header-less code.
    QCheckBox* InvertCheck = nullptr;
    QSpinBox* FrameWidthSpin = nullptr;
    QSpinBox* FrameHeightSpin = nullptr;
    QSpinBox* SpacingSpin = nullptr;
    QComboBox* MaskCombo = nullptr;
    QCheckBox* CompressCheck = nullptr;
    QCheckBox* ConstantsCheck = nullptr;
    QSpinBox* ParseWidthSpin = nullptr;
    QSpinBox* ParseHeightSpin = nullptr;
    // The switches of "Custom", the screen outline of the display formats.
    QComboBox* CustomBytesCombo = nullptr;
    QComboBox* CustomBitCombo = nullptr;
    QComboBox* CustomOneCombo = nullptr;
    QComboBox* ScreenCombo = nullptr;
    QPushButton* SaveXbmButton = nullptr;
    // The rows of options a format may not use, shown only where it does.
    QWidget* FrameOptions = nullptr;
    QLabel* MaskCaption = nullptr;
    QWidget* CustomOptions = nullptr;
    QWidget* ScreenOptions = nullptr;
    // The frames: their strip under the canvas, the play preview beside it.
    FrameRow* FrameStripRow = nullptr;
    FramePreview* PlayPreview = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createControls();
    void createSpriteControls();
    void connectControls();
    void createCanvasMenu();
    void createMenus();
    // File > Open Recent, filled from the session's recent files when it opens.
    void createRecentMenu(QMenu* file);
    // Shows the rows of options the chosen format uses; the others keep their values.
    void showOptionsThatApply();
    // The canvas's mouse events to the session's editor commands.
    void connectCanvasPointer();
    // The actions' enabled and checked states, after a command.
    void refreshActions();
    void createLayout();
    // The canvas's size for the room it has now and what it shows.
    QSize canvasOuterSize() const;
    // The canvas menu from the keyboard, at the middle of the canvas in view.
    void openCanvasMenuFromKeyboard();
    // The mouse wheel over the canvas: with Ctrl one zoom step per notch
    // about the pointer, with Shift sideways.
    bool wheelOverCanvas(QWheelEvent* wheel);
    // Whether a key press is one of the three accelerators; runs it if so.
    bool handleAccelerator(QKeyEvent* key);
    // The definition and the code box, where the editing keys act on the text.
    bool isTextField(const QWidget* widget) const;

    std::unique_ptr<Prompts> m_prompts;
    std::unique_ptr<Session> m_session;
};

}  // namespace dw
