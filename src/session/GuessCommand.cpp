// "Which layout is this?": the code box's array read in every layout that
// fits, the best shown to pick from, the pick read as "Bitmap <-- Code" does.
#include "codec/LayoutGuess.h"
#include "codec/Parser.h"
#include "import/BitmapPicture.h"
#include "session/Prompts.h"
#include "session/Session.h"
#include "session/SessionView.h"

namespace dw {

namespace {

constexpr std::size_t kGallerySize = 12;

// "Arduboy2, 16x16, 2 frames, inverted"
QString CaptionOf(const LayoutReading& reading) {
    const Bitmap& first = reading.frames.front().image;
    QString caption = QStringLiteral("%1, %2x%3")
                          .arg(QString::fromLatin1(LayoutOf(reading.settings.format).caption))
                          .arg(first.width())
                          .arg(first.height());
    if (reading.frames.size() > 1) caption += QStringLiteral(", %1 frames").arg(reading.frames.size());
    if (reading.settings.invert) caption += QStringLiteral(", inverted");
    if (reading.settings.compress) caption += QStringLiteral(", compressed");
    return caption;
}

}  // namespace

void Session::guessLayout() {
    const std::string code = m_view.codeBoxText().toStdString();
    const CodeArrays arrays = FindArrays(code);
    if (arrays.arrays.empty()) {
        showFailureStatus(QString::fromStdString(arrays.syntaxError));
        return;
    }
    // The array picked from the list for this text, else the one read by default.
    std::optional<std::size_t> index;
    if (code == m_state.pickedInCode) index = FindArray(arrays, m_state.pickedArray);
    const std::size_t array = index.value_or(DefaultArray(arrays));
    std::vector<LayoutReading> readings = GuessLayouts(code, arrays, array);
    if (readings.empty()) {
        showFailureStatus(QStringLiteral("Error: no layout reads this array"));
        return;
    }
    if (readings.size() > kGallerySize) readings.resize(kGallerySize);
    std::vector<ReadingChoice> choices;
    for (const LayoutReading& reading : readings)
        choices.push_back({BitmapPicture(reading.frames.front().image), CaptionOf(reading)});
    const int picked = m_prompts.chooseReading(choices);
    if (picked < 0 || static_cast<std::size_t>(picked) >= readings.size()) return;

    const LayoutReading& reading = readings[static_cast<std::size_t>(picked)];
    Options options = m_view.options();
    options.output.format = reading.settings.format;
    options.noFormat = false;
    options.output.invert = reading.settings.invert;
    options.output.compress = reading.settings.compress;
    options.output.mask = reading.settings.mask;
    // A header gives the size: the fields are emptied.
    options.parseSize = reading.size.value_or(PictureSize{0, 0});
    m_state.settingControls = true;
    m_view.showOptions(options);
    m_state.settingControls = false;
    // The array the reading is of, whatever else reads in its settings.
    m_state.pickedArray = arrays.arrays[array].name;
    m_state.pickedInCode = code;
    parseCode();
}

}  // namespace dw
