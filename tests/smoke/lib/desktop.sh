# Sourced by the smoke tests: a private Xvfb with openbox (when installed) and a fresh home for one
# program of the build.
#   smoke_desktop NAME BIN_DIR   skips (exit 0) without Xvfb or xdotool, fails without BIN_DIR/NAME
#   smoke_start [ARG...]         starts the program in the background, its output in $work/NAME.log
#   smoke_run PROGRAM [ARG...]   the same for another program of BIN_DIR (a path below it)
#   wait_for TENTHS COMMAND...   waits that long for the command to succeed
#   fail TEXT                    reports, shows the program's output, and exits 1
#   press_until_gone NAME KEY    presses KEY in the window named NAME (a regular expression) until
#                                it is gone; a key sent while it is still being mapped is lost
#   smoke_past_welcome           answers tamblet's first-run welcome alert and sets $window to
#                                shell window 1 once it shows
# Everything started is stopped and the work folder removed on exit.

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

fail() {
	echo "FAIL: $*"
	[ -f "$work/$smoke_name.log" ] && sed "s/^/  $smoke_name: /" "$work/$smoke_name.log"
	exit 1
}

press_until_gone() {
	tries=40
	while window=$(xdotool search --name "$1" 2>/dev/null | head -n 1) && [ -n "$window" ]; do
		[ "$tries" -gt 0 ] || fail "the window \"$1\" does not go away"
		xdotool windowactivate --sync "$window" key "$2" 2>/dev/null || true
		sleep 0.3
		tries=$((tries - 1))
	done
}

smoke_past_welcome() {
	wait_for 100 xdotool search --name "^alert$" || fail "no welcome alert"
	press_until_gone "^alert$" Return
	wait_for 100 xdotool search --name "^Tamblet  \[1\]" || fail "no window titled \"Tamblet  [1]...\""
	window=$(xdotool search --name "^Tamblet  \[1\]" | head -n 1)
	sleep 0.3
}

# Asks everything started to end, and ends by force what has not after ten seconds (once seen under
# the address sanitizer while the machine was loaded), saying which process it was.
smoke_cleanup() {
	for pid in $pids; do
		kill "$pid" 2>/dev/null
	done
	for pid in $pids; do
		if ! wait_for 100 sh -c "! kill -0 $pid"; then
			echo "note: $(cat /proc/$pid/comm 2>/dev/null) ($pid) did not end on SIGTERM"
			kill -9 "$pid" 2>/dev/null
		fi
		wait "$pid" 2>/dev/null
	done
	rm -rf "$work"
}

smoke_desktop() {
	smoke_name=$1
	bin_dir=$2
	for tool in Xvfb xdotool; do
		if ! command -v "$tool" >/dev/null 2>&1; then
			echo "skipped: $tool is not installed"
			exit 0
		fi
	done
	[ -x "$bin_dir/$smoke_name" ] || { echo "FAIL: $bin_dir/$smoke_name is missing"; exit 1; }
	out_dir=$(cd "$bin_dir/.." && pwd)
	work=$(mktemp -d)
	pids=""
	trap smoke_cleanup EXIT

	Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
	pids="$pids $!"
	wait_for 50 test -s "$work/display" || fail "Xvfb did not start"
	DISPLAY=":$(head -n 1 "$work/display")"
	export DISPLAY
	wait_for 50 xdotool getdisplaygeometry || fail "Xvfb does not answer"

	if command -v openbox >/dev/null 2>&1; then
		openbox --sm-disable >"$work/openbox.log" 2>&1 &
		pids="$pids $!"
		# The manager is ready once it announces what it supports.
		wait_for 50 sh -c "xprop -root _NET_SUPPORTED | grep -q _NET_ACTIVE_WINDOW" || sleep 0.5
	fi

	mkdir -p "$work/home/.config" "$work/home/.local/share" "$work/runtime"
	chmod 700 "$work/runtime"
}

smoke_start() {
	smoke_run "$smoke_name" "$@"
}

smoke_run() {
	what=$1
	shift
	HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
		XDG_RUNTIME_DIR="$work/runtime" KIT_BACKEND=x11 "$bin_dir/$what" "$@" \
		>>"$work/$smoke_name.log" 2>&1 &
	program=$!
	pids="$program $pids"
}
