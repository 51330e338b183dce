#!/bin/sh
# Smoke test of the X11 backend: starts kitdemo on a private Xvfb with openbox, clicks its button
# and checks that the window title changed. Usage: kitdemo.sh BIN_DIR
# Leaves a screenshot, kitdemo-smoke.png, in the build folder (BIN_DIR/..).
set -u

bin_dir=${1:?usage: kitdemo.sh BIN_DIR}

. "$(dirname "$0")/lib/desktop.sh"
smoke_desktop kitdemo "$bin_dir"
smoke_start

wait_for 100 xdotool search --name "^Kit demo$" || fail "no window titled \"Kit demo\""
window=$(xdotool search --name "^Kit demo$" | head -n 1)
sleep 0.3

# The button sits at (20, 106) to (119, 134) in the window.
xdotool mousemove --window "$window" 70 120 click 1
wait_for 50 sh -c "xdotool getwindowname $window | grep -qx 'Pressed 1 time(s)'" \
	|| fail "title after the click: $(xdotool getwindowname "$window")"
sleep 0.3

if command -v import >/dev/null 2>&1; then
	import -window root "$out_dir/kitdemo-smoke.png" || echo "note: no screenshot taken"
fi
echo "PASS: the title became \"$(xdotool getwindowname "$window")\""
