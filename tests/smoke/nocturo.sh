#!/bin/sh
# Smoke test of the screen-saver module's file started as a program, on the X11 backend: it shows
# the About alert titled "tessel"; Escape closes it and the program ends with status 0.
# Usage: nocturo.sh BIN_DIR
set -u

bin_dir=${1:?usage: nocturo.sh BIN_DIR}

. "$(dirname "$0")/lib/desktop.sh"
smoke_desktop Nocturo "$bin_dir/add-ons/Screen Savers"
smoke_start

wait_for 100 xdotool search --name "^tessel$" || fail "no About alert titled \"tessel\""
window=$(xdotool search --name "^tessel$" | head -n 1)
sleep 0.3
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
xdotool key Escape
wait_for 50 sh -c "! kill -0 $program" || fail "the program did not end when the alert closed"
wait "$program"
status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "PASS: Nocturo started as a program showed its About alert and ended"
