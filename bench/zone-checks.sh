#!/usr/bin/env bash
# How often many bars idle look at the time zone, on a real X server: BARS (1000) of the
# library's bars on one form (lumo-bar-memory qt N idle) beside as many plain Qt status bars
# with one 1 s clock (lumo-bare-qt-statusbars N events idle), each traced with strace for
# TRACE_SECONDS (10) once its window shows. It counts each program's file-system calls on the
# zone file (/etc/localtime: stat, newfstatat, statx, open) and its clock ticks over the span
# (the bars' default time shows seconds: a tick a second), and prints the checks a tick. The
# goal is at most one for the program, whatever the number of bars.
#
# How to run it, from the repository's top folder, on an optimised build:
#   cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
#   cmake --build build --target lumo-bar-memory lumo-bare-qt-statusbars -j
#   bench/zone-checks.sh build          # or: BARS=10000 TRACE_SECONDS=20 bench/zone-checks.sh build
#
# It needs Xvfb, xdotool and strace (scripts/install-deps.sh installs them), and leave to
# trace the programs it starts. It is not part of the test suite.
set -euo pipefail

build=${1:-build}
bars=${BARS:-1000}
seconds=${TRACE_SECONDS:-10}

ours=$(find "$build" -type f -name lumo-bar-memory -perm -u+x | head -n 1)
bare=$(find "$build" -type f -name lumo-bare-qt-statusbars -perm -u+x | head -n 1)
if [[ -z "$ours" || -z "$bare" ]]; then
  echo "zone-checks: build lumo-bar-memory and lumo-bare-qt-statusbars in $build first (see the top of $0)" >&2
  exit 1
fi

source "$(dirname "$0")/xvfb.sh"
traces=$(mktemp -d)
bench_session "$traces"

# trace LABEL PROGRAM ARGS...: the program on a server of its own, traced once its window
# shows; prints its checks of the zone a tick.
trace() {
  local label=$1
  shift
  start_xvfb
  start_bus
  DISPLAY=$display QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=$bus "$@" >/dev/null 2>&1 &
  local pid=$!
  pids+=("$pid")
  if ! DISPLAY=$display timeout "${START_SECONDS:-120}" xdotool search --sync --onlyvisible --pid "$pid" \
    >/dev/null; then
    echo "zone-checks: no window of $label appeared" >&2
    exit 1
  fi
  sleep 2
  local out="$traces/$label"
  strace -f -qq -p "$pid" -e trace=stat,lstat,newfstatat,statx,open,openat,access -o "$out" &
  local tracer=$!
  sleep "$seconds"
  kill -INT "$tracer" 2>/dev/null || true
  wait "$tracer" 2>/dev/null || true
  local checks
  checks=$(grep -c '"/etc/localtime"' "$out" || true)
  awk -v l="$label" -v c="$checks" -v s="$seconds" 'BEGIN {
    printf "  %-34s %6d checks of /etc/localtime in %d s, %.2f a clock tick (a tick a second)\n", l, c, s, c / s }'
}

echo "zone-checks: $bars bars, $seconds s traced each"
trace "lumo, $bars bars" "$ours" qt "$bars" idle
trace "plain Qt, $bars bars" "$bare" "$bars" events idle
echo "goal: at most 1 a tick for the library's bars"
