#!/bin/sh
# Builds Dotwright and starts it with any picture paths given.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target dotwright
exec build/default/src/app/dotwright "$@"
