// The two preference buttons and the load at start-up.
#include <QFile>
#include <algorithm>

#include "bitmap/FileList.h"
#include "export/Preferences.h"
#include "session/Session.h"
#include "session/SessionView.h"

namespace dw {

void Session::savePreferences() {
    const OptionValues options = m_view.optionValues();
    PreferenceValues values;
    values.hexadecimal = options.hexadecimal ? 1 : 0;
    values.sizeHeader = options.sizeHeader ? 1 : 0;
    values.wrapLines = options.wrapLines ? 1 : 0;
    values.rotate90d = options.formatIndex;
    values.definition = options.definition.toStdString();  // the file keeps it trimmed
    values.zoomLevel = m_view.zoomPosition();
    values.invert = options.invert ? 1 : 0;
    values.mask = static_cast<int>(options.mask);
    values.compress = options.compress ? 1 : 0;
    values.constants = options.constants ? 1 : 0;
    values.frameWidth = options.frames.width;
    values.frameHeight = options.frames.height;
    values.frameSpacing = options.frames.spacing;
    values.customColumns = options.custom.axis == ByteAxis::Column ? 1 : 0;
    values.customLowFirst = options.custom.first == FirstPixel::LowBit ? 1 : 0;
    values.customOneLight = options.custom.lightIsOne ? 1 : 0;
    values.screen = options.screen;
    values.conversion = m_state.conversion;
    values.scaleLargePictures = m_state.scaleLargePictures ? 1 : 0;
    std::string reason;
    if (SavePreferencesFile(QFile::encodeName(m_preferencesPath).toStdString(), values, &reason))
        showStatus(QStringLiteral("Preferences saved."));
    else
        showSaveFailure(m_preferencesPath, reason);
}

void Session::loadPreferencesButton() {
    // At start-up no file is the usual case; asked for, it is said.
    if (!PathExists(QFile::encodeName(m_preferencesPath).toStdString())) {
        showLoadFailure(m_preferencesPath, "no such file");
        return;
    }
    loadPreferences();
    followFormatCombo();
}

void Session::loadPreferences() {
    const int previousZoom = m_state.zoomFactor;
    const std::string path = QFile::encodeName(m_preferencesPath).toStdString();
    if (!PathExists(path)) return;
    // A file we may not trust (a link, another user's, not a regular file)
    // is left alone, and the status says why.
    std::string reason;
    const std::optional<PreferenceValues> values = LoadPreferencesFile(path, &reason);
    if (!values) {
        showLoadFailure(m_preferencesPath, reason.empty() ? "cannot be read" : reason);
        return;
    }

    m_state.zoomFactor = values->zoomLevel;
    m_state.conversion = values->conversion;
    m_state.scaleLargePictures = values->scaleLargePictures != 0;
    if (m_state.zoomFactor != previousZoom) {
        m_view.showZoom(m_state.zoomFactor);
        drawCanvas();
    }

    m_state.settingControls = true;
    OptionValues options;
    options.binary = values->hexadecimal == 0;
    options.hexadecimal = values->hexadecimal == 1;
    options.sizeHeader = values->sizeHeader != 0;
    options.wrapLines = values->wrapLines != 0;
    options.definition = QString::fromStdString(values->definition);
    options.formatIndex = values->rotate90d >= 0 && static_cast<std::size_t>(values->rotate90d) < kWindowFormatCount
                              ? values->rotate90d
                              : -1;
    options.invert = values->invert != 0;
    options.mask = values->mask >= 0 && values->mask <= 3 ? static_cast<MaskMode>(values->mask) : MaskMode::Auto;
    options.compress = values->compress != 0;
    options.constants = values->constants != 0;
    const auto side = [](int value) { return std::clamp(value, 0, 255); };
    options.frames = {side(values->frameWidth), side(values->frameHeight), std::clamp(values->frameSpacing, 0, 64)};
    options.custom = {values->customColumns != 0 ? ByteAxis::Column : ByteAxis::Row,
                      values->customLowFirst != 0 ? FirstPixel::LowBit : FirstPixel::HighBit,
                      values->customOneLight != 0};
    options.screen =
        values->screen >= 0 && values->screen < static_cast<int>(std::size(kScreenOutlines)) ? values->screen : 0;
    // The size fields for header-less code are not kept.
    options.parseWidth = m_view.optionValues().parseWidth;
    options.parseHeight = m_view.optionValues().parseHeight;
    m_view.setOptionValues(options);
    m_state.settingControls = false;

    generateCode();
    showStatus(QStringLiteral("Preferences loaded."));
}

}  // namespace dw
