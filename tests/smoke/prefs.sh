#!/bin/sh
# Smoke test of the preferences window: opens it with Alt+P from window 1, switches "Stay On Top"
# with the mouse on the "Appearance" tab, and looks for _NET_WM_STATE_ABOVE on window 2, which the
# option reaches through the application. Usage: prefs.sh BIN_DIR
set -u

bin_dir=${1:?usage: prefs.sh BIN_DIR}

. "$(dirname "$0")/lib/desktop.sh"
smoke_desktop tamblet "$bin_dir"
command -v openbox >/dev/null 2>&1 || { echo "skipped: staying on top needs openbox"; exit 0; }
command -v xwininfo >/dev/null 2>&1 || { echo "skipped: xwininfo is not installed"; exit 0; }
smoke_start

smoke_past_welcome
first=$window
xdotool windowactivate --sync "$first" key alt+n
wait_for 100 xdotool search --name "^Tamblet  \[2\]" || fail "Alt+N opened no window 2"
second=$(xdotool search --name "^Tamblet  \[2\]" | head -n 1)
xprop -id "$second" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE && fail "window 2 starts on top"

xdotool windowactivate --sync "$first" key alt+p
wait_for 100 xdotool search --name "^Tamblet Preferences$" || fail "Alt+P opened no preferences"
prefs=$(xdotool search --name "^Tamblet Preferences$" | head -n 1)
sleep 0.5
left=$(xwininfo -id "$prefs" | awk '/Absolute upper-left X/ {print $4}')
top=$(xwininfo -id "$prefs" | awk '/Absolute upper-left Y/ {print $4}')
# The "Appearance" tab, then the "Stay On Top" check box on its page.
xdotool mousemove $((left + 236)) $((top + 17)) click 1
sleep 0.3
xdotool mousemove $((left + 100)) $((top + 91)) click 1
wait_for 50 sh -c "xprop -id $second _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE" \
	|| fail "window 2 did not go on top"
echo "PASS: \"Stay On Top\" in the preferences put window 2 on top"
