// Converting what the FileList names: one picture through the conversion
// dialog, or a batch with its progress listing.
#include <QFile>

#include "bitmap/FileList.h"
#include "codec/Rotation.h"
#include "import/PictureDecoder.h"
#include "session/Messages.h"
#include "session/Prompts.h"
#include "session/Session.h"
#include "session/SessionView.h"

namespace dw {

void Session::loadPicture(const std::string& path) {
    const DecodedPicture decoded = DecodePictureFile(QFile::decodeName(QByteArray::fromStdString(path)));
    m_state.currentPicture = {};
    if (decoded.status == DecodedPicture::Status::NoPicture) return;
    m_state.currentPicture.state = CurrentPicture::State::Held;
    m_state.currentPicture.image = decoded.image;
    m_state.currentPicture.size = decoded.size;
}

void Session::processFileList() {
    const int entries = EntryCount(m_state.fileList);
    CurrentPicture& picture = m_state.currentPicture;

    if (entries >= 2) {
        m_state.batchThreshold = -1;
        m_state.imageSlots.assign(static_cast<std::size_t>(entries), Slot{});
        for (int i = 1; i <= entries; ++i) {
            picture.release();
            drawCanvas();
            m_view.showCanvas(true);  // the listing is the progress display
            Slot& slot = m_state.imageSlots[static_cast<std::size_t>(i) - 1];
            loadPicture(Entry(m_state.fileList, i));
            if (picture.isNone()) {
                slot = Slot::failure(kBadImage);
                continue;
            }
            if (!FitsPictureLimit(picture.size) || picture.image.isNull()) {
                slot = Slot::failure(kTooLarge);
                continue;
            }
            const std::optional<PackedBitmap> result = convertCurrentPicture(true);
            slot = result ? Slot::bitmap(*result) : Slot::failure(kCancelled);
        }
        picture.release();
        drawCanvas();
        if (m_view.optionValues().formatIndex != 0) RotateSlots(m_state.imageSlots, kToArduboy);
        generateCode();
        return;
    }

    if (picture.state == CurrentPicture::State::None) {
        m_prompts.showError(kLoadErrorMessage);
        return;
    }
    if (picture.state == CurrentPicture::State::DialogCancelled) {
        picture.release();
        return;
    }
    if (!FitsPictureLimit(picture.size) || picture.image.isNull()) {
        const QSize size = picture.size;
        picture.release();
        m_prompts.showError(TooLargeMessage(size));
        return;
    }
    if (const std::optional<PackedBitmap> result = convertCurrentPicture(false)) takeSingleConversion(*result);
}

std::optional<PackedBitmap> Session::convertCurrentPicture(bool batch) {
    const ConvertOutcome outcome =
        m_prompts.convert({m_state.currentPicture.image, batch, m_state.batchThreshold, false});
    m_state.currentPicture.release();  // the dialog is done with it
    m_state.batchThreshold = outcome.batchThreshold;
    return outcome.result;
}

void Session::takeSingleConversion(const PackedBitmap& record) {
    m_state.imageSlots = {Slot::bitmap(record)};
    if (m_view.optionValues().formatIndex != 0) RotateSlots(m_state.imageSlots, kToArduboy);
    drawCanvas();
    generateCode();
}

}  // namespace dw
