#pragma once
// Texts shown from more than one place.
#include <QString>

namespace dw {

inline const QString kLoadErrorMessage = QStringLiteral("Error loading image");
inline const QString kTooLargeMessage = QStringLiteral("Error: image cannot be bigger than 255x255");

// "zoom x2": no blank between the "x" and the number.
inline QString ZoomLabelText(int zoom) { return QStringLiteral("zoom x%1").arg(zoom); }

}  // namespace dw
