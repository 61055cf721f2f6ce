// Converting what the FileList names: one picture through the conversion
// dialog, or a batch with its progress listing.
#include <QComboBox>
#include <QFile>

#include "app/MainWindow.h"
#include "app/Messages.h"
#include "bitmap/FileList.h"
#include "canvas/SurfaceView.h"
#include "codec/Rotation.h"
#include "import/ConvertDialog.h"
#include "import/PictureDecoder.h"

namespace dw {

// Turns picture files into bitmap slots and then into code. The picture in hand lives in
// m_state.currentPicture: LoadPicture fills it, and convertCurrentPicture passes its image to the
// dialog and releases it. With two or more entries ProcessFileList loads each one itself;
// otherwise it works on the picture already held there when it is called.
void MainWindow::LoadPicture(const std::string& path) {
    const DecodedPicture decoded = DecodePictureFile(QFile::decodeName(QByteArray::fromStdString(path)));
    // Cleared first, so a failed decode doesn't leave the previous picture in place.
    m_state.currentPicture = {};
    if (decoded.status == DecodedPicture::Status::NoPicture) return;
    m_state.currentPicture.state = CurrentPicture::State::Held;
    m_state.currentPicture.image = decoded.image;
    m_state.currentPicture.size = decoded.size;
}

void MainWindow::ProcessFileList() {
    const int entries = EntryCount(m_state.fileList);
    CurrentPicture& picture = m_state.currentPicture;

    if (entries >= 2) {
        // Starts the batch with no threshold carried over; convertCurrentPicture then stores each
        // dialog's value for the next picture.
        m_state.batchThreshold = -1;
        // One slot per entry from the start: entry i, counted from 1, goes to slot i - 1, and a
        // failure keeps its place.
        m_state.imageSlots.assign(static_cast<std::size_t>(entries), Slot{});
        m_state.sourceKind = kSourcePictureFile;
        for (int i = 1; i <= entries; ++i) {
            picture.release();
            DrawCanvas();
            Canvas->repaint();  // the listing is the progress display
            Slot& slot = m_state.imageSlots[static_cast<std::size_t>(i) - 1];
            LoadPicture(Entry(m_state.fileList, i));
            if (picture.isNone()) {
                slot = Slot::Failure(kBadImage);
                continue;
            }
            // A decoded picture can be held with a null image; it gets the same result as one over
            // the limit.
            if (!FitsPictureLimit(picture.size) || picture.image.isNull()) {
                slot = Slot::Failure(kTooLarge);
                continue;
            }
            // Cancelling one picture marks only its slot; the loop goes on with the next entry.
            const std::optional<PackedBitmap> result = convertCurrentPicture(true);
            slot = result ? Slot::Bitmap(*result) : Slot::Failure(kCancelled);
        }
        picture.release();
        DrawCanvas();
        // Index 0 alone takes the slots as converted; any other index, including -1 for no
        // selection, rotates them.
        if (FormatCombo->currentIndex() != 0) RotateSlots(m_state.imageSlots, kToArduboy);
        GenerateCode();
        return;
    }

    if (picture.state == CurrentPicture::State::None) {
        m_prompts->showError(this, kLoadErrorMessage);
        return;
    }
    if (picture.state == CurrentPicture::State::DialogCancelled) {
        picture.release();
        return;
    }
    if (!FitsPictureLimit(picture.size) || picture.image.isNull()) {
        // Copied because picture refers to the state that release() is about to reset, and the
        // message still needs the size.
        const QSize size = picture.size;
        picture.release();
        m_prompts->showError(this, TooLargeMessage(size));
        return;
    }
    m_state.sourceKind = kSourcePictureFile;
    // A cancelled dialog leaves the existing slots and code alone.
    if (const std::optional<PackedBitmap> result = convertCurrentPicture(false)) takeSingleConversion(*result);
}

std::optional<PackedBitmap> MainWindow::convertCurrentPicture(bool batch) {
    const ConvertOutcome outcome =
        RunConvertDialog(this, {m_state.currentPicture.image, batch, m_state.batchThreshold, false});
    m_state.currentPicture.release();  // the dialog is done with it
    m_state.batchThreshold = outcome.batchThreshold;
    return outcome.result;
}

void MainWindow::takeSingleConversion(const PackedBitmap& record) {
    m_state.imageSlots = {Slot::Bitmap(record)};
    if (FormatCombo->currentIndex() != 0) RotateSlots(m_state.imageSlots, kToArduboy);
    DrawCanvas();
    GenerateCode();
}

}  // namespace dw
