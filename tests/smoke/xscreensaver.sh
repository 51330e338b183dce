#!/bin/sh
# Smoke test of Nocturo as an xscreensaver hack: xscreensaver, set to run only the hack-list entry
# that ships with the saver host, is activated with xscreensaver-command; the host draws into
# the window xscreensaver hands it (XSCREENSAVER_WINDOW) and Nocturo's heading shows. Skipped
# without xscreensaver. xscreensaver runs no hacks for root: as root the test runs it as
# "nobody".
# Usage: xscreensaver.sh BIN_DIR
set -u

bin_dir=${1:?usage: xscreensaver.sh BIN_DIR}
for tool in xscreensaver xscreensaver-command; do
	if ! command -v "$tool" >/dev/null 2>&1; then
		echo "skipped: $tool is not installed"
		exit 0
	fi
done
entry="$(dirname "$0")/../../resources/nocturo/nocturo.xscreensaver"
host="$bin_dir/system/ScreenSaver"
shot="$bin_dir/xscreensaver-smoke.png"

. "$(dirname "$0")/lib/desktop.sh"
smoke_desktop ScreenSaver "$bin_dir/system"

lit() {
	[ "$(import -window root -crop "$1" png:- | convert png:- -format "%[fx:mean>0]" info:)" = 1 ]
}

as_user=""
hack_home="$work/hack-home"
mkdir -p "$hack_home"
if [ "$(id -u)" -eq 0 ]; then
	as_user="runuser -u nobody --"
	chmod 755 "$work"
	chown nobody "$hack_home"
fi
run() {
	$as_user env HOME="$hack_home" DISPLAY="$DISPLAY" XDG_CONFIG_HOME="$hack_home/.config" \
		XDG_DATA_HOME="$hack_home/.local/share" KIT_BACKEND=x11 "$@"
}

# The shipped entry, with the host's place in this build.
{
	echo "mode: one"
	echo "selected: 0"
	echo "lock: False"
	echo "fade: False"
	echo "unfade: False"
	echo "splash: False"
	printf 'programs: '
	sed -e "s|@SAVER_HOST@|$host|" -e 's|\\$||' "$entry"
} >"$hack_home/.xscreensaver"
chmod 644 "$hack_home/.xscreensaver"

run xscreensaver -no-splash >"$work/xscreensaver.log" 2>&1 &
pids="$! $pids"
wait_for 100 run xscreensaver-command -version || fail "xscreensaver does not answer"
run xscreensaver-command -activate >/dev/null || fail "xscreensaver did not activate"
wait_for 100 pgrep -f "$host --module" || { cat "$hack_home/.xscreensaver" "$work/xscreensaver.log"; fail "xscreensaver did not start the hack"; }
wait_for 100 lit 200x12+0+17 || {
	cat "$work/xscreensaver.log"
	fail "the hack shows no heading"
}
import -window root "$shot" 2>/dev/null
run xscreensaver-command -deactivate >/dev/null
hack_gone() {
	! pgrep -f "$host --module" >/dev/null
}
wait_for 100 hack_gone || fail "the hack did not end with the saver"
echo "PASS: xscreensaver ran Nocturo through the saver host"
