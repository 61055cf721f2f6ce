// The two preference buttons and the load at start-up.
#include <QFile>

#include "bitmap/FileList.h"
#include "export/Preferences.h"
#include "session/Session.h"
#include "session/SessionView.h"

namespace dw {

void Session::savePreferences() {
    Options options = m_view.options();
    options.zoom = m_view.zoomPosition();
    options.conversion = m_state.conversion;
    options.scaleLargePictures = m_state.scaleLargePictures;
    if (const Result<void> saved = SavePreferencesFile(QFile::encodeName(m_preferencesPath).toStdString(), options))
        showStatus(QStringLiteral("Preferences saved."));
    else
        showSaveFailure(m_preferencesPath, saved.failure().reason);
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
    Result<Options> options = LoadPreferencesFile(path);
    if (!options) {
        showLoadFailure(m_preferencesPath, options.failure().reason);
        return;
    }

    m_state.zoomFactor = options->zoom;
    m_state.conversion = options->conversion;
    m_state.scaleLargePictures = options->scaleLargePictures;
    if (m_state.zoomFactor != previousZoom) {
        m_view.showZoom(m_state.zoomFactor);
        drawCanvas();
    }

    m_state.settingControls = true;
    // The size fields for header-less code are not kept.
    options->parseSize = m_view.options().parseSize;
    m_view.showOptions(*options);
    m_state.settingControls = false;

    generateCode();
    showStatus(QStringLiteral("Preferences loaded."));
}

}  // namespace dw
