#include "codec/Xbm.h"

#include "codec/FrameBytes.h"

namespace dw {

namespace {

// Qt's XBM reader (and so our own loading) takes the data to start at the
// first "0x" after the sizes, so a name holding one, such as the sheet size
// in "logo_30x20", would shift every byte; "0X" reads the same to people
// and to C.
std::string XbmName(std::string name) {
    for (std::size_t at = name.find("0x"); at != std::string::npos; at = name.find("0x", at + 2)) name[at + 1] = 'X';
    return name;
}

}  // namespace

std::string XbmFileText(const Bitmap& picture, const std::string& arrayName, bool invert) {
    const std::string name = XbmName(arrayName);
    static constexpr char kDigits[] = "0123456789abcdef";
    constexpr std::size_t kValuesALine = 12;  // as X11's own writer lays them out
    const LayoutSwitches xbm{ByteAxis::Row, FirstPixel::LowBit, false};
    const Bytes bytes = FrameBytes(picture, xbm, !invert);
    std::string text = "#define " + name + "_width " + std::to_string(picture.width()) + "\n";
    text += "#define " + name + "_height " + std::to_string(picture.height()) + "\n";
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
