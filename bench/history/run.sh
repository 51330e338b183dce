#!/usr/bin/env bash
# Start-up of tamblet to its first frame with a long history in its settings: no history, 10,000
# and 100,000 entries, alternating in the same private X server.
#
#   bench/history/run.sh BUILD_DIR [ROUNDS]      (ROUNDS defaults to 10)
#
# BUILD_DIR needs bin/tamblet, bin/bench_first_frame and bin/bench_fill_history (Release).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$here/../.."
build="$(cd "${1:?usage: run.sh BUILD_DIR [ROUNDS]}" && pwd)"
rounds="${2:-10}"
probe="$build/bin/bench_first_frame"
for needed in "$probe" "$build/bin/tamblet" "$build/bin/bench_fill_history"; do
  [ -x "$needed" ] || { echo "run.sh: $needed is missing" >&2; exit 2; }
done

source "$root/scripts/bench-display"
bench_display_start "${BENCH_WM:-openbox}"
priority="$(bench_priority)"

bench_first_run "$build/bin/tamblet"

# One settings folder per history length, each a copy of the first run's.
names=(empty h10000 h100000)
declare -A counts=([empty]=0 [h10000]=10000 [h100000]=100000)
for name in "${names[@]}"; do
  cp -r "$XDG_CONFIG_HOME" "$BENCH_TMP/config-$name"
  XDG_CONFIG_HOME="$BENCH_TMP/config-$name" "$build/bin/bench_fill_history" "${counts[$name]}"
done

measure() {
  # The probe ends the start with SIGTERM; the settings are written back as they were loaded.
  echo "$1 $(XDG_CONFIG_HOME="$BENCH_TMP/config-$1" $priority "$probe" --settle 300 -- \
    "$build/bin/tamblet" || true)"
}
for name in "${names[@]}"; do measure "$name" >/dev/null; done

raw="${BENCH_RAW:-$BENCH_TMP/raw}"
: >"$raw"
for round in $(seq 0 $((rounds - 1))); do
  for i in 0 1 2; do
    measure "${names[$(((i + round) % 3))]}" >>"$raw"
  done
done

echo "tamblet start-up with a long history, $rounds rounds, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
"$root/scripts/bench-summary" empty frame_ms created_ms mapped_ms hwm_kb <"$raw"
