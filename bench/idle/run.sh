#!/usr/bin/env bash
# What idle windows cost: CPU share and wake-ups of tamblet's windows left alone, side by side with
# gmrun and xterm in the same private X server, each measured over the same span.
#
#   bench/idle/run.sh BUILD_DIR [SECONDS]     (SECONDS defaults to 60; each case runs that long)
#   BENCH_STRACE=1   also counts tamblet's system calls per case with strace -c -f (slows it)
#
# Cases: one window focused; the same with the pointer resting on it; one window while another
# program (xterm) is active; twenty windows of one tamblet while xterm is active; gmrun focused
# and unfocused; xterm focused; bench_step_floor (a thread that puts a few pixels every 10 ms),
# alone and handing each step to a second thread. Unless said otherwise the pointer rests on the
# xterm. CPU is the run time of all the process's threads over the span
# (/proc/PID/task/*/schedstat, in nanoseconds), wake-ups their voluntary and involuntary context
# switches (/proc/PID/task/*/status); both are also printed per thread name.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$here/../.."
build="$(cd "${1:?usage: run.sh BUILD_DIR [SECONDS]}" && pwd)"
span="${2:-60}"
tamblet="$build/bin/tamblet"
[ -x "$tamblet" ] || { echo "run.sh: $tamblet is missing" >&2; exit 2; }
for tool in gmrun xterm xdotool; do
  command -v "$tool" >/dev/null || { echo "run.sh: $tool is not installed" >&2; exit 2; }
done

source "$root/scripts/bench-display"
bench_display_start openbox

bench_first_run "$tamblet"

# Each thread of the process, one "TID NAME RUN_NS SWITCHES" line each.
thread_counts() {
  local task
  for task in /proc/"$1"/task/*; do
    awk -v t="${task##*/}" -v n="$(cat "$task/comm" 2>/dev/null | tr ' ' _)" \
      -v r="$(cut -d' ' -f1 "$task/schedstat" 2>/dev/null)" \
      '/ctxt_switches/ { c += $2 } END { print t, n, r + 0, c + 0 }' "$task/status" 2>/dev/null || true
  done
}

# Prints: NAME cpu_percent wakeups_per_second, then per thread name its milliseconds of run time
# per second and its wake-ups per second, for those that woke more than once a second.
sample() {
  local name="$1" pid="$2" tracer=""
  if [ "${BENCH_STRACE:-0}" = 1 ] && [ "$name" != "${name#tamblet}" ]; then
    strace -c -f -p "$pid" -o "$BENCH_TMP/strace-$name" &
    tracer=$!
    sleep 0.5
  fi
  thread_counts "$pid" >"$BENCH_TMP/threads-before"
  sleep "$span"
  thread_counts "$pid" >"$BENCH_TMP/threads-after"
  if [ -n "$tracer" ]; then
    kill -INT "$tracer"
    wait "$tracer" || true
  fi
  # Threads that ended during the span are left out; threads that began in it count from zero.
  awk -v n="$name" -v d="$span" '
    NR == FNR { run[$1] = $3; sw[$1] = $4; next }
    { r = $3 - run[$1]; s = $4 - sw[$1]; total_r += r; total_s += s; tr[$2] += r; ts[$2] += s }
    END {
      printf "%-32s %6.3f %% of a core  %8.1f wake-ups/s\n", n, total_r / d / 1e7, total_s / d
      for (t in ts) if (ts[t] / d > 1) printf "    %-16s %7.3f ms/s %7.1f/s\n", t, tr[t] / d / 1e6, ts[t] / d
    }' "$BENCH_TMP/threads-before" "$BENCH_TMP/threads-after"
  if [ -n "$tracer" ]; then
    sed -n '1,/^------/d; /^------/q; p' "$BENCH_TMP/strace-$name" | sort -k4 -n -r | head -n 6 \
      | awk '{ printf "    %-16s %7.1f calls/s\n", $NF, $4 / '"$span"' }'
  fi
}

activate() { xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true; sleep 1; }
# Puts the pointer in the middle of the window.
point_at() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
  sleep 1
}

xterm -title idle-xterm -e sleep 100000 &
xterm_pid=$!
xterm_window="$(bench_find_window '^idle-xterm$')"
point_at "$xterm_window"

echo "idle cost, $span s a case, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"

"$tamblet" >"$BENCH_TMP/tamblet.log" 2>&1 &
tamblet_pid=$!
shell_window="$(bench_find_window '^Tamblet  \[1\]')"
activate "$shell_window"
sample "tamblet, focused" "$tamblet_pid"
point_at "$shell_window"
sample "tamblet, focused, pointer on it" "$tamblet_pid"
point_at "$xterm_window"
activate "$xterm_window"
sample "tamblet, unfocused" "$tamblet_pid"
for number in $(seq 2 20); do
  "$tamblet" >>"$BENCH_TMP/tamblet.log" 2>&1
  bench_find_window "^Tamblet  \\[$number\\]" >/dev/null
done
activate "$xterm_window"
sample "tamblet, 20 windows, unfocused" "$tamblet_pid"
kill "$tamblet_pid"
wait "$tamblet_pid" || true

gmrun &
gmrun_pid=$!
sleep 1
gmrun_window="$(xdotool search --pid "$gmrun_pid" 2>/dev/null | tail -n 1)"
activate "$gmrun_window"
sample "gmrun, focused" "$gmrun_pid"
activate "$xterm_window"
sample "gmrun, unfocused" "$gmrun_pid"
kill "$gmrun_pid"
wait "$gmrun_pid" || true

activate "$xterm_window"
sample "xterm, focused" "$xterm_pid"

for mode in alone handoff; do
  "$build/bin/bench_step_floor" "$mode" &
  floor_pid=$!
  sleep 1
  sample "step floor, $mode" "$floor_pid"
  kill "$floor_pid"
  wait "$floor_pid" || true
done
kill "$xterm_pid"
wait "$xterm_pid" || true
