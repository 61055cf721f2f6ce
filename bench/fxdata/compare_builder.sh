#!/bin/bash
# dotwright-cli --fxdata against the community's fxdata-build.py on one
# large description: 64 sprite sheets of 128x64 (16x16 tiles, every other
# one with transparency), 64 KB of values in every integer type, strings,
# labels, alignment, includes and a save section. Both outputs must agree
# byte for byte (the header's first comment line aside); prints the median
# wall time of each over RUNS runs.
#   bench/fxdata/compare_builder.sh PATH/TO/fxdata-build.py [RUNS] [DOTWRIGHT_CLI]
# The builder needs Python 3 with Pillow (Debian: python3-pil).
set -euo pipefail
builder=${1:?usage: $0 PATH/TO/fxdata-build.py [RUNS] [DOTWRIGHT_CLI]}
runs=${2:-5}
cli=${3:-$(dirname "$0")/../../build/default/src/cli/dotwright-cli}
python=${PYTHON:-/usr/bin/python3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/game/fxdata/more" "$work/game/images"
"$python" - "$work/game" <<'PY'
import random, sys
from PIL import Image
root = sys.argv[1]
random.seed(25)
for n in range(64):
    im = Image.new('RGBA', (128, 64))
    px = im.load()
    for y in range(64):
        for x in range(128):
            a = 255 if n % 2 == 0 or (x * y + n) % 7 else 0
            px[x, y] = (random.randrange(256), random.choice((0, 200)), 0, a)
    im.save(f'{root}/images/sheet{n}_16x16.png')
with open(f'{root}/fxdata/more/values.txt', 'w') as f:
    for t, count in (('uint8_t', 16384), ('int16_t', 8192), ('uint24_t', 4096), ('int32_t', 4096)):
        f.write(f'{t} {t}_values =\n')
        for i in range(0, count, 16):
            f.write(', '.join(str(random.randrange(-100, 100)) for _ in range(16)) + '\n')
with open(f'{root}/fxdata/fxdata.txt', 'w') as f:
    f.write('/* a large description*/\nnamespace Art\n')
    for n in range(64):
        f.write(f'image_t sheet{n} = "../images/sheet{n}_16x16.png"\n')
    f.write('namespace_end\ninclude "more/values.txt"\nalign 256\n')
    for n in range(256):
        f.write(f"string text{n} = 'line {n}\\n'\nuint24_t sheet{n % 64} text{n}  // refs\n")
    f.write('uint8_t dbmMasked dbmWhite_end dbmNormal_last\nsavesection\nuint16_t saved = 1 2 3\n')
PY

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
time_ms() {  # command... : milliseconds of one run
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}

cp -r "$work/game" "$work/python"
cp -r "$work/game" "$work/dotwright"
python_ms=$(for _ in $(seq "$runs"); do time_ms "$python" "$builder" "$work/python/fxdata/fxdata.txt"; done | median)
dotwright_ms=$(for _ in $(seq "$runs"); do time_ms "$cli" --fxdata "$work/dotwright/fxdata/fxdata.txt"; done | median)

for f in fxdata.bin fxdata-data.bin fxdata-save.bin; do
    cmp "$work/python/fxdata/$f" "$work/dotwright/fxdata/$f"
done
diff <(sed 3d "$work/python/fxdata/fxdata.h") <(sed 3d "$work/dotwright/fxdata/fxdata.h")

bytes=$(stat -c %s "$work/dotwright/fxdata/fxdata.bin")
echo "description: 64 sheets of 128x64, $bytes bytes of development data; the same bytes from both"
echo "fxdata-build.py:      $python_ms ms (median of $runs)"
echo "dotwright-cli --fxdata: $dotwright_ms ms (median of $runs)"
