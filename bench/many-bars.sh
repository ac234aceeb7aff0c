#!/usr/bin/env bash
# Idle cost of many status bars on one form, on a real X server: CPU time and wake-ups.
#
# Runs BARS (1000) of the library's bars on one form on the Qt widgetset (lumo-bar-memory qt
# N idle) beside as many plain Qt status bars in one window that follow the lock keys from
# the X keyboard extension's events and share one 1 s clock timer, the best plain Qt way
# (lumo-bare-qt-statusbars N events grouped idle, from bench/reference/BareQtStatusBars.cpp),
# then the same bars beside plain Qt bars that each run a 10 ms key timer and a 1 s clock of
# their own (the weaker reference, as a bar that keeps itself current alone would do it),
# then ten times as many bars beside the best reference. The plain Qt bars stand in plain
# container widgets of 32, as a Qt programmer holds that many: as children of one window,
# each repaint of a label would make Qt walk every bar above its own (its subtraction of
# opaque siblings), which costs the square of their number. That flat layout is run last,
# at ten times BARS and labelled as such, to show what it costs; it is not the same work
# done well. Each pair runs idle side by side, each program on an Xvfb server of its own,
# for SAMPLES (5) spans of IDLE_SECONDS (20) (idle-pair.sh). It prints CPU time and
# wake-ups a second, best of the samples with the spread, the ratios (goal: at most 1.2
# against the best reference) and how the library's bars grow from BARS to ten times as
# many (linear: 10).
#
# How to run it, from the repository's top folder, on an optimised build:
#   cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
#   cmake --build build --target lumo-bar-memory lumo-bare-qt-statusbars -j
#   bench/many-bars.sh build            # or: IDLE_SECONDS=5 BARS=100 bench/many-bars.sh build
#
# It needs Xvfb, xdotool and dbus-daemon (scripts/install-deps.sh installs them). It takes
# about eight minutes. It is not part of the test suite.
set -euo pipefail

build=${1:-build}
bars=${BARS:-1000}

ours=$(find "$build" -type f -name lumo-bar-memory -perm -u+x | head -n 1)
bare=$(find "$build" -type f -name lumo-bare-qt-statusbars -perm -u+x | head -n 1)
if [[ -z "$ours" || -z "$bare" ]]; then
  echo "many-bars: build lumo-bar-memory and lumo-bare-qt-statusbars in $build first (see the top of $0)" >&2
  exit 1
fi

source "$(dirname "$0")/idle-pair.sh"
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

echo "many-bars: $(nproc) processors, load average $(cut -d' ' -f1-3 /proc/loadavg)"
# run LABEL COUNT REFERENCE_MODE REFERENCE_LAYOUT: one pair, its report also kept in
# $results/LABEL.
run() {
  local label=$1 count=$2 mode=$3 layout=$4
  echo "== $count bars against $count plain Qt bars on $mode, $layout"
  program_args=(qt "$count" idle)
  reference_args=("$count" "$mode" "$layout" idle)
  # In a subshell, so that idle_pair ends the pair's programs and servers when it is done.
  (idle_pair many-bars 1.2 "$ours" "lumo, $count bars" "$bare" "plain Qt, $mode, $layout") | tee "$results/$label"
}
run small "$bars" events grouped
run weak "$bars" timers grouped
run large $((10 * bars)) events grouped
echo "The plain Qt bars flat, every bar a child of the window: Qt's repaints cost the square"
echo "of their number, a layout a Qt programmer avoids; not the same work done well."
run quadratic $((10 * bars)) events flat

# The library's bars' CPU time, best of the samples, at BARS and ten times as many.
cpu() { awk '/^CPU time over/ { getline; print $(NF - 3) }' "$results/$1"; }
awk -v a="$(cpu small)" -v b="$(cpu large)" -v n="$bars" 'BEGIN {
  printf "growth of the library'"'"'s bars from %d to %d: %.1f ms to %.1f ms idle CPU, %.2f times (linear: 10)\n",
    n, 10 * n, a, b, b / a }'
