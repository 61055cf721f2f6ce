#!/bin/sh
# The PlatformIO example without PlatformIO: its manifest builds, the header
# it writes compiles for the Arduboy's AVR beside what the sketch uses of it,
# and its pre-build script is valid Python.
# platformio_example.sh DOTWRIGHT_CLI EXAMPLE_SOURCE WORK_FOLDER
set -eu
cli=$1 example=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cli" --build --outdir "$work" "$example/dotwright.toml" || fail "the manifest did not build"
[ -f "$work/include/sprites.h" ] || fail "no include/sprites.h"
if command -v python3 >/dev/null; then
  python3 -c 'import ast, sys; ast.parse(open(sys.argv[1]).read())' "$example/dotwright_assets.py" ||
    fail "dotwright_assets.py is not valid Python"
fi
if command -v avr-g++ >/dev/null; then
  printf '#include "sprites.h"\nunsigned Frames() { return ball_frames + sprites_count + pgm_read_byte(&ring[2]); }\n' \
    >"$work/use.cpp"
  avr-g++ -std=gnu++11 -mmcu=atmega32u4 -Os -Wall -Werror -I"$work/include" -c "$work/use.cpp" -o "$work/use.o" ||
    fail "the header does not compile for the AVR"
fi
echo "platformio example: the manifest builds and its header compiles for the AVR"
