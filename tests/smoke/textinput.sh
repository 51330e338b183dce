#!/bin/sh
# Smoke test of the text views on a real X server: the command field's Control keys against xclip,
# the primary selection with a middle click, and the wheel in an output window.
# Usage: textinput.sh BIN_DIR
set -u

bin_dir=${1:?usage: textinput.sh BIN_DIR}

. "$(dirname "$0")/lib/desktop.sh"
smoke_desktop tamblet "$bin_dir"
command -v xclip >/dev/null 2>&1 || { echo "skipped: xclip is not installed"; exit 0; }
smoke_start

smoke_past_welcome
xdotool windowactivate --sync "$window"

# A window's left-top corner on the screen, as X and Y (xdotool's geometry counts the frame twice).
corner() {
	X=$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left X: *//p')
	Y=$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left Y: *//p')
}

# The field's text, as Control+A and Control+C hand it to the clipboard.
field_text() {
	printf %s "-" | xclip -i -selection clipboard
	xdotool key ctrl+a ctrl+c
	wait_for 20 sh -c "[ \"\$(xclip -o -selection clipboard)\" != - ]"
	xclip -o -selection clipboard
}

xdotool key ctrl+a
xdotool type --delay 20 "echo copied"
[ "$(field_text)" = "echo copied" ] || fail "Control+C did not copy the field: $(xclip -o -selection clipboard)"
[ "$(xclip -o -selection primary)" = "echo copied" ] || fail "selecting all did not set the primary selection"

printf %s "echo pasted" | xclip -i -selection clipboard
xdotool key ctrl+a ctrl+v
[ "$(field_text)" = "echo pasted" ] || fail "Control+V did not paste xclip's text"
echo "PASS: Control+C and Control+V round trip with xclip"

# A middle click inserts the primary selection at the pointer: here after the field's text.
printf %s " primary" | xclip -i -selection primary
xdotool key End
corner "$window"
xdotool mousemove $((X + 250)) $((Y + 35)) click 2
[ "$(field_text)" = "echo pasted primary" ] || fail "the middle click did not paste the primary selection"
echo "PASS: a middle click pastes the primary selection"

# The wheel scrolls an output window (a new window shows its command's output): its page changes
# and comes back.
xdotool key ctrl+a
xdotool type --delay 20 "seq 1 300"
xdotool key Return
wait_for 100 xdotool search --name "^seq 1 300$" || fail "no output window"
output=$(xdotool search --name "^seq 1 300$" | head -n 1)
sleep 0.5
corner "$output"
page() { import -window root -crop 200x150+$((X + 5))+$((Y + 5)) "$work/$1.png"; }
page end
xdotool mousemove $((X + 100)) $((Y + 60)) click 4 click 4 click 4
sleep 0.5
page up
compare -metric AE "$work/end.png" "$work/up.png" null: 2>/dev/null && fail "the wheel did not scroll the output window"
xdotool click 5 click 5 click 5
sleep 0.5
page down
compare -metric AE "$work/end.png" "$work/down.png" null: 2>/dev/null || fail "the wheel did not scroll back down"
echo "PASS: the wheel scrolls the output window"
