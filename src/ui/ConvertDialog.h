#pragma once
// The modal "Convert to 1bpp bitmap" dialog.
#include <QDialog>
#include <QImage>
#include <optional>

#include "bitmap/PackedBitmap.h"
#include "canvas/DrawingSurface.h"
#include "import/ConvertRequest.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

namespace dw {

class SurfaceView;

// Ends without showing itself for a pure black-and-white picture, and in a
// batch with a remembered threshold.
ConvertOutcome RunConvertDialog(QWidget* owner, const ConvertRequest& request);

class ConvertDialog : public QDialog {
    Q_OBJECT
public:
    // Built hidden, laid out for the picture, both boxes drawn.
    ConvertDialog(QWidget* owner, const ConvertRequest& request);

    QSlider* trackbar() const { return m_trackbar; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QCheckBox* applyToNext() const { return m_applyToNext; }  // nullptr outside a batch
    QLabel* resetLabel() const { return m_resetLabel; }
    SurfaceView* originalBox() const { return m_originalBox; }
    SurfaceView* monoBox() const { return m_monoBox; }

    // True when the result is known without asking: the picture is already
    // black and white, or a batch threshold is remembered for it.
    bool takeWithoutWaiting();

    const std::optional<PackedBitmap>& result() const { return m_result; }
    int batchThreshold() const { return m_batchThreshold; }

public slots:
    void updateMonoPreview(int threshold);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitDialogToPicture(int w, int h);
    void drawOriginalPreview(const QImage& picture);
    void resetThreshold();
    void confirm();

    bool m_batch = false;
    bool m_fromClipboard = false;
    int m_batchThreshold = -1;
    std::optional<PackedBitmap> m_result;

    QLabel* m_notMonoLabel = nullptr;
    QSlider* m_trackbar = nullptr;
    QLabel* m_resetLabel = nullptr;
    QLabel* m_originalCaption = nullptr;
    QLabel* m_monoCaption = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QCheckBox* m_applyToNext = nullptr;
    SurfaceView* m_originalBox = nullptr;
    SurfaceView* m_monoBox = nullptr;
};

}  // namespace dw
