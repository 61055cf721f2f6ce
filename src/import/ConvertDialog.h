#pragma once
// The modal "Convert to 1bpp bitmap" dialog.
#include <QDialog>
#include <QImage>
#include <optional>

#include "bitmap/PackedBitmap.h"
#include "canvas/DrawingSurface.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

namespace dw {

class SurfaceView;

struct ConvertRequest {
    QImage picture;           // at most 255 x 255
    bool batch = false;       // the FileList holds two or more entries
    int batchThreshold = -1;  // -1, or the threshold remembered in this batch
    bool fromClipboard = false;  // a clipboard picture never takes the remembered threshold
};

struct ConvertOutcome {
    std::optional<PackedBitmap> result;  // nullopt when cancelled
    int batchThreshold = -1;             // updated by OK with "Apply to next images too"
    bool shown = false;                  // whether the dialog waited for the user
};

// Ends without showing itself for a pure black-and-white picture, and in a
// batch with a remembered threshold.
ConvertOutcome RunConvertDialog(QWidget* owner, const ConvertRequest& request);

class ConvertDialog : public QDialog {
    Q_OBJECT
public:
    ConvertDialog(QWidget* owner, const ConvertRequest& request);

    QSlider* trackbar() const { return m_trackbar; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QCheckBox* applyToNext() const { return m_applyToNext; }  // nullptr outside a batch
    QLabel* resetLabel() const { return m_resetLabel; }
    SurfaceView* originalBox() const { return m_originalBox; }
    SurfaceView* monoBox() const { return m_monoBox; }

    // ...
private:
    QSlider* m_trackbar = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QCheckBox* m_applyToNext = nullptr;
    QLabel* m_resetLabel = nullptr;
    SurfaceView* m_originalBox = nullptr;
    SurfaceView* m_monoBox = nullptr;
};

}  // namespace dw
