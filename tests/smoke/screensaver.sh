#!/bin/sh
# Smoke test of the saver host on the X11 backend: in its preferences, Nocturo is chosen, the
# command "echo hello" typed and Enter pressed; "Test" shows the output over the whole screen and
# a key ends it. Closed, the preferences keep the command, and "ScreenSaver --run" shows it again
# until the pointer moves, then ends with status 0.
# Usage: screensaver.sh BIN_DIR
# Leaves screenshots, screensaver-prefs.png and screensaver-run.png, in the build folder.
set -u

bin_dir=${1:?usage: screensaver.sh BIN_DIR}

. "$(dirname "$0")/lib/desktop.sh"
smoke_desktop ScreenSaver "$bin_dir/system"

# Some light in the area of the screen: the mean of its pixels is above black.
lit() {
	[ "$(import -window root -crop "$1" png:- | convert png:- -format "%[fx:mean>0]" info:)" = 1 ]
}

# The fifth line of the saver's text is the first line of the output: "hello", nothing after it.
shows_hello() {
	lit 40x12+0+62 && ! lit 400x12+60+62
}

hello_gone() {
	! shows_hello
}

smoke_start
wait_for 100 xdotool search --name "^Screen Saver$" || fail "no window titled \"Screen Saver\""
window=$(xdotool search --name "^Screen Saver$" | head -n 1)
sleep 0.5
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"

# The window opens at (100, 100): the command field of Nocturo's panel, then "Test".
xdotool mousemove 500 232 click 1
sleep 0.2
xdotool key ctrl+a BackSpace
xdotool type --delay 30 "echo hello"
xdotool key Return
sleep 0.5
import -window root "$out_dir/screensaver-prefs.png" 2>/dev/null
xdotool mousemove 668 478 click 1
wait_for 50 shows_hello || fail "\"Test\" does not show hello over the screen"
xdotool key space
wait_for 50 hello_gone || fail "a key did not end the saver"
kill -0 "$program" 2>/dev/null || fail "the preferences ended with the test"

# Closed as a user closes it: the window manager asks the window to close.
wmctrl -i -c "$window"
wait_for 50 sh -c "! kill -0 $program" || fail "the preferences did not close"

xdotool mousemove 500 400
smoke_start --run
wait_for 100 shows_hello || fail "--run does not show the command's output"
import -window root "$out_dir/screensaver-run.png" 2>/dev/null
xdotool mousemove 700 600
wait_for 50 sh -c "! kill -0 $program" || fail "moving the pointer did not end the saver"
wait "$program"
status=$?
[ "$status" -eq 0 ] || fail "the saver ended with status $status"
echo "PASS: the preferences set the command, Test and --run showed its output"
