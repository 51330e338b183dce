#!/usr/bin/env bash
# Output throughput: a command's output (1 MB of seq by default) shown by a kit window, from the
# window's start to its exit, side by side with xterm showing the same output until it exits, in
# the same private X server and in alternating order.
#
#   bench/throughput/run.sh BUILD_DIR [ROUNDS] [-- NAME PROGRAM [ARG...]]
#
# ROUNDS defaults to 10. Without a program, the kit side is bin/bench_pipe_view twice: reading on
# a thread of its own ("kit-reader") and on the window's thread ("kit-window"). With one, that
# program is measured instead under NAME: it must show the output and exit by itself (e.g. the
# program's output window). BENCH_OUTPUT is the command whose output is shown (default
# "seq 1 200000"); BENCH_WM=none runs without a window manager; BENCH_RAW=FILE keeps every line.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$here/../.."
build="$(cd "${1:?usage: run.sh BUILD_DIR [ROUNDS] [-- NAME PROGRAM [ARG...]]}" && pwd)"
shift
rounds=10
if [ $# -gt 0 ] && [ "$1" != "--" ]; then rounds="$1"; shift; fi
output="${BENCH_OUTPUT:-seq 1 200000}"
timer="$build/bin/bench_exit_timer"
[ -x "$timer" ] || { echo "run.sh: $timer is missing; build the bench_exit_timer target" >&2; exit 2; }

declare -A commands
names=()
if [ $# -gt 0 ]; then
  shift
  names+=("${1:?NAME missing}")
  commands[$1]="${*:2}"
else
  viewer="$build/bin/bench_pipe_view"
  [ -x "$viewer" ] || { echo "run.sh: $viewer is missing" >&2; exit 2; }
  names+=(kit-reader kit-window)
  commands[kit-reader]="$viewer $output"
  commands[kit-window]="$viewer --on-window-thread $output"
fi
names+=(xterm)
commands[xterm]="xterm -e $output"

source "$root/scripts/bench-display"
bench_display_start "${BENCH_WM:-openbox}"
priority="$(bench_priority)"

measure() {
  # shellcheck disable=SC2086 # the command is a list of words
  echo "$1 $($priority "$timer" --timeout 120000 -- ${commands[$1]} || true)"
}

# A first round fills the font caches; it is not counted.
for name in "${names[@]}"; do measure "$name" >/dev/null; done

raw="${BENCH_RAW:-$BENCH_TMP/raw}"
: >"$raw"
for round in $(seq 0 $((rounds - 1))); do
  for i in $(seq 0 $((${#names[@]} - 1))); do
    measure "${names[$(((i + round) % ${#names[@]}))]}" >>"$raw"
  done
done

echo "output throughput of '$output' ($($output | wc -c) bytes), $rounds rounds, window manager: ${BENCH_WM:-openbox}, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
"$root/scripts/bench-summary" xterm exit_ms maxrss_kb status <"$raw"
