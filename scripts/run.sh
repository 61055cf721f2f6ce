#!/bin/sh
# Builds the window program and dotwright-cli, then starts the window with any
# picture paths given. The programs are build/default/src/app/dotwright and
# build/default/src/cli/dotwright-cli.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target dotwright dotwright-cli
exec build/default/src/app/dotwright "$@"
