#!/usr/bin/env bash
# The saver host's figures on a private X server (openbox running):
#  - start to heading: milliseconds from starting "ScreenSaver --run" to the first frame on the
#    screen, which is Nocturo's heading, white on the black screen (bench_first_frame);
#  - idle CPU: the processor time the host uses, in per cent of one core, while Nocturo shows
#    output that has finished (its first start: "fortune", once), over SECONDS after it settled.
#
#   bench/saver/run.sh BUILD_DIR [ROUNDS] [SECONDS]   (10 rounds, 60 s by default)
#
# The build folder needs bin/system/ScreenSaver, bin/add-ons/Screen Savers/Nocturo and
# bin/bench_first_frame (a Release build).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$here/../.."
build="$(cd "${1:?usage: run.sh BUILD_DIR [ROUNDS] [SECONDS]}" && pwd)"
rounds="${2:-10}"
seconds="${3:-60}"
host="$build/bin/system/ScreenSaver"
probe="$build/bin/bench_first_frame"
for needed in "$host" "$probe" "$build/bin/add-ons/Screen Savers/Nocturo"; do
  [ -e "$needed" ] || { echo "run.sh: $needed is missing" >&2; exit 2; }
done

source "$root/scripts/bench-display"
bench_display_start openbox
priority="$(bench_priority)"
export KIT_BACKEND=x11

# Debian puts fortune in /usr/games, which a user's PATH holds.
export PATH="$PATH:/usr/games"

# A first start fills the font caches; it is not counted.
$priority "$probe" --settle 300 -- "$host" --run >/dev/null || true
echo "start to heading (ms: created mapped frame peak_kb rss_kb)"
for round in $(seq "$rounds"); do
  echo "  $($priority "$probe" --settle 300 -- "$host" --run || true)"
done

ticks_of() { awk '{print $14 + $15}' "/proc/$1/stat"; }
"$host" --run >"$BENCH_TMP/idle.log" 2>&1 &
saver=$!
sleep 3
hz=$(getconf CLK_TCK)
before=$(ticks_of "$saver")
sleep "$seconds"
after=$(ticks_of "$saver")
kill "$saver"
wait "$saver" 2>/dev/null || true
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
  'BEGIN { printf "idle CPU over %d s: %.2f %% of one core (%d ticks)\n", s, 100 * t / hz / s, t }'
