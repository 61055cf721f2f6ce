#pragma once
// The modal "Convert to 1bpp bitmap" dialog: the picture prepared as the
// choices say beside its 1-bpp result, both showing the same part at the
// same zoom and growing with the dialog, the threshold as a slider and a
// number, the tone and the other choices.
#include <QDialog>
#include <optional>

#include "bitmap/ConversionSettings.h"
#include "import/ConvertRequest.h"
#include "picture/Picture.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;

namespace dw {

class PreviewBox;

// The longest side each preview asks for when the dialog opens.
inline constexpr int kPreviewSpace = 256;

ConvertOutcome RunConvertDialog(QWidget* owner, const ConvertRequest& request);

// "Convert to 1bpp bitmap", with the file's name during a batch.
QString ConvertDialogTitle(const ConvertRequest& request);

class ConvertDialog : public QDialog {
    Q_OBJECT
public:
    // Built hidden, laid out for the picture, both boxes drawn.
    ConvertDialog(QWidget* owner, const ConvertRequest& request);

    QSlider* trackbar() const { return m_trackbar; }
    QSpinBox* thresholdNumber() const { return m_thresholdNumber; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QCheckBox* applyToNext() const { return m_applyToNext; }  // nullptr outside a batch
    QLabel* resetLabel() const { return m_resetLabel; }
    QComboBox* ditherCombo() const { return m_dither; }
    QComboBox* scaleCombo() const { return m_scale; }
    QComboBox* fitCombo() const { return m_fit; }
    QSpinBox* scaleWidth() const { return m_scaleWidth; }
    QSpinBox* scaleHeight() const { return m_scaleHeight; }
    QComboBox* rotateCombo() const { return m_rotate; }
    QCheckBox* flipHorizontal() const { return m_flipHorizontal; }
    QCheckBox* flipVertical() const { return m_flipVertical; }
    QComboBox* backgroundCombo() const { return m_background; }
    QCheckBox* scaleLargePictures() const { return m_scaleLarge; }
    QSpinBox* brightness() const { return m_brightness; }
    QSpinBox* contrast() const { return m_contrast; }
    QDoubleSpinBox* gamma() const { return m_gamma; }
    PreviewBox* originalBox() const { return m_originalBox; }
    PreviewBox* monoBox() const { return m_monoBox; }
    int zoom() const;

    // The choices as the controls show them.
    ConversionSettings settings() const;
    // Set after OK: the result of the one conversion function.
    const std::optional<ConversionRecord>& result() const { return m_result; }

public slots:
    void updateMonoPreview();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createThresholdRow(const ConversionSettings& opening);
    void createOptionControls(const ConvertRequest& request);
    QSpinBox* addLevel(QGridLayout* grid, int row, int column, const QString& caption);
    void createPreviews();
    void showSettings(const ConversionSettings& settings);
    // The picture prepared anew after a choice that changes it, both boxes
    // drawn.
    void prepareAndDraw();
    // Both boxes given the same part and zoom for the room they have.
    void chooseView();
    void resetThreshold();
    void confirm();

    Picture m_picture;
    Picture m_prepared;
    std::optional<ConversionRecord> m_result;

    QLabel* m_notMonoLabel = nullptr;
    QSlider* m_trackbar = nullptr;
    QSpinBox* m_thresholdNumber = nullptr;
    QLabel* m_resetLabel = nullptr;
    QComboBox* m_dither = nullptr;
    QComboBox* m_scale = nullptr;
    QComboBox* m_fit = nullptr;
    QSpinBox* m_scaleWidth = nullptr;
    QSpinBox* m_scaleHeight = nullptr;
    QComboBox* m_rotate = nullptr;
    QCheckBox* m_flipHorizontal = nullptr;
    QCheckBox* m_flipVertical = nullptr;
    QComboBox* m_background = nullptr;
    QCheckBox* m_scaleLarge = nullptr;
    QSpinBox* m_brightness = nullptr;
    QSpinBox* m_contrast = nullptr;
    QDoubleSpinBox* m_gamma = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QCheckBox* m_applyToNext = nullptr;
    PreviewBox* m_originalBox = nullptr;
    PreviewBox* m_monoBox = nullptr;
};

}  // namespace dw
