#!/bin/sh
# Installs the Debian packages the build, the tests and the program need,
# skipping those already present. Runs apt as root or through sudo.
set -eu

packages="cmake ninja-build g++ pkg-config dpkg-dev qt6-base-dev qt6-image-formats-plugins
libgl-dev libpng-dev libgif-dev zlib1g-dev libtomlplusplus-dev libmagick++-6.q16-dev fonts-dejavu-core fonts-liberation2"
if [ "${1:-}" = "--tests" ]; then
  # valgrind for the decoder corpus, Xvfb/ImageMagick for screenshots and fixtures,
  # groff and appstream for the checks of the manual page and the package,
  # clang-format for the formatting check; clang and the AVR compiler (gcc-avr,
  # avr-libc) for the headers that must compile alone.
  packages="$packages valgrind xvfb xauth groff-base appstream clang-format clang gcc-avr avr-libc"
fi
if [ "${1:-}" = "--bench" ]; then
  # netpbm: the pipeline bench/cli times dotwright-cli against.
  packages="$packages netpbm"
fi

missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  apt_get="apt-get"
else
  apt_get="sudo apt-get"
fi
echo "Installing:$missing"
$apt_get update -q
DEBIAN_FRONTEND=noninteractive $apt_get install -y -q $missing
