#!/usr/bin/env bash
# Idle cost of the bar in a Qt program's own main window, on a real X server.
#
# Runs examples/qt-mainwindow (lumo-qt-mainwindow: a QMainWindow with a text editor, a
# menu and Lumo::QtStatusBar) and beside it the same window made the plain Qt way, whose
# QStatusBar of labels polls the lock keys from the X server every 10 ms and writes a clock
# label every second (lumo-bare-qt-mainwindow, from backends/qt/reference/
# BareQtMainWindow.cpp). Each runs idle on an Xvfb server of its own, at the same time for
# the same span; the script prints the CPU time that each program and its X server used
# over that span, and the ratio of the two sums. The goal is a ratio of at most 1.0: the
# bar costs no more than the plain Qt status bar doing the same job.
#
# CPU time is user plus system time from /proc/PID/stat, and, for the ratio, the
# scheduler's run time in nanoseconds where the kernel keeps it (bench/cpu-time.sh).
#
# How to run it, from the repository's top folder, on an optimised build:
#   cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
#   cmake --build build --target lumo-qt-mainwindow lumo-bare-qt-mainwindow -j
#   bench/qt-mainwindow-idle.sh build      # or: IDLE_SECONDS=60 bench/qt-mainwindow-idle.sh build
#
# It takes about IDLE_SECONDS (20) plus a few seconds of start-up, and needs Xvfb and
# xdotool (scripts/install-deps.sh installs them). It is not part of the test suite.
set -euo pipefail

build=${1:-build}
seconds=${IDLE_SECONDS:-20}
# Time after the window appears before measuring, so that start-up is not counted.
settle=${SETTLE_SECONDS:-2}

lumo=$(find "$build" -type f -name lumo-qt-mainwindow -perm -u+x | head -n 1)
bare=$(find "$build" -type f -name lumo-bare-qt-mainwindow -perm -u+x | head -n 1)
if [[ -z "$lumo" || -z "$bare" ]]; then
  echo "qt-mainwindow-idle: build lumo-qt-mainwindow and lumo-bare-qt-mainwindow in $build first" \
    "(see the top of $0)" >&2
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
lumo_display=$display lumo_server=$server
start_xvfb
bare_display=$display bare_server=$server

DISPLAY=$lumo_display QT_QPA_PLATFORM=xcb "$lumo" >/dev/null 2>&1 &
lumo_pid=$!
pids+=("$lumo_pid")
DISPLAY=$bare_display QT_QPA_PLATFORM=xcb "$bare" >/dev/null 2>&1 &
bare_pid=$!
pids+=("$bare_pid")

for pair in "$lumo_display:$lumo_pid" "$bare_display:$bare_pid"; do
  if ! DISPLAY=${pair%:*} timeout 20 xdotool search --sync --onlyvisible --pid "${pair##*:}" \
    >/dev/null; then
    echo "qt-mainwindow-idle: no window of process ${pair##*:} appeared on ${pair%:*}" >&2
    exit 1
  fi
done
sleep "$settle"

hz=$(getconf CLK_TCK)
programs=("$lumo_pid" "$lumo_server" "$bare_pid" "$bare_server")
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
  printf "    lumo-qt-mainwindow      %7.2f + %7.2f = %7.2f\n", tk[1] / hz, tk[2] / hz, (tk[1] + tk[2]) / hz
  printf "    lumo-bare-qt-mainwindow %7.2f + %7.2f = %7.2f\n", tk[3] / hz, tk[4] / hz, (tk[3] + tk[4]) / hz
  if (rt[3] + rt[4] > 0) {
    printf "  from the scheduler, milliseconds:\n"
    printf "    lumo-qt-mainwindow      %7.1f + %7.1f = %7.1f\n", rt[1] / 1e6, rt[2] / 1e6, (rt[1] + rt[2]) / 1e6
    printf "    lumo-bare-qt-mainwindow %7.1f + %7.1f = %7.1f\n", rt[3] / 1e6, rt[4] / 1e6, (rt[3] + rt[4]) / 1e6
    printf "ratio: %.3f (goal: at most 1.0)\n", (rt[1] + rt[2]) / (rt[3] + rt[4])
  } else if (tk[3] + tk[4] > 0) {
    printf "ratio: %.3f (goal: at most 1.0; from clock ticks, coarse)\n", (tk[1] + tk[2]) / (tk[3] + tk[4])
  } else {
    print "ratio: undefined (the plain Qt window used no measurable CPU time)"
  }
}'
