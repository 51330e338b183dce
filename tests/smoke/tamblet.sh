#!/bin/sh
# Smoke test of the program: starts tamblet on a private Xvfb with openbox and a fresh home, answers
# the welcome alert, types "echo hello" and Enter, and looks for the output window titled with the
# command. Usage: tamblet.sh BIN_DIR
set -u

bin_dir=${1:?usage: tamblet.sh BIN_DIR}

. "$(dirname "$0")/lib/desktop.sh"
smoke_desktop tamblet "$bin_dir"
smoke_start

# A first run greets the user before the first window opens.
wait_for 100 xdotool search --name "^alert$" || fail "no welcome alert"
# A key sent while the alert is still being mapped is lost: press until it is gone.
tries=20
while alert=$(xdotool search --name "^alert$" 2>/dev/null | head -n 1) && [ -n "$alert" ]; do
	[ "$tries" -gt 0 ] || fail "the welcome alert does not go away"
	xdotool windowactivate --sync "$alert" key Return 2>/dev/null || true
	sleep 0.3
	tries=$((tries - 1))
done
wait_for 100 xdotool search --name "^Tamblet  \[1\]" || fail "no window titled \"Tamblet  [1]...\""
window=$(xdotool search --name "^Tamblet  \[1\]" | head -n 1)
sleep 0.3

# The command input has the focus with its text selected: typing replaces it.
xdotool windowactivate --sync "$window"
xdotool type --delay 20 "echo hello"
xdotool key Return
wait_for 100 xdotool search --name "^echo hello$" || fail "no output window titled \"echo hello\""
echo "PASS: the output window \"echo hello\" opened"
