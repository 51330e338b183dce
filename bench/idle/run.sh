#!/usr/bin/env bash
# What idle windows cost: CPU share and wake-ups of tamblet's windows left alone, side by side with
# gmrun and xterm in the same private X server, each measured over the same span.
#
#   bench/idle/run.sh BUILD_DIR [SECONDS]     (SECONDS defaults to 60; each case runs that long)
#   BENCH_STRACE=1   also counts tamblet's system calls per case with strace -c -f (slows it)
#
# Cases: one window focused; one window while another program (xterm) is active; twenty windows
# of one tamblet while xterm is active; gmrun focused and unfocused; xterm focused. CPU is the
# process's utime + stime over the span (/proc/PID/stat), wake-ups the voluntary and involuntary
# context switches of all its threads (/proc/PID/task/*/status).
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

ticks="$(getconf CLK_TCK)"
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/ { n += $2 } END { print n + 0 }'
}

# Context switches of each thread, one "NAME COUNT" line each.
thread_switches() {
  local task
  for task in /proc/"$1"/task/*; do
    awk -v n="$(cat "$task/comm" 2>/dev/null)" '/ctxt_switches/ { c += $2 } END { print n "\t" c + 0 }' \
      "$task/status" 2>/dev/null || true
  done
}

# Prints: NAME cpu_percent wakeups_per_second, then the threads that woke more than once a second.
sample() {
  local name="$1" pid="$2" cpu0 sw0 cpu1 sw1 tracer=""
  thread_switches "$pid" >"$BENCH_TMP/threads-before"
  if [ "${BENCH_STRACE:-0}" = 1 ] && [ "$name" != "${name#tamblet}" ]; then
    strace -c -f -p "$pid" -o "$BENCH_TMP/strace-$name" &
    tracer=$!
    sleep 0.5
  fi
  cpu0="$(cpu_ticks "$pid")"
  sw0="$(switches "$pid")"
  sleep "$span"
  cpu1="$(cpu_ticks "$pid")"
  sw1="$(switches "$pid")"
  thread_switches "$pid" >"$BENCH_TMP/threads-after"
  if [ -n "$tracer" ]; then
    kill -INT "$tracer"
    wait "$tracer" || true
  fi
  awk -v n="$name" -v c=$((cpu1 - cpu0)) -v s=$((sw1 - sw0)) -v t="$ticks" -v d="$span" \
    'BEGIN { printf "%-28s %6.3f %% of a core  %8.1f wake-ups/s\n", n, 100 * c / t / d, s / d }'
  paste "$BENCH_TMP/threads-before" "$BENCH_TMP/threads-after" | awk -F'\t' -v d="$span" \
    '{ r = ($4 - $2) / d; if (r > 1) w[$1] += r } END { for (n in w) printf "    %-16s %7.1f/s\n", n, w[n] }'
  if [ -n "$tracer" ]; then
    sed -n '1,/^------/d; /^------/q; p' "$BENCH_TMP/strace-$name" | sort -k4 -n -r | head -n 6 \
      | awk '{ printf "    %-16s %7.1f calls/s\n", $NF, $4 / '"$span"' }'
  fi
}

activate() { xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true; sleep 1; }

xterm -title idle-xterm -e sleep 100000 &
xterm_pid=$!
xterm_window="$(bench_find_window '^idle-xterm$')"

echo "idle cost, $span s a case, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"

"$tamblet" >"$BENCH_TMP/tamblet.log" 2>&1 &
tamblet_pid=$!
shell_window="$(bench_find_window '^Tamblet  \[1\]')"
activate "$shell_window"
sample "tamblet, focused" "$tamblet_pid"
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
kill "$xterm_pid"
wait "$xterm_pid" || true
