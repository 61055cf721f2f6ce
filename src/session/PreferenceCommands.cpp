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
    std::string reason;
    if (SavePreferencesFile(QFile::encodeName(m_preferencesPath).toStdString(), options, &reason))
        showStatus(QStringLiteral("Preferences saved."));
    else
        showSaveFailure(m_preferencesPath, reason);
}

void Session::loadPreferences() {
    const int previousZoom = m_state.zoomFactor;
    const std::string path = QFile::encodeName(m_preferencesPath).toStdString();
    if (!PathExists(path)) return;
    // A file we may not trust (a link, another user's, not a regular file)
    // counts as no file at all.
    std::optional<Options> options = LoadPreferencesFile(path);
    if (!options) return;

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
