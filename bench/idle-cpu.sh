#!/usr/bin/env bash
# Idle cost of the status bar on a real X server.
#
# Runs lumo-example, idle, and beside it a bare Qt window whose 10 ms precise timer does
# nothing (lumo-bare-qt, from backends/qt/reference/BareQtWindow.cpp), each on an Xvfb
# server of its own, at the same time for the same span, and prints the CPU time that
# each program and its X server used over that span, and the ratio of the two sums. The
# goal is a ratio of at most 1.10: the key indicators' 10 ms tick costs no more than Qt's
# own timer of the same rate.
#
# CPU time is user plus system time from /proc/PID/stat. That counts in clock ticks of
# 10 ms, and an idle program uses only a few of them in 20 s, so the ratio is computed
# from the scheduler's run time in nanoseconds (/proc/PID/task/*/schedstat, summed over
# the threads) where the kernel has it; both figures are printed.
#
# How to run it, from the repository's top folder, on an optimised build:
#   cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
#   cmake --build build --target lumo-example lumo-bare-qt -j
#   bench/idle-cpu.sh build            # or: IDLE_SECONDS=60 bench/idle-cpu.sh build
#
# It takes about IDLE_SECONDS (20) plus a few seconds of start-up, and needs Xvfb and
# xdotool (scripts/install-deps.sh installs them). It is not part of the test suite.
set -euo pipefail

build=${1:-build}
seconds=${IDLE_SECONDS:-20}
# Time after the window appears before measuring, so that start-up is not counted.
settle=${SETTLE_SECONDS:-2}

example=$(find "$build" -type f -name lumo-example -perm -u+x | head -n 1)
bare=$(find "$build" -type f -name lumo-bare-qt -perm -u+x | head -n 1)
if [[ -z "$example" || -z "$bare" ]]; then
  echo "idle-cpu: build lumo-example and lumo-bare-qt in $build first (see the top of $0)" >&2
  exit 1
fi

pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

# start_xvfb: an Xvfb on the first free display from :90 upwards; sets display and server.
source "$(dirname "$0")/xvfb.sh"

# cpu_ticks and cpu_ns: the CPU time of a process, coarse and precise.
source "$(dirname "$0")/cpu-time.sh"

start_xvfb
example_display=$display example_server=$server
start_xvfb
bare_display=$display bare_server=$server

DISPLAY=$example_display QT_QPA_PLATFORM=xcb "$example" >/dev/null 2>&1 &
example_pid=$!
pids+=("$example_pid")
DISPLAY=$bare_display QT_QPA_PLATFORM=xcb "$bare" >/dev/null 2>&1 &
bare_pid=$!
pids+=("$bare_pid")

for pair in "$example_display:$example_pid" "$bare_display:$bare_pid"; do
  if ! DISPLAY=${pair%:*} timeout 20 xdotool search --sync --onlyvisible --pid "${pair##*:}" \
    >/dev/null; then
    echo "idle-cpu: no window of process ${pair##*:} appeared on ${pair%:*}" >&2
    exit 1
  fi
done
sleep "$settle"

hz=$(getconf CLK_TCK)
programs=("$example_pid" "$example_server" "$bare_pid" "$bare_server")
before_ticks=() before_ns=()
for pid in "${programs[@]}"; do
  before_ticks+=("$(cpu_ticks "$pid")") before_ns+=("$(cpu_ns "$pid")")
done
sleep "$seconds"
ticks=() ns=()
for i in "${!programs[@]}"; do
  ticks+=($(($(cpu_ticks "${programs[i]}") - before_ticks[i])))
  ns+=($(($(cpu_ns "${programs[i]}") - before_ns[i])))
done

awk -v hz="$hz" -v s="$seconds" -v t="${ticks[*]}" -v n="${ns[*]}" 'BEGIN {
  split(t, tk, " ")
  split(n, rt, " ")
  printf "CPU time over %d s idle (program + X server = total)\n", s
  printf "  from /proc/PID/stat, seconds:\n"
  printf "    lumo-example   %7.2f + %7.2f = %7.2f\n", tk[1] / hz, tk[2] / hz, (tk[1] + tk[2]) / hz
  printf "    bare Qt window %7.2f + %7.2f = %7.2f\n", tk[3] / hz, tk[4] / hz, (tk[3] + tk[4]) / hz
  precise = rt[3] + rt[4] > 0
  if (precise) {
    printf "  from the scheduler, milliseconds:\n"
    printf "    lumo-example   %7.1f + %7.1f = %7.1f\n", rt[1] / 1e6, rt[2] / 1e6, (rt[1] + rt[2]) / 1e6
    printf "    bare Qt window %7.1f + %7.1f = %7.1f\n", rt[3] / 1e6, rt[4] / 1e6, (rt[3] + rt[4]) / 1e6
    printf "ratio: %.3f (goal: at most 1.10)\n", (rt[1] + rt[2]) / (rt[3] + rt[4])
  } else if (tk[3] + tk[4] > 0) {
    printf "ratio: %.3f (goal: at most 1.10; from clock ticks, coarse)\n", (tk[1] + tk[2]) / (tk[3] + tk[4])
  } else {
    print "ratio: undefined (the bare window used no measurable CPU time)"
  }
}'
