#!/bin/sh
# Smoke test of the file-manager add-on's alerts on a private Xvfb with openbox: started as a
# program it shows its help alert and ends on Escape; run by the file manager's stand-in with no
# Tamblet to start, it shows "Add-On Error" and the stand-in ends once "Damn!" is pressed.
# Usage: addon.sh BIN_DIR
set -u

bin_dir=${1:?usage: addon.sh BIN_DIR}
addon=add-ons/Tracker/Tamblet

. "$(dirname "$0")/lib/desktop.sh"
smoke_desktop "$addon" "$bin_dir"
smoke_name=addon

smoke_run "$addon"
wait_for 100 xdotool search --name "^Tamblet add-on$" || fail "no help alert"
press_until_gone "^Tamblet add-on$" Escape
wait_for 50 sh -c "! kill -0 $program" || fail "the add-on runs on after its help alert"

# Nothing selected in a "folder" that is a file, and no Tamblet registered: nothing to launch.
: >"$work/home/not a folder"
smoke_run system/Tracker --add-on "$bin_dir/$addon" "$work/home/not a folder"
wait_for 100 xdotool search --name "^Add-On Error$" || fail "no \"Add-On Error\" alert"
kill -0 "$program" || fail "the stand-in did not wait for the alert"
press_until_gone "^Add-On Error$" Return
wait_for 50 sh -c "! kill -0 $program" || fail "the stand-in runs on after the alert"
echo "PASS: the help alert and the error alert showed and ended their programs"
