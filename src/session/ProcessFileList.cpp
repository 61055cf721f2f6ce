// Converting what the FileList names: one picture through the conversion
// dialog, or a batch with its progress listing.
#include <QFile>

#include "bitmap/FileList.h"
#include "import/QtPicture.h"
#include "picture/Conversion.h"
#include "picture/LoadFailure.h"
#include "picture/PictureDecoder.h"
#include "picture/TransparencyMask.h"
#include "session/Messages.h"
#include "session/Prompts.h"
#include "session/Session.h"
#include "session/SessionView.h"

namespace dw {

void Session::loadPicture(const std::string& path) {
    DecodedPicture decoded = DecodePictureFile(path);  // the name's bytes, as given
    m_state.currentPicture = {};
    if (decoded.status == DecodedPicture::Status::NoPicture) {
        m_state.currentPicture.failureText = NoPictureText(decoded);
        m_state.currentPicture.reason = DescribeDecodeFailure(decoded);
        m_failedPath = path;
        return;
    }
    m_state.currentPicture.state = CurrentPicture::State::Held;
    m_state.currentPicture.picture = std::move(decoded.picture);
    m_state.currentPicture.size = ToQSize(decoded.size);
    m_state.currentPicture.laterFrames = std::move(decoded.laterFrames);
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
                slot = Slot::failure(picture.failureText.empty() ? std::string(kBadImage) : picture.failureText);
                continue;
            }
            const ConversionSettings settings = settingsForPicture(picture.size);
            const bool scaled = settings.scale != ScaleFit::None;
            if ((!scaled && !FitsPictureLimit(ToPixelSize(picture.size))) || picture.picture.isNull()) {
                slot = Slot::failure(TooLargeText(scaled ? kBeyondDecoderLimit : kTooLarge, ToPixelSize(picture.size)));
                continue;
            }
            const Picture image = std::move(picture.picture);
            const std::vector<Picture> later = std::move(picture.laterFrames);
            picture.release();  // the conversion is done with it
            const std::optional<Slot> result = convertPicture(image, settings, true, false, later);
            slot = result ? *result : Slot::failure(kCancelled);
        }
        picture.release();
        drawCanvas();
        generateCode();
        return;
    }

    if (picture.state == CurrentPicture::State::None) {
        // "Error loading image: /home/me/x.png: no such file"
        QString message = kLoadErrorMessage;
        if (!picture.reason.empty())
            message += QStringLiteral(": ") + QFile::decodeName(QByteArray::fromStdString(m_failedPath)) +
                       QStringLiteral(": ") + QString::fromStdString(picture.reason);
        m_prompts.showError(message);
        return;
    }
    if (picture.state == CurrentPicture::State::DialogCancelled) {
        picture.release();
        return;
    }
    const QSize size = picture.size;
    const Picture image = std::move(picture.picture);
    const std::vector<Picture> later = std::move(picture.laterFrames);
    picture.release();  // the conversion is done with it
    const std::optional<ConversionSettings> settings = settingsForPictureAlone(image, size);
    if (!settings) return;
    if (std::optional<Slot> result = convertPicture(image, *settings, false, false, later))
        takeSingleConversion(std::move(*result));
}

std::optional<ConversionSettings> Session::settingsForPictureAlone(const Picture& picture, QSize size) {
    const ConversionSettings settings = settingsForPicture(size);
    const bool scaled = settings.scale != ScaleFit::None;
    if ((!scaled && !FitsPictureLimit(ToPixelSize(size))) || picture.isNull()) {
        m_prompts.showError(scaled ? BeyondDecoderMessage(size) : TooLargeMessage(size));
        return std::nullopt;
    }
    return settings;
}

ConversionSettings Session::settingsForPicture(QSize size) const {
    ConversionSettings settings = m_state.conversion;
    settings.threshold = kDefaultThreshold;
    if (!m_state.scaleLargePictures) return settings;
    return FitLargePicture(
        settings, size.width(), size.height(),
        outputSettings().format == OutputFormat::Gamebuino ? ScaleFit::Gamebuino : ScaleFit::Arduboy);
}

std::optional<Slot> Session::convertPicture(const Picture& picture, ConversionSettings settings, bool batch,
                                            bool fromClipboard, const std::vector<Picture>& laterFrames) {
    // The trackbar starts at the remembered threshold in a batch.
    if (batch && m_state.batchThreshold >= 0) settings.threshold = m_state.batchThreshold;
    const ConversionRecord record = Convert(picture, settings);
    if (record.alreadyMono || (batch && m_state.batchThreshold >= 0 && !fromClipboard)) {
        if (record.bitmap.empty()) return std::nullopt;
        Slot slot = SlotWithMask(record.bitmap, record.mask);
        AppendFrames(slot, laterFrames, settings);
        return slot;
    }
    const ConvertOutcome outcome = m_prompts.convert({picture, settings, batch, m_state.scaleLargePictures});
    if (!outcome.result) return std::nullopt;
    m_state.conversion = outcome.settings;
    m_state.scaleLargePictures = outcome.scaleLargePictures;
    if (batch && outcome.applyToNext) m_state.batchThreshold = outcome.settings.threshold;
    Slot slot = SlotWithMask(*outcome.result, TransparencyMask(picture, outcome.settings));
    AppendFrames(slot, laterFrames, outcome.settings);
    return slot;
}

void Session::takeSingleConversion(Slot slot) {
    m_state.imageSlots = {std::move(slot)};
    drawCanvas();
    generateCode();
}

}  // namespace dw
