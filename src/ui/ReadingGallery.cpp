/*
 * Lets the user pick one picture from a grid of captioned tiles and returns its index, or -1 on
 * Cancel. TileOf() fits each picture into a tile of equal size, and tiles are added in list order,
 * so the chosen row is also the index in pictures.
 */
#include "ui/ReadingGallery.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace dw {

namespace {

constexpr int kTile = 128;  // the side of each picture's room

// The picture zoomed by whole pixels into the tile, on the face grey.
QIcon TileOf(const QImage& picture) {
    QPixmap tile(kTile, kTile);
    tile.fill(QColor(0xC0, 0xC0, 0xC0));
    if (!picture.isNull()) {
        // 40x20 gets min(3, 6) = 3 and is drawn 120x60 at (4, 34). A side above 128 divides to 0,
        // raised to 1, and room then cuts the picture to its first 128 pixels that way.
        const int zoom = std::max(1, std::min(kTile / picture.width(), kTile / picture.height()));
        const QSize size = picture.size() * zoom;
        const QRect room = QRect(QPoint(), size.boundedTo(QSize(kTile, kTile)));
        QPainter painter(&tile);
        painter.drawImage(QRect(room.translated((kTile - room.width()) / 2, (kTile - room.height()) / 2)),
                          picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation), room);
    }
    return QIcon(tile);
}

}  // namespace

int RunReadingGallery(QWidget* parent, const QList<QImage>& pictures, const QStringList& captions) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Which layout is this?"));
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("readings"));
    list->setViewMode(QListView::IconMode);
    list->setIconSize(QSize(kTile, kTile));
    list->setGridSize(QSize(kTile + 48, kTile + 48));
    list->setResizeMode(QListView::Adjust);
    list->setMovement(QListView::Static);
    list->setWordWrap(true);
    // Stops at the shorter list, so a picture without a caption is left out.
    for (qsizetype i = 0; i < pictures.size() && i < captions.size(); ++i)
        list->addItem(new QListWidgetItem(TileOf(pictures[i]), captions[i]));
    // Selected beforehand so that OK at once takes the first entry. An empty list has no current
    // row, and accepting it returns -1 as well.
    if (list->count() > 0) list->setCurrentRow(0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Read it so"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Activating a tile, as with a double-click, accepts it like the button.
    QObject::connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(
        new QLabel(QStringLiteral("The readings of the code that look most like a drawing, best first:"), &dialog));
    layout->addWidget(list, 1);
    layout->addWidget(buttons);
    dialog.resize(4 * (kTile + 48) + 40, 3 * (kTile + 48) + 90);
    if (dialog.exec() != QDialog::Accepted) return -1;
    return list->currentRow();
}

}  // namespace dw
