#!/bin/sh
# Makes docs/screenshot-editor.png: the window on a private Xvfb with openbox,
# a 24x16 sprite drawn with the pencil, a line and a rectangle at zoom x8
# with the grid, and a selection. Needs xvfb, openbox, xdotool, ImageMagick.
set -eu
cd "$(dirname "$0")/.."
program=build/default/src/app/dotwright
display=:97
work=$(mktemp -d)
trap 'kill $app $wm $server 2>/dev/null || true; rm -rf "$work"' EXIT
Xvfb $display -screen 0 1024x768x24 -nolisten tcp &
server=$!
sleep 1
DISPLAY=$display openbox &
wm=$!
sleep 1
export DISPLAY=$display HOME="$work" XDG_CONFIG_HOME="$work"
$program &
app=$!
sleep 2
window=$(xdotool search --sync --pid $app | tail -1)
xdotool windowactivate --sync "$window"
xdotool key ctrl+n
sleep 1
# The new bitmap's size: 24 x 16.
xdotool key ctrl+a type 24
xdotool key Tab ctrl+a
xdotool type 16
xdotool key Return
sleep 1
xdotool key ctrl+8 ctrl+g
sleep 1
# The window's position; the canvas stands 11 pixels in and 30 below the menu bar.
canvas_x=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Position: \([0-9]*\),.*/\1/p')
canvas_y=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Position: [0-9]*,\([0-9]*\).*/\1/p')
cell() { echo $((canvas_x + 11 + ($1 + 1) * 8 + 4)) $((canvas_y + $3 + 30 + ($2 + 1) * 8 + 4)); }
offset=${DOTWRIGHT_MENU_HEIGHT:-24}
draw() {  # tool key, from x y, to x y
  xdotool key "$1"
  set -- "$2" "$3" "$4" "$5"
  xdotool mousemove $(cell "$1" "$2" $offset) mousedown 1
  xdotool mousemove $(cell "$3" "$4" $offset) mouseup 1
}
draw b 2 2 9 9
draw l 12 2 21 13
draw u 3 11 10 14
xdotool key g
xdotool mousemove $(cell 5 13 $offset) click 1
draw m 14 4 20 8
xdotool mousemove $(cell 17 6 $offset)
sleep 1
import -window root docs/screenshot-editor.png
