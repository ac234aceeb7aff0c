#!/usr/bin/env bash
# The demonstration program against the same main window made with Qt alone.
#
# Measures, side by side in one run, lumodemo and lumo-bare-qt-statusbar (the same main
# window made the best plain Qt way: a maximised QMainWindow with the demo's menu bar, its
# controls in a scroll area with the demo's glyphs, and a QStatusBar of seven QLabels whose
# lock indicators are read from the X server and follow its keyboard events, with a 1 s
# clock, from bench/reference/BareQtStatusBar.cpp), each on an Xvfb server of its own with
# openbox managing its windows, so that both open maximised, and on a D-Bus session bus of
# its own:
#
#   start-up to first paint  from starting the program to its window's pixels reaching
#                            the screen, seen from outside by lumo-first-paint, which
#                            starts the program and polls the window with XGetImage;
#                            the median of STARTS (7) starts of each, taken in turn,
#                            after one start of each that is not counted;
#                            goal: at most 1.25 times the bare window's.
#   peak memory              VmHWM from /proc/PID/status after the idle span below;
#                            goal: at most 1.15 times.
#   idle CPU                 run time of the program and its X server over IDLE_SECONDS
#                            (20) of the two running at the same time, idle, counted as
#                            in idle-cpu.sh (cpu-time.sh: perf stat where it works);
#                            goal: at most 1.10 times.
#
# It prints each figure and the three ratios, lumodemo's over the bare window's. The
# figures move with the machine's load; run it more than once on a busy machine.
#
# How to run it, from the repository's top folder, on an optimised build:
#   cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
#   cmake --build build --target lumo_demo lumo-bare-qt-statusbar lumo-first-paint -j
#   bench/demo-startup.sh build         # or: STARTS=15 IDLE_SECONDS=60 bench/demo-startup.sh build
#
# It needs Xvfb, openbox, xset and dbus-daemon (scripts/install-deps.sh installs them) and takes
# about IDLE_SECONDS plus a few seconds per start. It is not part of the test suite.
set -euo pipefail

build=${1:-build}
starts=${STARTS:-7}
seconds=${IDLE_SECONDS:-20}
# Time after both windows are painted before the idle span, so that start-up is not
# counted.
settle=${SETTLE_SECONDS:-2}

find_program() {
  find "$build" -type f -name "$1" -perm -u+x | head -n 1
}
demo=$(find_program lumodemo)
bare=$(find_program lumo-bare-qt-statusbar)
first_paint=$(find_program lumo-first-paint)
if [[ -z "$demo" || -z "$bare" || -z "$first_paint" ]]; then
  echo "demo-startup: build lumo_demo, lumo-bare-qt-statusbar and lumo-first-paint in $build" \
    "first (see the top of $0)" >&2
  exit 1
fi
for tool in Xvfb openbox xset; do
  if ! command -v "$tool" >/dev/null; then
    echo "demo-startup: $tool is missing; scripts/install-deps.sh installs it" >&2
    exit 1
  fi
done

# Qt wants a runtime folder of the user's own; one for this run keeps its warning out.
runtime=$(mktemp -d)
chmod 700 "$runtime"

# Every process started here, stopped at the end: servers and window managers by pid,
# the measured programs by process group (lumo-first-paint starts each in its own).
pids=()
groups=()
cleanup() {
  for group in "${groups[@]}"; do kill -- "-$group" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$runtime"
}
trap cleanup EXIT

# Starts an Xvfb on a display it picks as free, with openbox on it; sets display and server.
source "$(dirname "$0")/xvfb.sh"

# An Xvfb server with openbox on it, so that windows are maximised for real.
start_desktop() {
  start_xvfb
  DISPLAY=$display openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml >/dev/null 2>&1 &
  pids+=("$!")
  if ! DISPLAY=$display "$first_paint" --timeout 20 --window-manager; then
    echo "demo-startup: openbox did not start on $display" >&2
    exit 1
  fi
}

# measure_span: run time and wake-ups of processes over a span (cpu-time.sh).
source "$(dirname "$0")/cpu-time.sh"

peak_kb() {
  awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"
}

# Starts a program on a display and prints its milliseconds to the first paint; with
# keep, also its pid, and it stays running.
first_paint_on() {
  local on=$1 program=$2 keep=${3:-}
  local bus=$demo_bus
  [[ $program == "$bare" ]] && bus=$bare_bus
  DISPLAY=$on XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=$bus \
    "$first_paint" --timeout 60 ${keep:+--keep} "$program"
}

median() {
  tr ' ' '\n' | sort -g | awk '{ v[NR] = $1 } END {
    if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

start_desktop
demo_display=$display demo_server=$server
start_desktop
bare_display=$display bare_server=$server
# A D-Bus session bus of the benchmark's own for each of the two programs.
start_bus
demo_bus=$bus
start_bus
bare_bus=$bus

echo "demo-startup: lumodemo on $demo_display, the bare Qt window on $bare_display"
echo "  ($(nproc) processors, load average $(cut -d' ' -f1-3 /proc/loadavg))"

# Start-up: one start of each to warm the caches, then the two in turn.
first_paint_on "$demo_display" "$demo" >/dev/null
first_paint_on "$bare_display" "$bare" >/dev/null
demo_ms=() bare_ms=()
for ((i = 0; i < starts; i++)); do
  read -r ms _ < <(first_paint_on "$demo_display" "$demo")
  demo_ms+=("$ms")
  read -r ms _ < <(first_paint_on "$bare_display" "$bare")
  bare_ms+=("$ms")
done
demo_start=$(echo "${demo_ms[*]}" | median)
bare_start=$(echo "${bare_ms[*]}" | median)

# Peak memory and idle CPU: both running at once, idle.
read -r _ demo_pid < <(first_paint_on "$demo_display" "$demo" keep)
groups+=("$demo_pid")
read -r _ bare_pid < <(first_paint_on "$bare_display" "$bare" keep)
groups+=("$bare_pid")
sleep "$settle"
programs=("$demo_pid" "$demo_server" "$bare_pid" "$bare_server")
ns=()
while read -r run _; do ns+=("$run"); done < <(measure_span "$seconds" "${programs[@]}")
demo_kb=$(peak_kb "$demo_pid")
bare_kb=$(peak_kb "$bare_pid")

awk -v starts="$starts" -v dm="${demo_ms[*]}" -v bm="${bare_ms[*]}" \
  -v ds="$demo_start" -v bs="$bare_start" -v dk="$demo_kb" -v bk="$bare_kb" \
  -v s="$seconds" -v n="${ns[*]}" 'BEGIN {
  split(n, rt, " ")
  printf "start-up to first paint, median of %d starts, milliseconds:\n", starts
  printf "  lumodemo       %7.1f   (each: %s)\n", ds, dm
  printf "  bare Qt window %7.1f   (each: %s)\n", bs, bm
  printf "peak memory (VmHWM), MiB:\n"
  printf "  lumodemo       %7.1f\n", dk / 1024
  printf "  bare Qt window %7.1f\n", bk / 1024
  printf "CPU time over %d s idle, milliseconds (program + X server = total):\n", s
  printf "  lumodemo       %7.1f + %7.1f = %7.1f\n", rt[1] / 1e6, rt[2] / 1e6, (rt[1] + rt[2]) / 1e6
  printf "  bare Qt window %7.1f + %7.1f = %7.1f\n", rt[3] / 1e6, rt[4] / 1e6, (rt[3] + rt[4]) / 1e6
  printf "ratios, lumodemo / bare Qt window:\n"
  printf "  start-up to first paint %6.3f (goal: at most 1.25)\n", ds / bs
  printf "  peak memory             %6.3f (goal: at most 1.15)\n", dk / bk
  if (rt[3] + rt[4] > 0)
    printf "  idle CPU                %6.3f (goal: at most 1.10)\n", (rt[1] + rt[2]) / (rt[3] + rt[4])
  else
    print "  idle CPU                undefined (no run time counted)"
}'
