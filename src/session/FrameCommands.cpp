// The frames of the entry shown: choosing, editing, playing and saving them.
#include <QFile>
#include <algorithm>

#include "bitmap/FileList.h"
#include "export/FrameFiles.h"
#include "export/PngFile.h"
#include "files/WholeFile.h"
#include "picture/PictureDecoder.h"
#include "session/NativePath.h"
#include "session/Prompts.h"
#include "session/Session.h"
#include "session/SessionView.h"

namespace dw {

namespace {

// `value` moved `steps` places round a loop of `count`.
std::size_t Wrapped(std::size_t value, int steps, std::size_t count) {
    // Signed arithmetic, because a negative step would wrap round in size_t. The remainder keeps
    // the sign of the left side: value 0, steps -1, count 4 gives -1, and adding 4 gives 3. The
    // count must not be 0.
    const auto n = static_cast<std::int64_t>(count);
    const std::int64_t moved = (static_cast<std::int64_t>(value) + steps) % n;
    return static_cast<std::size_t>(moved < 0 ? moved + n : moved);
}

}  // namespace

// The stored index may lie past the end of the frames now held, so readers go through this clamp.
// With no single bitmap shown it is 0, which is then not a valid frame index.
std::size_t Session::currentFrame() const {
    if (!showsOneBitmap()) return 0;
    return std::min(m_state.currentFrame, m_state.imageSlots.front().frames().size() - 1);
}

// A stroke stays on its frame until it ends.
bool Session::framesChangeable() const { return showsOneBitmap() && !m_state.editor.stroke; }

void Session::toggleFrameStrip() {
    m_state.frameStripShown = !m_state.frameStripShown;
    drawCanvas();
}

void Session::toggleOnionSkin() {
    m_state.onionSkin = !m_state.onionSkin;
    drawCanvas();
}

void Session::chooseFrame(std::size_t frame) {
    if (!framesChangeable()) return;
    // An index past the end picks the last frame; going round the loop is left to stepFrame.
    const std::size_t chosen = std::min(frame, m_state.imageSlots.front().frames().size() - 1);
    if (chosen != currentFrame()) placeSelection();  // on the frame it was lifted from
    m_state.currentFrame = chosen;
    fitSelection();
    drawCanvas();
}

void Session::stepFrame(int steps) {
    // Must come first: without a slot, front() is undefined, and without frames Wrapped would
    // divide by zero.
    if (!showsOneBitmap()) return;
    chooseFrame(Wrapped(currentFrame(), steps, m_state.imageSlots.front().frames().size()));
}

// The common end of adding, duplicating, deleting and moving. Callers take `before` ahead of the
// change, and the step is recorded last, once the new frames and index are in place.
void Session::replaceFrames(std::vector<Frame> frames, std::size_t current, const char* name, EditSnapshot before) {
    m_state.imageSlots.front() = PictureEntry::of(std::move(frames));
    m_state.currentFrame = current;
    fitSelection();
    drawCanvas();
    recordStep(name, std::move(before));
}

void Session::addFrame() {
    if (!framesChangeable()) return;
    // Placing comes before both the snapshot and the copy of the frames, so that the two start
    // from the same pixels and undoing the step does not also undo the placing.
    placeSelection();
    EditSnapshot before = snapshot();
    std::vector<Frame> frames = m_state.imageSlots.front().frames();
    const std::size_t at = currentFrame() + 1;
    const Frame& like = frames[at - 1];
    // Takes the size and delay of the frame before it. It is built ahead of the insert because
    // `like` points into the vector, which may reallocate as it grows.
    Frame blank{Bitmap(like.image.width(), like.image.height()), std::nullopt, like.delayMs};
    frames.insert(frames.begin() + static_cast<std::ptrdiff_t>(at), std::move(blank));
    replaceFrames(std::move(frames), at, "Add frame", std::move(before));
}

void Session::duplicateFrame() {
    if (!framesChangeable()) return;
    placeSelection();
    EditSnapshot before = snapshot();
    std::vector<Frame> frames = m_state.imageSlots.front().frames();
    const std::size_t at = currentFrame();
    const Frame copy = frames[at];
    frames.insert(frames.begin() + static_cast<std::ptrdiff_t>(at) + 1, copy);
    replaceFrames(std::move(frames), at + 1, "Duplicate frame", std::move(before));
}

void Session::deleteFrame() {
    // The last remaining frame cannot be deleted, which also keeps size() - 1 below from wrapping.
    if (!framesChangeable() || m_state.imageSlots.front().frames().size() < 2) return;
    placeSelection();
    EditSnapshot before = snapshot();
    std::vector<Frame> frames = m_state.imageSlots.front().frames();
    const std::size_t at = currentFrame();
    frames.erase(frames.begin() + static_cast<std::ptrdiff_t>(at));
    // The following frame slides into the gap and becomes current. Deleting index 3 of 4 leaves no
    // follower, so min(3, 2) picks the new last frame.
    const std::size_t current = std::min(at, frames.size() - 1);
    replaceFrames(std::move(frames), current, "Delete frame", std::move(before));
}

void Session::moveFrame(int steps) {
    if (!framesChangeable()) return;
    const std::size_t from = currentFrame();
    // Stops at the ends instead of wrapping as stepFrame does: from 1 with steps -3 the target is
    // 0. Signed, so that the sum may go below zero before the clamp.
    const auto to = static_cast<std::size_t>(
        std::clamp<std::int64_t>(static_cast<std::int64_t>(from) + steps, 0,
                                 static_cast<std::int64_t>(m_state.imageSlots.front().frames().size()) - 1));
    // A move against either end places no selection and records no step.
    if (to == from) return;
    placeSelection();
    EditSnapshot before = snapshot();
    std::vector<Frame> frames = m_state.imageSlots.front().frames();
    Frame moving = std::move(frames[from]);
    frames.erase(frames.begin() + static_cast<std::ptrdiff_t>(from));
    // `to` counts places after the removal. Moving B from 1 to 3 in A B C D first leaves A C D,
    // then inserting at 3, the end, gives A C D B.
    frames.insert(frames.begin() + static_cast<std::ptrdiff_t>(to), std::move(moving));
    replaceFrames(std::move(frames), to, "Move frame", std::move(before));
}

void Session::togglePlay(std::int64_t nowMs) {
    FramePlayer& player = m_state.player;
    // Stopping is handled before the bitmap test, so it works whatever is shown.
    if (player.playing()) {
        player.stop();
        return;
    }
    if (!showsOneBitmap()) return;
    player.start(nowMs);
    // No time has passed since start, so this shows the player's own current frame, or frame 0
    // when that index is past the end. The frame being edited plays no part.
    m_view.showPlayedFrame(player.advance(nowMs, m_state.imageSlots.front().frames()));
}

void Session::playbackTick(std::int64_t nowMs) {
    FramePlayer& player = m_state.player;
    if (!player.playing()) return;
    // The slots can change while playing; a batch or an empty slot ends the playback.
    if (!showsOneBitmap()) {
        player.stop();
        return;
    }
    const std::size_t before = player.current;
    const std::size_t shown = player.advance(nowMs, m_state.imageSlots.front().frames());
    // The view is told only when the frame changes, not on each tick.
    if (shown != before) m_view.showPlayedFrame(shown);
}

void Session::setPlaybackRate(int framesPerSecond, bool ownDelays) {
    m_state.player.framesPerSecond = std::clamp(framesPerSecond, 1, 60);
    m_state.player.ownDelays = ownDelays;
}

void Session::savePicture() {
    if (!canEdit()) return;
    placeSelection();
    QString path = m_prompts.savePicturePath(proposedSavePath("png", "sprite.png")).trimmed();
    if (path.isEmpty()) return;
    const std::vector<Frame>& frames = m_state.imageSlots.front().frames();
    // The ending typed decides the format: .gif in either case gives an animation, anything else a
    // PNG sheet.
    const bool gif = path.endsWith(QStringLiteral(".gif"), Qt::CaseInsensitive);
    const int spacing = m_view.options().output.frames.spacing;
    const Result<std::string> bytes =
        gif ? EncodeAnimatedGif(frames) : EncodeSheetPng(frames, spacing, kMaxDecodedSide);
    if (!gif && frames.size() > 1) {
        // Named by its frame size in the folder chosen, so that it loads back as the same frames.
        const QString folder = path.left(path.lastIndexOf('/') + 1);
        // A path without a slash gives lastIndexOf -1, so the folder is empty and the name stays
        // relative.
        path = folder + QFile::decodeName(QByteArray::fromStdString(
                            SheetPngName(QFile::encodeName(path).toStdString(), frames, spacing)));
    }
    // A failed encoding is wrapped as a Failure, so it takes the same route as a failed write and
    // nothing is written.
    takeSaveOutcome(path, bytes ? WriteWholeFile(NativePathOf(path), *bytes)
                                : Result<void>(Failure{NativePathOf(path), bytes.failure().reason}));
}

void Session::save() {
    const std::string source = SinglePath(m_state.fileList);
    const QString path = QFile::decodeName(QByteArray::fromStdString(source));
    // Only an edited picture that came from a PNG file goes back to it;
    // anything else is saved as a bitmap, as Ctrl+S always did.
    if (!canEdit() || source == kPlaceholderEntry || !path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) {
        exportBitmap(ids::MenuSaveBitmap);
        return;
    }
    placeSelection();
    // Remembers one file: replacing a different source asks again, and a refusal is not
    // remembered.
    if (m_state.savedBackTo != source) {
        if (!m_prompts.confirmReplace(path)) return;
        m_state.savedBackTo = source;  // asked once for this file
    }
    // The picture as it was loaded, its sheet whole, transparency as alpha.
    const std::vector<std::uint8_t> png = EncodePngWithMask(m_state.imageSlots.front().pictures());
    // Writes to `source`, the list's own bytes, because `path` has been through Qt's decoding and
    // may not encode back to the same name.
    takeSaveOutcome(path,
                    WriteWholeFile(source, std::string_view(reinterpret_cast<const char*>(png.data()), png.size())));
}

// Only a successful write marks the history saved. The BMP and XBM exports call showSaveOutcome
// directly and so leave that mark alone.
void Session::takeSaveOutcome(const QString& path, const Result<void>& saved) {
    if (saved) m_state.editor.history.markSaved();
    showSaveOutcome(path, saved);
}

}  // namespace dw
