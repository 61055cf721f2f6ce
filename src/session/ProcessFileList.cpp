// Converting what the FileList names: one picture through the conversion
// dialog, or a batch with its progress listing.
#include <QFile>
#include <algorithm>
#include <iterator>

#include "bitmap/FileList.h"
#include "codec/Frames.h"
#include "codec/OutputLayout.h"
#include "import/QtPicture.h"
#include "picture/EntryFromPicture.h"
#include "picture/LoadFailure.h"
#include "picture/PictureDecoder.h"
#include "session/Messages.h"
#include "session/Prompts.h"
#include "session/Session.h"
#include "session/SessionView.h"

namespace dw {

namespace {
// The fit to the screen in use: the chosen screen where the format shows
// the screen list, else the format's own screen.
ConversionSettings FittedToScreen(ConversionSettings settings, const OutputLayout& layout, int screen) {
    if (layout.outlines != ScreenOutlines::ChosenScreen) {
        settings.scale = layout.largeFit;
        return settings;
    }
    const int last = static_cast<int>(std::size(kScreenOutlines)) - 1;
    const ScreenOutline& chosen = kScreenOutlines[static_cast<std::size_t>(std::clamp(screen, 0, last))];
    settings.scale = ScaleFit::Custom;
    settings.scaleWidth = chosen.width;
    settings.scaleHeight = chosen.height;
    return settings;
}
}  // namespace

void Session::loadPicture(const std::string& path) {
    m_state.currentPicture = {};
    m_state.currentPicture.decoded = DecodePictureFile(path);  // the name's bytes, as given
    if (!m_state.currentPicture.decoded) {
        m_failedPath = path;
        return;
    }
    m_state.currentPicture.state = CurrentPicture::State::Held;
}

void Session::processFileList() {
    const int entries = EntryCount(m_state.fileList);
    CurrentPicture& picture = m_state.currentPicture;

    if (entries >= 2) {
        m_state.batchThreshold = -1;
        m_state.imageSlots.assign(static_cast<std::size_t>(entries), PictureEntry{});
        m_state.appliedSteps.clear();
        for (int i = 1; i <= entries; ++i) {
            picture.release();
            drawCanvas();
            m_view.showCanvas(true);  // the listing is the progress display
            const std::string entry = Entry(m_state.fileList, i);
            loadPicture(entry);
            const DecodeResult decoded = std::move(picture.decoded);
            picture.release();  // the conversion is done with it
            m_state.imageSlots[static_cast<std::size_t>(i) - 1] = convertPicture(decoded, entry, true, false).entry;
        }
        picture.release();
        drawCanvas();
        // A batch is no bitmap to edit: the history starts anew.
        recordStep({}, {});
        return;
    }

    if (picture.state == CurrentPicture::State::None) {
        // "Error loading image: /home/me/x.png: no such file"
        QString message = kLoadErrorMessage;
        const std::string reason = picture.decoded ? std::string() : ShownReason(picture.decoded.failure());
        if (!reason.empty())
            message += QStringLiteral(": ") + QFile::decodeName(QByteArray::fromStdString(m_failedPath)) +
                       QStringLiteral(": ") + QString::fromStdString(reason);
        m_prompts.showError(message);
        return;
    }
    if (picture.state == CurrentPicture::State::DialogCancelled) {
        picture.release();
        return;
    }
    const DecodeResult decoded = std::move(picture.decoded);
    picture.release();  // the conversion is done with it
    if (SinglePath(m_state.fileList) != kPlaceholderEntry) rememberOpened(SinglePath(m_state.fileList));
    takeSingleConversion(convertPicture(decoded, SinglePath(m_state.fileList), false, false), ToQSize(decoded->size),
                         "Open picture");
}

TakenPicture Session::convertPicture(const DecodeResult& decoded, const std::string& entry, bool batch,
                                     bool fromClipboard) {
    EntryChoices choices;
    choices.settings = m_state.conversion;
    // The trackbar starts at 128, or at the remembered threshold in a batch.
    const bool remembered = batch && m_state.batchThreshold >= 0;
    choices.settings.threshold = remembered ? m_state.batchThreshold : kDefaultThreshold;
    // Only the dialog, when it is shown, changes a pure black and white picture.
    choices.given.threshold = choices.settings.threshold;
    choices.scaleLargePictures = m_state.scaleLargePictures;
    choices.largeFit = LayoutOf(outputSettings().format).largeFit;
    choices.grid = GridFor(m_view.options().output.frames, entry);
    if (remembered && !fromClipboard) return EntryFromPicture(decoded, choices);
    // A picture too large for a bitmap goes to the dialog fitted to the
    // screen in use, where the user can choose another fit.
    if (!batch && decoded.ok() && !choices.scaleLargePictures &&
        !FitsBitmap(decoded->size.width(), decoded->size.height())) {
        const Options options = m_view.options();
        const OutputLayout& layout = LayoutOf(options.output.format);
        if (choices.settings.scale == ScaleFit::None)
            choices.settings = FittedToScreen(choices.settings, layout, options.screen);
        choices.given = FittedToScreen(choices.given, layout, options.screen);
    }
    return EntryFromPicture(
        decoded, choices,
        [&](const Picture& picture, const ConversionSettings& settings) -> std::optional<ChosenConversion> {
            ConvertOutcome outcome = m_prompts.convert(
                {picture, settings, batch, fromClipboard ? std::string() : entry, m_state.scaleLargePictures});
            if (!outcome.result) return std::nullopt;
            m_state.conversion = outcome.settings;
            m_state.scaleLargePictures = outcome.scaleLargePictures;
            if (batch && outcome.applyToNext) m_state.batchThreshold = outcome.settings.threshold;
            return ChosenConversion{outcome.settings, std::move(*outcome.result)};
        });
}

void Session::takeSingleConversion(TakenPicture taken, QSize size, const char* stepName) {
    if (const std::optional<Failure>& failure = taken.entry.failure()) {
        // A cancelled dialog leaves everything as it was.
        if (failure->what == kTooLarge) m_prompts.showError(TooLargeMessage(size));
        if (failure->what == kBeyondDecoderLimit) m_prompts.showError(BeyondDecoderMessage(size));
        return;
    }
    placeSelection();
    const EditSnapshot before = snapshot();
    m_state.imageSlots = {std::move(taken.entry)};
    m_state.appliedSteps = std::move(taken.applied);
    m_state.currentFrame = 0;
    m_state.editor.selection.reset();
    drawCanvas();
    recordStep(stepName, before);
    // A picture opened from a file is as the file holds it.
    if (std::string(stepName) == "Open picture") m_state.editor.history.markSaved();
}

}  // namespace dw
