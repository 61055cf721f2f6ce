#pragma once
// The gallery of "Which layout is this?": each reading's picture with its
// settings, best first; a double click or OK picks one.
#include <QImage>
#include <QList>
#include <QStringList>
#include <QWidget>

namespace dw {

// `pictures` and `captions` go in pairs. The index of the reading picked, or -1 when cancelled.
int RunReadingGallery(QWidget* parent, const QList<QImage>& pictures, const QStringList& captions);

}  // namespace dw
