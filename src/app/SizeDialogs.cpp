// The editor's dialogs: a new bitmap's width and height, a canvas's new
// size with the anchor its picture keeps, what to do with unsaved edits, and
// whether an edited picture replaces its own file.
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QMessageBox>
#include <QSpinBox>

#include "app/DialogPrompts.h"

namespace dw {

namespace {

// Builds the editor's modal questions and turns the answers into plain values. Both size dialogs
// make their number boxes here, put them in a form and hand it to RunSizeDialog, which adds the
// buttons and blocks until the user answers. Cancelling gives an empty optional, so callers can
// tell it from any size.
QSpinBox* SideBox(int value) {
    auto* box = new QSpinBox;
    // The range has to come before the value: a new spin box stops at 99, so 128 would be cut to
    // 99 if it were set first.
    box->setRange(1, kLargestBitmapSide);
    box->setValue(value);
    box->setSuffix(QStringLiteral(" pixels"));
    return box;
}

// The dialog's form with its OK and Cancel; true when accepted.
bool RunSizeDialog(const QString& title, QFormLayout* form, QDialog& dialog) {
    dialog.setWindowTitle(title);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    // The dialog takes ownership of the form and its widgets here. It lives on the caller's stack,
    // so the boxes can still be read after exec() returns, until the caller itself returns.
    dialog.setLayout(form);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace

bool DialogPrompts::confirmReplace(const QString& path) {
    // No is the default button, so pressing Enter straight away doesn't replace the file.
    return QMessageBox::question(m_owner, QStringLiteral("Save"),
                                 QStringLiteral("Replace %1 with the edited picture?").arg(path),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

UnsavedEdits DialogPrompts::askUnsavedEdits() {
    const QMessageBox::StandardButton answer =
        QMessageBox::warning(m_owner, QStringLiteral("Unsaved edits"),
                             QStringLiteral("The bitmap has edits that are not saved. Save them as a picture?"),
                             QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Save) return UnsavedEdits::Save;
    if (answer == QMessageBox::Discard) return UnsavedEdits::Discard;
    // Anything but Save or Discard counts as Cancel, including closing the box.
    return UnsavedEdits::Cancel;
}

std::optional<PictureSize> DialogPrompts::askBitmapSize(PictureSize size) {
    QDialog dialog(m_owner);
    auto* form = new QFormLayout;
    // The starting values are held within 1 to kLargestBitmapSide by the box itself.
    QSpinBox* width = SideBox(size.width);
    QSpinBox* height = SideBox(size.height);
    form->addRow(QStringLiteral("&Width:"), width);
    form->addRow(QStringLiteral("&Height:"), height);
    if (!RunSizeDialog(QStringLiteral("New bitmap"), form, dialog)) return std::nullopt;
    return PictureSize{width->value(), height->value()};
}

std::optional<std::pair<PictureSize, ResizeAnchor>> DialogPrompts::askCanvasSize(PictureSize size) {
    QDialog dialog(m_owner);
    auto* form = new QFormLayout;
    QSpinBox* width = SideBox(size.width);
    QSpinBox* height = SideBox(size.height);
    auto* anchor = new QComboBox;
    const char* vertical[] = {"Top", "Middle", "Bottom"};
    const char* horizontal[] = {"left", "centre", "right"};
    // Rows are added by vertical place first, three horizontal ones each, so a row's index is
    // vertical * 3 + horizontal. The first row, "Top left", is selected to begin with.
    for (const char* v : vertical)
        for (const char* h : horizontal)
            anchor->addItem(QStringLiteral("%1 %2").arg(QLatin1String(v), QLatin1String(h)));
    form->addRow(QStringLiteral("&Width:"), width);
    form->addRow(QStringLiteral("&Height:"), height);
    form->addRow(QStringLiteral("&Picture stays at:"), anchor);
    if (!RunSizeDialog(QStringLiteral("Resize canvas"), form, dialog)) return std::nullopt;
    // Undoes that numbering: "Middle right" is row 5, giving 5 % 3 = 2 for right and 5 / 3 = 1 for
    // middle. The casts need both anchor enums to number their values in the order of the two word
    // lists, so change them together.
    const int chosen = anchor->currentIndex();
    return std::pair{PictureSize{width->value(), height->value()},
                     ResizeAnchor{static_cast<HorizontalAnchor>(chosen % 3), static_cast<VerticalAnchor>(chosen / 3)}};
}

}  // namespace dw
