#pragma once
// The main window: its twenty controls, the accelerators, the canvas menu,
// dropped files, and the commands behind them.
#include <QWidget>
#include <memory>
#include <optional>

#include "app/AppState.h"
#include "app/ControlIds.h"
#include "app/DropFileC.h"
#include "app/Prompts.h"
#include "bitmap/PackedBitmap.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;

namespace dw {

class SurfaceView;
struct CodeOptions;

inline constexpr const char* kVersionText = "v0.3";
inline constexpr const char* kMakerAddress = "https://dotwright.example.org";
inline constexpr int kClientWidth = 720;
inline constexpr int kClientHeight = 576;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    // `prompts` may be null for the real dialogs.
    explicit MainWindow(std::string fileList, std::unique_ptr<Prompts> prompts = nullptr);
    ~MainWindow() override;

    AppState& state() { return m_state; }

    // The command with its notification code, as the buttons, accelerators
    // and menus send it.
    void command(int id, int notification = ids::NotifyClick);
    // Posts the private message; the batch or single conversion runs from
    // the event loop once the current handler has returned.
    void postProcessFileList();
    // A drop of these paths, in the order given.
    void dropFiles(const QStringList& localPaths);
    // The window's right-click handling at a global position.
    void contextMenuAt(QPoint globalPos);

    // What the commands share.
    void DrawCanvas();
    void GenerateCode();
    void ProcessFileList();
    void LoadPicture(const std::string& path);
    void PasteFromClipboard();
    void ParseCodeCommand();
    void SelectValue(const std::string& code, int k);
    void SavePreferences();
    void LoadPreferences();
    void ExportBitmap(QPoint globalPos);

    // The code box text as the generator writes it (CR LF line breaks).
    QString codeText() const;
    void setCodeText(const QString& crlfText);

    // Controls, by the names the design gives them.
    QPushButton* LoadButton = nullptr;
    QPushButton* PasteButton = nullptr;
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
    QPlainTextEdit* CodeBox = nullptr;
    QMenu* CanvasMenu = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void connectControls();
    void setUp();
    CodeOptions codeOptions() const;
    void onZoomMoved(int position);
    // Turns the slots when the combo's layout differs from theirs, then
    // regenerates the code (the format change and the preferences button).
    void followFormatCombo();
    void replaceFileList(const std::string& entry);
    void onLoadButton();
    // Whether a key press is one of the three accelerators; runs it if so.
    bool handleAccelerator(QKeyEvent* key);
    // Shows the conversion result as the only slot (after a file or a paste),
    // turned into the Arduboy layout when that is selected.
    void takeSingleConversion(const PackedBitmap& record);
    // The held picture through the conversion dialog, which releases it;
    // nullopt when the user cancelled.
    std::optional<PackedBitmap> convertCurrentPicture(bool batch);

    AppState m_state;
    std::unique_ptr<Prompts> m_prompts;
    std::unique_ptr<DropFileC> m_dropFileObject;
};

}  // namespace dw
