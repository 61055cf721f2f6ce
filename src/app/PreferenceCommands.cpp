// The two preference buttons and the load at start-up.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>

#include "app/MainWindow.h"
#include "app/Messages.h"
#include "bitmap/FileList.h"
#include "export/Preferences.h"

namespace dw {

// Moves the settings between the controls and the preferences file. Saving reads the controls as
// they stand and reports the outcome in the status label. Loading applies the zoom first, then the
// options while sourceKind is kSourceSettingControls, and generates the code once everything is in
// place.
void MainWindow::SavePreferences() {
    PreferenceValues values;
    values.hexadecimal = HexOption->isChecked() ? 1 : 0;
    values.sizeHeader = SizeCheck->isChecked() ? 1 : 0;
    values.wrapLines = WrapCheck->isChecked() ? 1 : 0;
    values.rotate90d = FormatCombo->currentIndex();
    values.definition = DefinitionBox->text().toStdString();  // the file keeps it trimmed
    values.zoomLevel = ZoomSlider->value();
    const QString path = PreferencesPath();
    if (SavePreferencesFile(path, values))
        StatusLabel->setText(QStringLiteral("Preferences saved."));
    else
        StatusLabel->setText(QStringLiteral("Error: could not save ") +
                             QString::fromStdString(ShortenPath(path.toStdString())));
}

void MainWindow::LoadPreferences() {
    const int previousZoom = m_state.zoomFactor;
    const QString path = PreferencesPath();
    // With no file, or one that is rejected, the controls and the status text stay as they were.
    if (!PathExists(path)) return;
    // A file we may not trust (a link, another user's, not a regular file)
    // counts as no file at all.
    const std::optional<PreferenceValues> values = LoadPreferencesFile(path);
    if (!values) return;

    m_state.zoomFactor = values->zoomLevel;
    if (m_state.zoomFactor != previousZoom) {
        {
            // Without the blocker setValue would emit valueChanged; the label and canvas are
            // brought up to date by hand below.
            const QSignalBlocker quiet(ZoomSlider);
            ZoomSlider->setValue(m_state.zoomFactor);  // stops at the ends of its range
        }
        ZoomSlider->repaint();
        ZoomLabel->setText(ZoomLabelText(m_state.zoomFactor));
        DrawCanvas();
    }

    // Set before the controls change, since their signals run connected slots at once, inside the
    // setters.
    m_state.sourceKind = kSourceSettingControls;
    if (values->hexadecimal == 0 || values->hexadecimal == 1) {
        (values->hexadecimal == 1 ? HexOption : BinOption)->setChecked(true);
    } else {
        // Qt refuses to uncheck the checked button of an exclusive pair, so exclusivity is lifted
        // while both are cleared. A stored value of 2, for example, ends with neither button
        // checked.
        BinOption->setAutoExclusive(false);
        HexOption->setAutoExclusive(false);
        BinOption->setChecked(false);
        HexOption->setChecked(false);
        BinOption->setAutoExclusive(true);
        HexOption->setAutoExclusive(true);
    }
    SizeCheck->setChecked(values->sizeHeader != 0);
    WrapCheck->setChecked(values->wrapLines != 0);
    DefinitionBox->setText(QString::fromStdString(values->definition));
    // Only 0 and 1 select a row; any other stored value, such as 2, clears the selection.
    FormatCombo->setCurrentIndex(values->rotate90d == 0 || values->rotate90d == 1 ? values->rotate90d : -1);
    m_state.sourceKind = kSourcePictureFile;

    GenerateCode();
    StatusLabel->setText(QStringLiteral("Preferences loaded."));
}

}  // namespace dw
