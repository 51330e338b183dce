#!/usr/bin/env bash
# Start-up of tamblet (settings present, so no alert) until its first frame is on the X server, and
# its peak resident size, side by side with gmrun in the same private X server, alternating.
#
#   bench/program/run.sh BUILD_DIR [ROUNDS]      (ROUNDS defaults to 10)
#   BENCH_WM=none   runs without a window manager (default: openbox)
#
# BUILD_DIR needs bin/tamblet and bin/bench_first_frame (bench/startup); use a Release build.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$here/../.."
build="$(cd "${1:?usage: run.sh BUILD_DIR [ROUNDS]}" && pwd)"
rounds="${2:-10}"
probe="$build/bin/bench_first_frame"
for needed in "$probe" "$build/bin/tamblet"; do
  [ -x "$needed" ] || { echo "run.sh: $needed is missing" >&2; exit 2; }
done
command -v gmrun >/dev/null || { echo "run.sh: gmrun is not installed" >&2; exit 2; }

source "$root/scripts/bench-display"
bench_display_start "${BENCH_WM:-openbox}"
priority="$(bench_priority)"

bench_first_run "$build/bin/tamblet"

measure() {
  # shellcheck disable=SC2086 # the command is a list of words
  echo "$1 $($priority "$probe" --settle 300 -- $2 || true)"
}
declare -A commands=([tamblet]="$build/bin/tamblet" [gmrun]="gmrun")
names=(tamblet gmrun)
# A first pass fills the font caches; it is not counted.
for name in "${names[@]}"; do measure "$name" "${commands[$name]}" >/dev/null; done

# The probe ends each start with SIGTERM: the next start must still find an ended run, or every
# counted frame would be the alert's.
"$build/bin/tamblet" >"$BENCH_TMP/check.log" 2>&1 &
check=$!
bench_find_window '^Tamblet  \[1\]' >/dev/null
if xdotool search --name '^alert$' >/dev/null 2>&1; then
  echo "run.sh: tamblet shows an alert after a start ended by SIGTERM" >&2
  exit 1
fi
kill "$check"
wait "$check" || true

raw="$BENCH_TMP/raw"
: >"$raw"
for round in $(seq 0 $((rounds - 1))); do
  for i in 0 1; do
    name="${names[$(((i + round) % 2))]}"
    measure "$name" "${commands[$name]}" >>"$raw"
  done
done

echo "tamblet start-up, $rounds rounds, window manager: ${BENCH_WM:-openbox}, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
"$root/scripts/bench-summary" gmrun frame_ms created_ms mapped_ms hwm_kb <"$raw"
