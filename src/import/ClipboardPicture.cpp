#include "import/ClipboardPicture.h"

#include <QImage>
#include <QMimeData>
#include <QStringList>

#include "import/QtPicture.h"
#include "picture/LoadFailure.h"

namespace dw {

namespace {

// "image/png" when it is offered (what most programs copy, and read by our
// own reader), else the first picture type.
QString PictureType(const QStringList& types) {
    if (types.contains(QStringLiteral("image/png"))) return QStringLiteral("image/png");
    for (const QString& type : types)
        if (type.startsWith(QStringLiteral("image/"))) return type;
    return {};
}

}  // namespace

std::optional<DecodeResult> ClipboardPicture(const QMimeData* data) {
    if (data == nullptr) return std::nullopt;
    if (const QImage image = qvariant_cast<QImage>(data->imageData()); !image.isNull()) {
        const PixelSize size = ToPixelSize(image.size());
        if (!FitsDecoderLimit(size)) return DecodedPicture::tooLarge(size);
        return DecodedOrDamaged(PictureFromImage(image));
    }
    const QString type = PictureType(data->formats());
    if (type.isEmpty()) return std::nullopt;
    const QByteArray bytes = data->data(type);
    // The name gives the suffix the formats without a signature go by: "image/x-tga" is a .tga.
    QString suffix = type.mid(type.indexOf(u'/') + 1);
    if (suffix.startsWith(QStringLiteral("x-"))) suffix.remove(0, 2);
    return DecodePictureBytes(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                              ("clipboard." + suffix).toStdString());
}

}  // namespace dw
