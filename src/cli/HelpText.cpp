#include "cli/HelpText.h"

#include "dotwright/Version.h"

namespace dw::cli {

std::string HelpText() {
    return "Usage: dotwright-cli [OPTION]... PICTURE...\n"
           "  or:  dotwright-cli --parse FILE [-o PICTURE.bmp] [--format FORMAT]\n"
           "Convert pictures into 1-bpp C arrays for the Gamebuino and the Arduboy,\n"
           "byte for byte the code the Dotwright window writes for them. One picture\n"
           "is a single conversion; two or more are a batch, one array per picture,\n"
           "each named after its file. Pictures that fail are reported and skipped.\n"
           "\n"
           "Output:\n"
           "  -o, --output FILE      write the code to FILE, whole or not at all\n"
           "                           (default, or '-': standard output)\n"
           "      --lf               end lines with LF instead of CR LF\n"
           "      --bmp DIR          also save each converted picture as a 1-bpp\n"
           "                           BMP file DIR/NAME.bmp, NAME from its file\n"
           "\n"
           "Settings (the window's defaults in brackets):\n"
           "      --format FORMAT    gamebuino or arduboy [gamebuino]; the Arduboy\n"
           "                           data is the picture turned a quarter turn\n"
           "                           clockwise, eight pixels of a column a byte\n"
           "      --hex, --bin       hexadecimal or binary values [hex]\n"
           "      --size, --no-size  width and height as the first two values [size]\n"
           "      --wrap, --no-wrap  one line per pixel row, or one line per\n"
           "                           array [wrap]\n"
           "      --definition TEXT  the declaration before each array; every \"Bmp\"\n"
           "                           in it becomes the array name\n"
           "                           [\"PROGMEM const unsigned char Bmp[] =\"]\n"
           "      --prefs            take the six settings from the window's\n"
           "                           preferences file, dotwright.cfg in $TEMP (or\n"
           "                           in ~/.config/dotwright when TEMP is not set);\n"
           "                           options given here still win\n"
           "      --threshold N      grey threshold 0 to 255 for pictures that are\n"
           "                           not pure black and white; darker pixels turn\n"
           "                           black [128]\n"
           "\n"
           "Reading code back:\n"
           "      --parse FILE       read the first C array of FILE ('-': standard\n"
           "                           input), as \"Bitmap <-- Code\" does; with -o\n"
           "                           write it as a 1-bpp BMP file (the table taken\n"
           "                           in the layout --format names), else print its\n"
           "                           size\n"
           "\n"
           "  -h, --help             show this help and exit\n"
           "      --version          show the version and exit\n"
           "\n"
           "Exit status: 0 when everything converted, 1 when a picture, the parse or\n"
           "a file failed (the code of the pictures that converted is still written),\n"
           "2 for a usage error.\n";
}

std::string VersionText() { return std::string(kProgramName) + " " + kVersion + "\n"; }

std::string TryHelpLine() { return std::string("Try '") + kProgramName + " --help' for more information.\n"; }

}  // namespace dw::cli
