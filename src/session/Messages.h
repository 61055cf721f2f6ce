#pragma once
// Texts shown from more than one place.
#include <QSize>
#include <QString>

namespace dw {

inline const QString kLoadErrorMessage = QStringLiteral("Error loading image");
// "Error: image cannot be bigger than 255x255 (it is 300x200)"
inline QString TooLargeMessage(QSize size) {
    return QStringLiteral("Error: image cannot be bigger than 255x255 (it is %1x%2)")
        .arg(size.width())
        .arg(size.height());
}

// A picture past what the decoder reads, even to scale it.
inline QString BeyondDecoderMessage(QSize size) {
    return QStringLiteral("Error: image cannot be bigger than 8192x8192 or 40 megapixels (it is %1x%2)")
        .arg(size.width())
        .arg(size.height());
}

// "zoom x2": no blank between the "x" and the number.
inline QString ZoomLabelText(int zoom) { return QStringLiteral("zoom x%1").arg(zoom); }

}  // namespace dw
