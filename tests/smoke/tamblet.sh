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
smoke_past_welcome

# The command input has the focus with its text selected: typing replaces it.
xdotool windowactivate --sync "$window"
xdotool type --delay 20 "echo hello"
xdotool key Return
wait_for 100 xdotool search --name "^echo hello$" || fail "no output window titled \"echo hello\""
echo "PASS: the output window \"echo hello\" opened"
