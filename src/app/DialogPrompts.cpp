#include "app/DialogPrompts.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>

#include "ui/ConvertDialog.h"

namespace dw {

namespace {

struct FilterEntry {
    const char* description;
    const char* patterns;  // ';'-separated, as the dialog's table lists them
};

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

QString DialogPrompts::openPicturePath() {
    QFileDialog dialog(m_owner, QStringLiteral("LoadPic"), QDir::currentPath());
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(OpenPictureFilters());
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

QString DialogPrompts::saveBitmapPath() {
    QFileDialog dialog(m_owner, QStringLiteral("Save 1bpp bitmap"), QDir::currentPath());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("Bitmap (*.bmp)")});
    dialog.setDefaultSuffix(QStringLiteral("bmp"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.selectFile(QStringLiteral("NewBitmap.bmp"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

QString DialogPrompts::saveHeaderPath() {
    QFileDialog dialog(m_owner, QStringLiteral("Save C header"), QDir::currentPath());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("C header (*.h)")});
    dialog.setDefaultSuffix(QStringLiteral("h"));
    dialog.selectFile(QStringLiteral("sprites.h"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

QString DialogPrompts::saveXbmPath() {
    QFileDialog dialog(m_owner, QStringLiteral("Save .xbm"), QDir::currentPath());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("X BitMap (*.xbm)")});
    dialog.setDefaultSuffix(QStringLiteral("xbm"));
    dialog.selectFile(QStringLiteral("bitmap.xbm"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

int DialogPrompts::chooseCanvasMenuItem(QPoint globalPos) {
    QAction* chosen = m_canvasMenu->exec(globalPos);
    return chosen ? chosen->data().toInt() : 0;
}

ConvertOutcome DialogPrompts::convert(const ConvertRequest& request) { return RunConvertDialog(m_owner, request); }

}  // namespace dw
