#!/bin/sh
# The CMake example against this build tree, in a copy of its own: it
# configures and builds, prints its bytes, a second build has no work, a
# touched picture remakes the header alone (its bytes unchanged, nothing is
# compiled again), a changed picture the header and the program.
# cmake_example.sh BUILD_TREE EXAMPLE_SOURCE WORK_FOLDER
set -eu
tree=$1 example=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
cp -R "$example" "$work/src"
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake -G Ninja -S "$work/src" -B "$work/build" -DDotwright_DIR="$tree" >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; fail "configure"; }
ninja -C "$work/build" >"$work/build.log" 2>&1 || { cat "$work/build.log"; fail "build"; }
"$work/build/show" >"$work/show.txt"
printf '0: 0xF7\n1: 0x00\n' | cmp -s - "$work/show.txt" || { cat "$work/show.txt"; fail "the program's bytes"; }

ninja -C "$work/build" >"$work/noop.log"
grep -q "no work to do" "$work/noop.log" || { cat "$work/noop.log"; fail "a build with nothing changed had work"; }

# A picture touched: the headers' command runs, finds the bytes unchanged, and nothing else follows.
sleep 1
touch "$work/src/art/ring.png"
ninja -C "$work/build" >"$work/touch.log"
grep -q "Making the headers" "$work/touch.log" || { cat "$work/touch.log"; fail "the touched picture made nothing"; }
! grep -q "Building CXX" "$work/touch.log" || { cat "$work/touch.log"; fail "an unchanged header compiled again"; }
ninja -C "$work/build" | grep -q "no work to do" || fail "the touched picture has work left"

# A picture changed: the header and the program.
cp "$work/src/art/ball_8x8.png" "$work/src/art/ring.png"
ninja -C "$work/build" >"$work/change.log"
grep -q "Building CXX" "$work/change.log" || { cat "$work/change.log"; fail "a changed header did not compile again"; }
"$work/build/show" | head -n 1 | grep -qv "0xF7" || fail "the program kept the old picture"
echo "cmake example: configure, build, no-op, touch and change as expected"
