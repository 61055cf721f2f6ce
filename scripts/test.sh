#!/bin/sh
# Checks the formatting, then builds and runs every test: the plain build
# (with the valgrind corpus run), then the same tests under AddressSanitizer
# and UndefinedBehaviorSanitizer, then the tests of threads (label threads)
# under ThreadSanitizer.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh --tests
echo "== format"
scripts/check-format.sh
jobs=$(nproc)
for preset in default asan tsan; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  ctest --preset "$preset"
done
