/*
 * Answers the session's questions with modal Qt dialogs: messages, file and folder choices, the
 * canvas menu, picture conversion and the choice of a reading. Each method blocks until its dialog
 * closes, and the path methods return something empty when the user cancels. The four save methods
 * only describe their dialog and share savePath, which starts from SaveProposal. Opening and
 * saving remember their last folders separately, and a cancelled dialog changes neither.
 */
#include "app/DialogPrompts.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>

#include "app/ActionTable.h"
#include "app/MainWindow.h"
#include "dotwright/Version.h"
#include "ui/ConvertDialog.h"
#include "ui/ReadingGallery.h"

namespace dw {

namespace {

// One line of the open dialog's type list, kept as plain C strings so the whole table can be
// constexpr.
struct FilterEntry {
    const char* description;
    const char* patterns;  // ';'-separated, as the dialog's table lists them
};

// The entries appear in the dialog in this order. A new format needs its pattern in the closing
// list too, as that text is written out and not gathered from the entries above.
constexpr FilterEntry kFilters[] = {
    {"All Images",
     "*.BMP;*.ICO;*.PNG;*.JPG;*.JIF;*.GIF;*.TIF;*.TIFF;*.PCD;*.PCX;*.CUT;*.IFF;*.PBM;*.PGM;*.PPM;*.RAS;"
     "*.TGA;*.JNG;*.LBM;*.MNG;*.PSD;*.HDR;*.WBMP;*.XPM"},
    {"Windows Bitmap (*.bmp)", "*.BMP"},
    {"Windows Icon (*.ico)", "*.ICO"},
    {"Portable Network Graphic (*.png)", "*.PNG"},
    {"JPeg (*.jpg)", "*.JPG;*.JIF"},
    {"Graphics Interchange Format (*.gif)", "*.GIF"},
    {"Tagged Image File Format (*.tif)", "*.TIF;*.TIFF"},
    {"Kodak Photo CD (*.pcd)", "*.PCD"},
    {"PC Paintbrush (*.pcx)", "*.PCX"},
    {"Dr. Halo (*.cut)", "*.CUT"},
    {"Interchange File (*.iff)", "*.IFF"},
    {"Portable Bitmap (*.pbm)", "*.PBM"},
    {"Portable Graymap (*.pgm)", "*.PGM"},
    {"Portable Pixelmap (*.ppm)", "*.PPM"},
    {"Sun Raster (*.ras)", "*.RAS"},
    {"Targa (*.tga)", "*.TGA"},
    {"JPEG Network Graphics (*.jng)", "*.JNG"},
    {"IFF Interleaved Bitmap (*.lbm)", "*.LBM"},
    {"Multiple-image Network Graphics (*.mng)", "*.MNG"},
    {"Photoshop Document (*.psd)", "*.PSD"},
    {"High Dynamic Range image (*.hdr)", "*.HDR"},
    {"Wireless Bitmap (*.wbmp)", "*.WBMP"},
    {"X Pixmap (*.xpm)", "*.XPM"},
    // Every pattern above, and the formats taken without an entry of their own.
    {"All pictures",
     "*.BMP;*.ICO;*.PNG;*.JPG;*.JIF;*.GIF;*.TIF;*.TIFF;*.PCD;*.PCX;*.CUT;*.IFF;*.PBM;*.PGM;*.PPM;*.RAS;"
     "*.TGA;*.JNG;*.LBM;*.MNG;*.PSD;*.HDR;*.WBMP;*.XPM;*.WEBP;*.XBM"},
};

// Linux names are case-sensitive while users write ".png": "*.BMP" becomes
// "*.[bB][mM][pP]".
QString CaseInsensitivePattern(const QString& pattern) {
    // Works character by character: letters become a two-letter set, while '*', '.' and digits
    // pass unchanged.
    QString out;
    for (QChar c : pattern) {
        if (c.isLetter())
            out += QStringLiteral("[%1%2]").arg(c.toLower(), c.toUpper());
        else
            out += c;
    }
    return out;
}

}  // namespace

// Turns the table into Qt's "description (patterns)" form, where patterns are separated by spaces
// instead of semicolons. The JPeg entry ends in "(*.[jJ][pP][gG] *.[jJ][iI][fF])".
QStringList OpenPictureFilters() {
    QStringList filters;
    for (const FilterEntry& entry : kFilters) {
        QStringList patterns;
        for (const QString& p : QString::fromLatin1(entry.patterns).split(u';', Qt::SkipEmptyParts))
            patterns << CaseInsensitivePattern(p);
        // The dialog hides the part in the last parentheses and shows the description.
        filters << QStringLiteral("%1 (%2)").arg(QString::fromLatin1(entry.description), patterns.join(u' '));
    }
    return filters;
}

void DialogPrompts::showError(const QString& text) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Error"), text, QMessageBox::Ok, m_owner);
    box.exec();
}

// The folder of the last save wins over the one in the proposal, keeping only the file name. With
// "/a/logo.bmp" proposed and "/out" last used the result is "/out/logo.bmp". With no last folder
// an absolute proposal stands as it is, and "logo.bmp" is placed in startFolder.
QString SaveProposal(const QString& proposed, const QString& lastFolder, const QString& startFolder) {
    const QFileInfo file(proposed);
    if (!lastFolder.isEmpty()) return QDir(lastFolder).filePath(file.fileName());
    return file.isAbsolute() ? proposed : QDir(startFolder).filePath(proposed);
}

QStringList DialogPrompts::openPicturePaths() {
    QFileDialog dialog(m_owner, QStringLiteral("Open picture"),
                       m_openFolder.isEmpty() ? QDir::currentPath() : m_openFolder);
    // Several files can be picked at once, hence the list as result.
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(OpenPictureFilters());
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList chosen = dialog.selectedFiles();
    // Only an accepted choice moves the starting folder. The first file stands for all of them.
    if (!chosen.isEmpty()) m_openFolder = QFileInfo(chosen.constFirst()).absolutePath();
    return chosen;
}

void DialogPrompts::showKeyboardShortcuts() {
    QMessageBox box(QMessageBox::Information, QStringLiteral("Keyboard shortcuts"), KeyboardShortcutsText(),
                    QMessageBox::Ok, m_owner);
    box.exec();
}

void DialogPrompts::showAbout() {
    QMessageBox::about(m_owner, QStringLiteral("About Dotwright"),
                       QStringLiteral("Dotwright %1\n\nPictures to 1-bpp C arrays for small monochrome screens.\n%2")
                           .arg(QLatin1String(kVersion), QLatin1String(kMakerAddress)));
}

QString DialogPrompts::saveBitmapPath(const QString& proposed) {
    // The bitmap's dialog asks nothing before replacing a file, as it always did.
    return savePath({"Save 1bpp bitmap", "Bitmap (*.bmp)", "bmp", false}, proposed);
}

QString DialogPrompts::saveHeaderPath(const QString& proposed) {
    return savePath({"Save C header", "C header (*.h)", "h", true}, proposed);
}

QString DialogPrompts::saveXbmPath(const QString& proposed) {
    return savePath({"Save .xbm", "X BitMap (*.xbm)", "xbm", true}, proposed);
}

QString DialogPrompts::savePicturePath(const QString& proposed) {
    return savePath({"Save picture", "Sheet PNG (*.png);;Animated GIF (*.gif)", "png", true}, proposed);
}

// Starts in the last save folder but does not update it, so exporting leaves the next save's
// folder alone. Cancelling gives an empty string.
QString DialogPrompts::fxDataFolder() {
    const QString start = m_saveFolder.isEmpty() ? QDir::currentPath() : m_saveFolder;
    return QFileDialog::getExistingDirectory(m_owner, QStringLiteral("Export FX data into"), start);
}

// The path is split in two: the dialog opens in the proposal's folder and gets the bare file name
// preselected.
QString DialogPrompts::savePath(const SaveDialog& kind, const QString& proposed) {
    const QFileInfo file(SaveProposal(proposed, m_saveFolder, QDir::currentPath()));
    QFileDialog dialog(m_owner, QString::fromLatin1(kind.caption), file.absolutePath());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QString::fromLatin1(kind.filter)});
    // Added by the dialog when the typed name has no suffix of its own.
    dialog.setDefaultSuffix(QString::fromLatin1(kind.suffix));
    // Qt asks before replacing a file unless told otherwise, so only the kind that must not ask
    // sets an option.
    if (!kind.confirmOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.selectFile(file.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    const QString chosen = dialog.selectedFiles().constFirst();
    // Shared by all kinds of save: after a header is saved in "/out", the next bitmap is proposed
    // there as well.
    m_saveFolder = QFileInfo(chosen).absolutePath();
    return chosen;
}

int DialogPrompts::chooseCanvasMenuItem(QPoint globalPos) {
    QAction* chosen = m_canvasMenu->exec(globalPos);
    // Dismissing the menu gives no action and returns 0, so an item's data must hold a nonzero
    // number to be told from that.
    return chosen ? chosen->data().toInt() : 0;
}

ConvertOutcome DialogPrompts::convert(const ConvertRequest& request) { return RunConvertDialog(m_owner, request); }

// Splits each reading into two lists filled in step, so a picture and its caption share the same
// position.
int DialogPrompts::chooseReading(const std::vector<ReadingChoice>& readings) {
    QList<QImage> pictures;
    QStringList captions;
    for (const ReadingChoice& reading : readings) {
        pictures << reading.picture;
        captions << reading.caption;
    }
    return RunReadingGallery(m_owner, pictures, captions);
}

}  // namespace dw
