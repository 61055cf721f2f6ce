// Converting what the FileList names: one picture through the conversion
// dialog, or a batch with its progress listing.
#include <QFile>

#include "bitmap/FileList.h"
#include "codec/Frames.h"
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
        m_state.currentPicture.failure = NoPictureFailure(decoded);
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
        m_state.imageSlots.assign(static_cast<std::size_t>(entries), PictureEntry{});
        for (int i = 1; i <= entries; ++i) {
            picture.release();
            drawCanvas();
            m_view.showCanvas(true);  // the listing is the progress display
            PictureEntry& slot = m_state.imageSlots[static_cast<std::size_t>(i) - 1];
            const std::string entry = Entry(m_state.fileList, i);
            loadPicture(entry);
            if (picture.isNone()) {
                slot = PictureEntry::failed(picture.failure);
                continue;
            }
            const ConversionSettings settings = settingsForPicture(picture.size);
            const bool scaled = settings.scale != ScaleFit::None;
            if ((!scaled && !FitsPictureLimit(ToPixelSize(picture.size))) || picture.picture.isNull()) {
                slot = PictureEntry::failed(
                    TooLargeFailure(scaled ? kBeyondDecoderLimit : kTooLarge, ToPixelSize(picture.size)));
                continue;
            }
            const Picture image = std::move(picture.picture);
            const std::vector<Picture> later = std::move(picture.laterFrames);
            picture.release();  // the conversion is done with it
            std::optional<PictureEntry> result = convertPicture(image, settings, true, false, entry, later);
            slot = result ? std::move(*result) : PictureEntry::failed({kCancelled, {}});
        }
        picture.release();
        drawCanvas();
        generateCode();
        return;
    }

    if (picture.state == CurrentPicture::State::None) {
        // "Error loading image: /home/me/x.png: no such file"
        QString message = kLoadErrorMessage;
        if (!picture.failure.reason.empty())
            message += QStringLiteral(": ") + QFile::decodeName(QByteArray::fromStdString(m_failedPath)) +
                       QStringLiteral(": ") + QString::fromStdString(picture.failure.reason);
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
    const ConversionSettings settings = settingsForPicture(size);
    const bool scaled = settings.scale != ScaleFit::None;
    if ((!scaled && !FitsPictureLimit(ToPixelSize(size))) || image.isNull()) {
        m_prompts.showError(scaled ? BeyondDecoderMessage(size) : TooLargeMessage(size));
        return;
    }
    if (std::optional<PictureEntry> result =
            convertPicture(image, settings, false, false, SinglePath(m_state.fileList), later))
        takeSingleConversion(std::move(*result));
}

ConversionSettings Session::settingsForPicture(QSize size) const {
    ConversionSettings settings = m_state.conversion;
    settings.threshold = kDefaultThreshold;
    if (!m_state.scaleLargePictures) return settings;
    return FitLargePicture(
        settings, size.width(), size.height(),
        outputSettings().format == OutputFormat::Gamebuino ? ScaleFit::Gamebuino : ScaleFit::Arduboy);
}

std::optional<PictureEntry> Session::convertPicture(const Picture& picture, ConversionSettings settings, bool batch,
                                                    bool fromClipboard, const std::string& entry,
                                                    const std::vector<Picture>& laterFrames) {
    const FrameGrid grid = GridFor(m_view.optionValues().frames, entry);
    // The trackbar starts at the remembered threshold in a batch.
    if (batch && m_state.batchThreshold >= 0) settings.threshold = m_state.batchThreshold;
    const ConversionRecord record = Convert(picture, settings);
    if (record.alreadyMono || (batch && m_state.batchThreshold >= 0 && !fromClipboard)) {
        if (record.bitmap.isEmpty()) return std::nullopt;
        std::vector<Frame> pictures{FrameWithMask(record.bitmap, record.mask)};
        AppendFrames(pictures, laterFrames, settings);
        return PictureEntry::of(std::move(pictures), grid);
    }
    const ConvertOutcome outcome = m_prompts.convert({picture, settings, batch, m_state.scaleLargePictures});
    if (!outcome.result) return std::nullopt;
    m_state.conversion = outcome.settings;
    m_state.scaleLargePictures = outcome.scaleLargePictures;
    if (batch && outcome.applyToNext) m_state.batchThreshold = outcome.settings.threshold;
    std::vector<Frame> pictures{FrameWithMask(*outcome.result, TransparencyMask(picture, outcome.settings))};
    AppendFrames(pictures, laterFrames, outcome.settings);
    return PictureEntry::of(std::move(pictures), grid);
}

void Session::takeSingleConversion(PictureEntry entry) {
    m_state.imageSlots = {std::move(entry)};
    drawCanvas();
    generateCode();
}

}  // namespace dw
