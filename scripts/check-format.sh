#!/bin/sh
# Fails, naming each file, when a C++ source differs from what clang-format
# makes of it under the project's .clang-format.
set -eu
cd "$(dirname "$0")/.."
files=$(find src tests bench fuzz examples -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
differ=""
for f in $files; do
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || differ="$differ $f"
done
if [ -n "$differ" ]; then
  echo "Not formatted (run clang-format -i on them):" >&2
  for f in $differ; do echo "  $f" >&2; done
  exit 1
fi
echo "Formatting: $(echo "$files" | wc -l) files as clang-format makes them"
