#!/bin/sh
# Smoke test of the program: starts tamblet on a private Xvfb with openbox and a fresh home, answers
# the welcome alert, types "echo hello" and Enter, and looks for the output window titled with the
# command. Usage: tamblet.sh BIN_DIR
set -u

bin_dir=${1:?usage: tamblet.sh BIN_DIR}

for tool in Xvfb xdotool openbox; do
	if ! command -v "$tool" >/dev/null 2>&1; then
		echo "skipped: $tool is not installed"
		exit 0
	fi
done
[ -x "$bin_dir/tamblet" ] || { echo "FAIL: $bin_dir/tamblet is missing"; exit 1; }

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
	[ -f "$work/tamblet.log" ] && sed 's/^/  tamblet: /' "$work/tamblet.log"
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

openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids="$pids $!"
wait_for 50 sh -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" || sleep 0.5

mkdir -p "$work/home/.config" "$work/home/.local/share" "$work/runtime"
chmod 700 "$work/runtime"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
	XDG_RUNTIME_DIR="$work/runtime" KIT_BACKEND=x11 "$bin_dir/tamblet" >"$work/tamblet.log" 2>&1 &
pids="$! $pids"

# A first run greets the user before the first window opens.
wait_for 100 xdotool search --name "^alert$" || fail "no welcome alert"
alert=$(xdotool search --name "^alert$" | head -n 1)
xdotool windowactivate --sync "$alert" key Return
wait_for 100 xdotool search --name "^Tamblet  \[1\]" || fail "no window titled \"Tamblet  [1]...\""
window=$(xdotool search --name "^Tamblet  \[1\]" | head -n 1)
sleep 0.3

# The command input has the focus with its text selected: typing replaces it.
xdotool windowactivate --sync "$window"
xdotool type --delay 20 "echo hello"
xdotool key Return
wait_for 100 xdotool search --name "^echo hello$" || fail "no output window titled \"echo hello\""
echo "PASS: the output window \"echo hello\" opened"
