#!/usr/bin/env bash
# The hot-key path: a second `tamblet` while one runs, until the new window it asks for is painted
# on the X server, and until the second process has ended. Side by side, alternating, in one
# private X server: the `tamblet` command (the front end, which loads no display-server library)
# and the program itself started the same way (lib/tamblet/tamblet, whose application object
# hands over after the whole program is loaded); gmrun's cold start is the reference.
#
#   bench/handover/run.sh BUILD_DIR [ROUNDS]      (ROUNDS defaults to 20)
#   BENCH_WM=none   runs without a window manager (default: openbox)
#
# BUILD_DIR needs bin/tamblet, lib/tamblet/tamblet and bin/bench_first_frame; use a Release build.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$here/../.."
build="$(cd "${1:?usage: run.sh BUILD_DIR [ROUNDS]}" && pwd)"
rounds="${2:-20}"
probe="$build/bin/bench_first_frame"
for needed in "$probe" "$build/bin/tamblet" "$build/lib/tamblet/tamblet"; do
  [ -x "$needed" ] || { echo "run.sh: $needed is missing" >&2; exit 2; }
done
command -v gmrun >/dev/null || { echo "run.sh: gmrun is not installed" >&2; exit 2; }

source "$root/scripts/bench-display"
bench_display_start "${BENCH_WM:-openbox}"
priority="$(bench_priority)"

# The copy that runs: a first run answers the welcome alert, so later windows open at once.
"$build/bin/tamblet" >"$BENCH_TMP/running.log" 2>&1 &
running=$!
bench_find_window '^alert$' >/dev/null
bench_press_until_gone '^alert$' Return
bench_find_window '^Tamblet  \[1\]' >/dev/null

declare -A commands=([command]="$build/bin/tamblet" [program]="$build/lib/tamblet/tamblet")
names=(command program)
measure_handover() {
  echo "$1 $($priority "$probe" --owner "$running" -- ${commands[$1]} || true)"
}
measure_cold() {
  echo "gmrun $($priority "$probe" --settle 100 -- gmrun || true)"
}
# A first pass fills the caches; it is not counted.
for name in "${names[@]}"; do measure_handover "$name" >/dev/null; done
measure_cold >/dev/null

raw="$BENCH_TMP/raw"
: >"$raw"
for round in $(seq 0 $((rounds - 1))); do
  for i in 0 1; do
    measure_handover "${names[$(((i + round) % 2))]}" >>"$raw"
  done
  measure_cold >>"$raw"
done
kill "$running"
wait "$running" || true

echo "tamblet hand-over, $rounds rounds, window manager: ${BENCH_WM:-openbox}, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
"$root/scripts/bench-summary" gmrun frame_ms exit_ms <"$raw"
