#pragma once
// The modal "Convert to 1bpp bitmap" dialog: the picture prepared as the
// choices say beside its 1-bpp result, both zoomed by the largest whole
// factor that fits, and the threshold with its number.
#include <QDialog>
#include <optional>

#include "bitmap/ConversionSettings.h"
#include "import/ConvertRequest.h"
#include "picture/Picture.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;

namespace dw {

class SurfaceView;

// The longest side each preview may take on screen.
inline constexpr int kPreviewSpace = 256;

ConvertOutcome RunConvertDialog(QWidget* owner, const ConvertRequest& request);

class ConvertDialog : public QDialog {
    Q_OBJECT
public:
    // Built hidden, laid out for the picture, both boxes drawn.
    ConvertDialog(QWidget* owner, const ConvertRequest& request);

    QSlider* trackbar() const { return m_trackbar; }
    QLabel* thresholdNumber() const { return m_thresholdNumber; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QCheckBox* applyToNext() const { return m_applyToNext; }  // nullptr outside a batch
    QLabel* resetLabel() const { return m_resetLabel; }
    QComboBox* ditherCombo() const { return m_dither; }
    QComboBox* scaleCombo() const { return m_scale; }
    QSpinBox* scaleWidth() const { return m_scaleWidth; }
    QSpinBox* scaleHeight() const { return m_scaleHeight; }
    QComboBox* rotateCombo() const { return m_rotate; }
    QCheckBox* flipHorizontal() const { return m_flipHorizontal; }
    QCheckBox* flipVertical() const { return m_flipVertical; }
    QComboBox* backgroundCombo() const { return m_background; }
    QCheckBox* scaleLargePictures() const { return m_scaleLarge; }
    SurfaceView* originalBox() const { return m_originalBox; }
    SurfaceView* monoBox() const { return m_monoBox; }
    int zoom() const { return m_zoom; }

    // The choices as the controls show them.
    ConversionSettings settings() const;
    // Set after OK: the result of the one conversion function.
    const std::optional<ConversionRecord>& result() const { return m_result; }

public slots:
    void updateMonoPreview(int threshold);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createOptionControls(const ConvertRequest& request);
    void showSettings(const ConversionSettings& settings);
    // The picture prepared anew after a choice that changes it, the boxes
    // fitted to it, both drawn.
    void prepareAndDraw();
    void fitDialogToPicture(int w, int h);
    void resetThreshold();
    void confirm();

    Picture m_picture;
    Picture m_prepared;
    int m_zoom = 1;
    std::optional<ConversionRecord> m_result;

    QLabel* m_notMonoLabel = nullptr;
    QSlider* m_trackbar = nullptr;
    QLabel* m_thresholdNumber = nullptr;
    QLabel* m_resetLabel = nullptr;
    QComboBox* m_dither = nullptr;
    QComboBox* m_scale = nullptr;
    QSpinBox* m_scaleWidth = nullptr;
    QSpinBox* m_scaleHeight = nullptr;
    QComboBox* m_rotate = nullptr;
    QCheckBox* m_flipHorizontal = nullptr;
    QCheckBox* m_flipVertical = nullptr;
    QComboBox* m_background = nullptr;
    QCheckBox* m_scaleLarge = nullptr;
    QLabel* m_originalCaption = nullptr;
    QLabel* m_monoCaption = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QCheckBox* m_applyToNext = nullptr;
    SurfaceView* m_originalBox = nullptr;
    SurfaceView* m_monoBox = nullptr;
};

}  // namespace dw
