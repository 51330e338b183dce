#!/bin/sh
# Smoke test of the X11 backend: starts kitdemo on a private Xvfb with openbox, clicks its button
# and checks that the window title changed. Usage: kitdemo.sh BIN_DIR
# Leaves a screenshot, kitdemo-smoke.png, in the build folder (BIN_DIR/..).
set -u

bin_dir=${1:?usage: kitdemo.sh BIN_DIR}
out_dir=$(cd "$bin_dir/.." && pwd)

for tool in Xvfb xdotool; do
	if ! command -v "$tool" >/dev/null 2>&1; then
		echo "skipped: $tool is not installed"
		exit 0
	fi
done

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

display=""
for number in $(seq 90 120); do
	if [ ! -e "/tmp/.X11-unix/X$number" ] && [ ! -e "/tmp/.X$number-lock" ]; then
		display=":$number"
		break
	fi
done
[ -n "$display" ] || fail "no free X display number"

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids="$pids $!"
export DISPLAY="$display"
wait_for 50 xdotool getdisplaygeometry || fail "Xvfb did not start"

if command -v openbox >/dev/null 2>&1; then
	openbox --sm-disable >"$work/openbox.log" 2>&1 &
	pids="$pids $!"
	sleep 0.5
fi

mkdir -p "$work/home/.config" "$work/home/.local/share" "$work/runtime"
chmod 700 "$work/runtime"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
	XDG_RUNTIME_DIR="$work/runtime" KIT_BACKEND=x11 "$bin_dir/kitdemo" >"$work/kitdemo.log" 2>&1 &
pids="$! $pids"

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
