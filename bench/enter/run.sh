#!/usr/bin/env bash
# Commands typed into tamblet's shell window on a private X server, timed from the Enter key to
# the frame whose status line shows the command's report:
#
# 1. `true` with "Show stdout" off, beside the floor: `sh -c 'cd DIR; true'` spawned and reaped
#    by the probe itself (bench_enter_status), in the same rounds, each run after the same 150 ms
#    of stillness as the Enter ("floor"), and back to back ("floor-warm").
# 2. `seq 1 200000` with "Show stdout" on, until "Shell command executed, returned 0" is on the
#    shell window, beside `xterm -e seq 1 200000` until xterm exits, alternating.
#
#   bench/enter/run.sh BUILD_DIR [ROUNDS] [SEQ_ROUNDS]    (defaults 30 and 8)
#   BENCH_WM=none   runs without a window manager (default: openbox)
#   BENCH_RAW=FILE  keeps every measured line
#
# BUILD_DIR needs bin/tamblet, bin/bench_enter_status and bin/bench_exit_timer; use a Release build.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$here/../.."
build="$(cd "${1:?usage: run.sh BUILD_DIR [ROUNDS] [SEQ_ROUNDS]}" && pwd)"
rounds="${2:-30}"
seq_rounds="${3:-8}"
probe="$build/bin/bench_enter_status"
timer="$build/bin/bench_exit_timer"
for needed in "$probe" "$timer" "$build/bin/tamblet"; do
  [ -x "$needed" ] || { echo "run.sh: $needed is missing" >&2; exit 2; }
done
for tool in xdotool wmctrl xterm; do
  command -v "$tool" >/dev/null || { echo "run.sh: $tool is not installed" >&2; exit 2; }
done

source "$root/scripts/bench-display"
bench_display_start "${BENCH_WM:-openbox}"
priority="$(bench_priority)"
output="seq 1 200000"

# Asks every window with the title to close, as its close box would, and waits until they have.
close_windows() {
  for _ in $(seq 100); do
    xdotool search --name "^$1\$" >/dev/null 2>&1 || return 0
    wmctrl -c "$1" 2>/dev/null || true
    sleep 0.1
  done
  echo "run.sh: windows named \"$1\" stay open" >&2
  return 1
}

# One real first run: answer the welcome alert, turn "Show stdout" off and quit, so that the
# settings record an ended run with the output window off.
"$build/bin/tamblet" >"$BENCH_TMP/first-run.log" 2>&1 &
first=$!
bench_find_window '^alert$' >/dev/null
bench_press_until_gone '^alert$' Return
shell="$(bench_find_window '^Tamblet  \[1\]')"
xdotool windowactivate --sync "$shell" key alt+s
sleep 0.3
xdotool windowactivate --sync "$shell" key alt+q
wait "$first"

$priority "$build/bin/tamblet" >"$BENCH_TMP/tamblet.log" 2>&1 &
program=$!
shell="$(bench_find_window '^Tamblet  \[1\]')"
xdotool windowactivate --sync "$shell"
sleep 0.5

raw="${BENCH_RAW:-$BENCH_TMP/raw}"
: >"$raw"
$priority "$probe" --window "$shell" --dir "$HOME" --rounds "$rounds" --floor-runs 5 \
  --calibrate-quiet 1000 >>"$raw" || true
if xdotool search --name '^(true|stdout)$' >/dev/null 2>&1; then
  echo "run.sh: an output window opened for \`true\`: \"Show stdout\" was not off" >&2
  exit 1
fi

# The output window on, for seq.
xdotool windowactivate --sync "$shell" key alt+s
sleep 0.3
measure_seq() {
  case "$1" in
    tamblet-seq)
      $priority "$probe" --window "$shell" --dir "$HOME" --name tamblet-seq --command "$output" \
        --rounds 1 --floor-runs 0 --calibrate-quiet 2000 || true
      close_windows "$output"
      ;;
    xterm)
      # shellcheck disable=SC2086 # the command is a list of words
      echo "xterm $($priority "$timer" --timeout 120000 -- xterm -e $output || true)"
      ;;
  esac
}
names=(tamblet-seq xterm)
# A first pass fills the font caches; it is not counted.
measure_seq xterm >/dev/null
for round in $(seq 0 $((seq_rounds - 1))); do
  for i in 0 1; do
    measure_seq "${names[$(((i + round) % 2))]}" >>"$raw"
  done
done
kill "$program" 2>/dev/null || true
wait "$program" 2>/dev/null || true

echo "Enter to status, $rounds rounds of \`true\` (5 floor runs of each kind), $seq_rounds rounds of \`$output\`;" \
  "window manager: ${BENCH_WM:-openbox}, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
grep -E '^(tamblet|floor|floor-warm) ' "$raw" | "$root/scripts/bench-summary" floor ms first_frame_ms
awk '$1 == "tamblet-seq" { sub("ms=", "exit_ms="); print; next } { print }' "$raw" \
  | grep -E '^(tamblet-seq|xterm) ' | "$root/scripts/bench-summary" xterm exit_ms maxrss_kb
