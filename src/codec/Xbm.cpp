#include "codec/Xbm.h"

#include "codec/FrameBytes.h"

namespace dw {

std::string XbmFileText(const PackedBitmap& picture, const std::string& name, bool invert) {
    static constexpr char kDigits[] = "0123456789abcdef";
    constexpr std::size_t kValuesALine = 12;  // as X11's own writer lays them out
    const LayoutSwitches xbm{ByteAxis::Row, FirstPixel::LowBit, false};
    const Bytes bytes = FrameBytes(picture, xbm, !invert);
    std::string text = "#define " + name + "_width " + std::to_string(BitmapWidth(picture)) + "\n";
    text += "#define " + name + "_height " + std::to_string(BitmapHeight(picture)) + "\n";
    text += "static unsigned char " + name + "_bits[] = {";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text += i % kValuesALine == 0 ? "\n   " : " ";
        text += "0x";
        text.push_back(kDigits[bytes[i] >> 4]);
        text.push_back(kDigits[bytes[i] & 0x0F]);
        if (i + 1 < bytes.size()) text += ",";
    }
    text += "};\n";
    return text;
}

}  // namespace dw
