#pragma once
// The code as a C header file, as "Save .h..." and dotwright-cli --header
// write it.
#include <string>
#include <vector>

#include "codec/Generator.h"
#include "codec/OutputLayout.h"

namespace dw {

// "Gamebuino, hex, size, wrap, "PROGMEM const unsigned char Bmp[] ="": the
// settings the code was made with, for the header's first line.
std::string HeaderSettings(OutputFormat format, const CodeOptions& options, const std::string& definition);

// The file names (without folders) of the FileList entries whose slots
// hold a bitmap; the placeholder entry reads "(no file)".
std::vector<std::string> HeaderPictureNames(const std::string& fileList, const ImageSlots& slots);

// One comment line naming the pictures and the settings, "#pragma once",
// what the code needs to compile alone in C, C++ and on the AVR (<stdint.h>
// for its types, PROGMEM from <avr/pgmspace.h> or defined empty, constexpr
// for C before C23), then the code with its "B01010101" values as
// "0b01010101", every line ended by LF alone and without blanks at its end.
std::string HeaderText(const std::string& code, const std::vector<std::string>& pictures, const std::string& settings);

}  // namespace dw
