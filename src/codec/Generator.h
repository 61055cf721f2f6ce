#pragma once
// Writes the picture entries as C array initialisers (CR LF line breaks).
#include <string>

#include "bitmap/PictureEntry.h"
#include "codec/ArrayName.h"
#include "codec/Sheet.h"

namespace dw {

struct CodeOptions {
    bool binary = false;  // "B" and eight digits, else "0x" and two digits
    bool size = true;     // width and height as the first two values
    bool wrap = true;     // one line per pixel row
    bool operator==(const CodeOptions&) const = default;
};

inline constexpr const char* kDefaultDefinition = "PROGMEM const unsigned char Bmp[] =";

// One array per bitmap slot i (1 <= i <= number of FileList entries), named
// after entry i, each name distinct within `names`, in the format `output`
// says; the slots hold the pictures as they look. Failure and empty slots
// write nothing. The caller leaves the code box alone when there are no slots
// at all.
std::string GenerateCodeText(const ImageSlots& slots, const std::string& fileList, const std::string& definition,
                             const CodeOptions& options, const OutputSettings& output, ArrayNames& names);
// What follows an entry's array name where a pointer to its picture's bytes
// is wanted: "_0" when its compressed frames are written an array each
// (NAME_0, NAME_1, ... and NAME_frames[], the table of their addresses), so
// that NAME itself is no array; "[0]" when its frames are the rows of the
// record's table, NAME[f] frame f; else nothing.
std::string PictureAddressSuffix(const PictureEntry& entry, const OutputSettings& output);

// The same for one batch of its own.
std::string GenerateCodeText(const ImageSlots& slots, const std::string& fileList, const std::string& definition,
                             const CodeOptions& options, const OutputSettings& output);

}  // namespace dw
