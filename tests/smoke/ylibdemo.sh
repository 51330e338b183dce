#!/bin/sh
# Smoke test of ylib on the X11 backend: starts ylibdemo on a private Xvfb with openbox and a fresh
# home, types the start of a remembered command into its field so that it completes, presses
# Enter, and checks that the window is still there and the program still runs.
# Usage: ylibdemo.sh BIN_DIR
# Leaves a screenshot, ylibdemo-smoke.png, in the build folder (BIN_DIR/..).
set -u

bin_dir=${1:?usage: ylibdemo.sh BIN_DIR}

for tool in Xvfb xdotool; do
	if ! command -v "$tool" >/dev/null 2>&1; then
		echo "skipped: $tool is not installed"
		exit 0
	fi
done
[ -x "$bin_dir/ylibdemo" ] || { echo "FAIL: $bin_dir/ylibdemo is missing"; exit 1; }
out_dir=$(cd "$bin_dir/.." && pwd)

work=$(mktemp -d)
pids=""
cleanup() {
	for pid in $pids; do
		kill "$pid" 2>/dev/null
	done
	for pid in $pids; do
		wait "$pid" 2>/dev/null
	done
	rm -rf "$work"
}
trap cleanup EXIT

fail() {
	echo "FAIL: $*"
	[ -f "$work/ylibdemo.log" ] && sed 's/^/  ylibdemo: /' "$work/ylibdemo.log"
	exit 1
}

# Waits up to $1 tenths of a second for the command to succeed.
wait_for() {
	tries=$1
	shift
	while [ "$tries" -gt 0 ]; do
		if "$@" >/dev/null 2>&1; then
			return 0
		fi
		sleep 0.1
		tries=$((tries - 1))
	done
	return 1
}

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids="$pids $!"
wait_for 50 test -s "$work/display" || fail "Xvfb did not start"
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY
wait_for 50 xdotool getdisplaygeometry || fail "Xvfb does not answer"

if command -v openbox >/dev/null 2>&1; then
	openbox --sm-disable >"$work/openbox.log" 2>&1 &
	pids="$pids $!"
	wait_for 50 sh -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" || sleep 0.5
fi

mkdir -p "$work/home/.config" "$work/home/.local/share" "$work/runtime"
chmod 700 "$work/runtime"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
	XDG_RUNTIME_DIR="$work/runtime" KIT_BACKEND=x11 "$bin_dir/ylibdemo" >"$work/ylibdemo.log" 2>&1 &
program=$!
pids="$program $pids"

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
