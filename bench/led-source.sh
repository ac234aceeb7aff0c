#!/usr/bin/env bash
# The keyboard LED key source in a folder of many LEDs: how long the GUI stands still.
#
# Makes a folder laid out as /sys/class/leds with ENTRIES (4 10000 50000: the first shows
# what the rest of the bar costs the loop) LEDs, a quarter each
# Caps, Num and Scroll Lock and a quarter of another kind, and runs in it, side by side at
# the same time, offscreen, a form with the library's status bar whose key source reads
# those LEDs (lumo-led-source) and the best plain Qt reader of the same LEDs
# (lumo-bare-qt-leds, from bench/reference/BareQtLeds.cpp: a QFileSystemWatcher, readdir,
# the first four LEDs of each lock kept open and read each second). For SECONDS (5) a
# keyboard is plugged in or out of the folder every 200 ms, so that both look at the folder
# again five times a second. Both measure their loop with a 1 ms timer. Each size runs RUNS
# (5) times; the script prints the longest GUI gap and the CPU time of each, best of the
# runs with the spread (worst / best), and the ratios. The goal is a gap of at most 16 ms.
#
# How to run it, from the repository's top folder, on an optimised build:
#   cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
#   cmake --build build --target lumo-led-source lumo-bare-qt-leds -j
#   bench/led-source.sh build            # or: ENTRIES=2000 RUNS=3 bench/led-source.sh build
#
# It takes about a minute. It is not part of the test suite.
set -euo pipefail

build=${1:-build}
runs=${RUNS:-5}
seconds=${SECONDS_PER_RUN:-5}

source "$(dirname "$0")/offscreen.sh"
source "$(dirname "$0")/xvfb.sh"
find_pair lumo-led-source lumo-bare-qt-leds

bench_session "$work"
start_bus
ours_bus=$bus
start_bus
theirs_bus=$bus

echo "led-source: $(nproc) processors, load average $(cut -d' ' -f1-3 /proc/loadavg)"
for entries in ${ENTRIES:-4 10000 50000}; do
  leds=$work/leds-$entries
  rm -rf "$leds"
  mkdir -p "$leds"
  kinds=(capslock numlock scrolllock compose)
  for ((i = 0; i < entries; i++)); do
    mkdir "$leds/input$((i / 4))::${kinds[i % 4]}"
    echo 0 >"$leds/input$((i / 4))::${kinds[i % 4]}/brightness"
  done
  for ((run = 1; run <= runs; run++)); do
    DBUS_SESSION_BUS_ADDRESS=$ours_bus "$ours" "$leds" "$seconds" >"$work/ours" 2>/dev/null &
    ours_pid=$!
    DBUS_SESSION_BUS_ADDRESS=$theirs_bus "$theirs" "$leds" "$seconds" >"$work/theirs" 2>/dev/null &
    theirs_pid=$!
    # The keyboards come and go while both run.
    sleep 0.5
    for ((plug = 0; plug < seconds * 5; plug++)); do
      if ((plug % 2 == 0)); then
        mkdir "$leds/plugged::capslock" && echo 1 >"$leds/plugged::capslock/brightness"
      else
        rm -rf "$leds/plugged::capslock"
      fi
      sleep 0.2
    done
    rm -rf "$leds/plugged::capslock"
    wait "$ours_pid" "$theirs_pid"
    echo "$(<"$work/ours") $(<"$work/theirs")"
  done | awk -v n="$entries" -v s="$seconds" '
    { gap_a[NR] = $1; cpu_a[NR] = $2; gap_b[NR] = $3; cpu_b[NR] = $4 }
    function best(v,   i, m) { m = v[1]; for (i = 2; i <= NR; i++) if (v[i] < m) m = v[i]; return m }
    function worst(v,   i, m) { m = v[1]; for (i = 2; i <= NR; i++) if (v[i] > m) m = v[i]; return m }
    function spread(v) { return best(v) > 0 ? worst(v) / best(v) : 1 }
    END {
      printf "%d LEDs, best of %d runs of %d s (spread: worst / best):\n", n, NR, s
      printf "  %-30s gap %7.2f ms (spread %.2f), CPU %7.1f ms (spread %.2f)\n", "status bar, LED source",
        best(gap_a), spread(gap_a), best(cpu_a), spread(cpu_a)
      printf "  %-30s gap %7.2f ms (spread %.2f), CPU %7.1f ms (spread %.2f)\n", "plain Qt reader",
        best(gap_b), spread(gap_b), best(cpu_b), spread(cpu_b)
      printf "  longest gap %.2f ms (goal: at most 16); ratio to the plain reader: gap %.2f, CPU %.2f\n",
        best(gap_a), best(gap_a) / best(gap_b), best(cpu_a) / best(cpu_b)
    }'
done
