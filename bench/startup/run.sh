#!/usr/bin/env bash
# Start-up to the first frame on the X server and peak resident size, kit programs side by side
# with gmrun and dmenu in the same private X server, in alternating order.
#
#   bench/startup/run.sh BUILD_DIR [ROUNDS]      (ROUNDS defaults to 10)
#   BENCH_WM=none   runs without a window manager (default: openbox)
#   BENCH_RAW=FILE  keeps every measured line
#
# The build folder needs bin/kitdemo and bin/bench_first_frame (a Release build); bin/tamblet is
# measured too when it is there, with its settings written by a first run so that no alert shows,
# and bin/bench_text_floor (bench/startup/text_floor.cpp), the floor of the text stack.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$here/../.."
build="$(cd "${1:?usage: run.sh BUILD_DIR [ROUNDS]}" && pwd)"
rounds="${2:-10}"
probe="$build/bin/bench_first_frame"
[ -x "$probe" ] || { echo "run.sh: $probe is missing; build the bench_first_frame target" >&2; exit 2; }
[ -x "$build/bin/kitdemo" ] || { echo "run.sh: $build/bin/kitdemo is missing" >&2; exit 2; }

source "$root/scripts/bench-display"
bench_display_start "${BENCH_WM:-openbox}"
priority="$(bench_priority)"
printf '\n' >"$BENCH_TMP/one-empty-line"

names=(kitdemo gmrun dmenu)
declare -A commands=(
  [kitdemo]="$build/bin/kitdemo"
  [gmrun]="gmrun"
  [dmenu]="--input $BENCH_TMP/one-empty-line -- dmenu"
)
if [ -x "$build/bin/tamblet" ]; then
  names+=(tamblet)
  commands[tamblet]="$build/bin/tamblet"
fi
if [ -x "$build/bin/bench_text_floor" ]; then
  names+=(floor)
  commands[floor]="$build/bin/bench_text_floor"
fi

measure() {
  local name="$1" command="${commands[$1]}"
  [[ "$command" == --input* ]] || command="-- $command"
  # shellcheck disable=SC2086 # the command is a list of words
  echo "$name $($priority "$probe" --settle 300 $command || true)"
}

# A first round fills the font caches and writes the programs' first settings; it is not counted.
for name in "${names[@]}"; do measure "$name" >/dev/null; done
if [ -n "${commands[tamblet]:-}" ]; then
  bench_first_run "${commands[tamblet]}"
fi

raw="${BENCH_RAW:-$BENCH_TMP/raw}"
: >"$raw"
for round in $(seq 0 $((rounds - 1))); do
  for i in $(seq 0 $((${#names[@]} - 1))); do
    measure "${names[$(((i + round) % ${#names[@]}))]}" >>"$raw"
  done
done

echo "start-up, $rounds rounds, window manager: ${BENCH_WM:-openbox}, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
"$root/scripts/bench-summary" gmrun frame_ms created_ms mapped_ms hwm_kb <"$raw"
if [ -n "${commands[floor]:-}" ]; then
  echo "against the text stack's floor:"
  "$root/scripts/bench-summary" floor frame_ms <"$raw"
fi
