#!/bin/sh
# Smoke test of ylib on the X11 backend: starts ylibdemo on a private Xvfb with openbox and a fresh
# home, types the start of a remembered command into its field so that it completes, presses
# Enter, and checks that the window is still there and the program still runs.
# Usage: ylibdemo.sh BIN_DIR
# Leaves a screenshot, ylibdemo-smoke.png, in the build folder (BIN_DIR/..).
set -u

bin_dir=${1:?usage: ylibdemo.sh BIN_DIR}

. "$(dirname "$0")/lib/desktop.sh"
smoke_desktop ylibdemo "$bin_dir"
smoke_start

wait_for 100 xdotool search --name "^ylib demo$" || fail "no window titled \"ylib demo\""
window=$(xdotool search --name "^ylib demo$" | head -n 1)
sleep 0.3

# The field has the focus and remembers "make install": "make i" completes to it.
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
xdotool type --delay 30 "make i"
sleep 0.3
xdotool key Return
sleep 0.5

kill -0 "$program" 2>/dev/null || fail "ylibdemo ended while being typed into"
xdotool search --name "^ylib demo$" >/dev/null 2>&1 || fail "the window \"ylib demo\" is gone"

if command -v import >/dev/null 2>&1; then
	import -window root "$out_dir/ylibdemo-smoke.png" || echo "note: no screenshot taken"
fi
echo "PASS: ylibdemo took \"make i\" and Enter and runs on"
