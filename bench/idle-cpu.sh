#!/usr/bin/env bash
# Idle cost of the demo on a real X server: CPU time and wake-ups.
#
# Runs the demo (lumodemo), idle, and beside it the best plain Qt program with the demo's
# own content: its main window made the plain Qt way, maximised, with the demo's menus,
# radio groups, buttons and glyphs, and a QStatusBar of seven labels whose indicators follow
# the lock keys from the X keyboard extension's events and whose clock, in the demo's
# formats, is written once a second (lumo-bare-qt-statusbar, from
# bench/reference/BareQtStatusBar.cpp, which bench/demo-startup.sh starts too), each on an
# Xvfb server of its own, at the same time, for SAMPLES (5) spans of IDLE_SECONDS (20) one
# after the other. It prints the CPU time of each program and its X server and the
# program's wake-ups a second, best of the samples with the spread, and the ratios; the
# goal is at most 1.2 in both.
#
# How to run it, from the repository's top folder, on an optimised build:
#   cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
#   cmake --build build --target lumodemo lumo-bare-qt-statusbar -j
#   bench/idle-cpu.sh build            # or: IDLE_SECONDS=10 SAMPLES=3 bench/idle-cpu.sh build
#
# It needs Xvfb and xdotool (scripts/install-deps.sh installs them). It is not part of the
# test suite.
set -euo pipefail

build=${1:-build}

demo=$(find "$build" -type f -name lumodemo -perm -u+x | head -n 1)
bare=$(find "$build" -type f -name lumo-bare-qt-statusbar -perm -u+x | head -n 1)
if [[ -z "$demo" || -z "$bare" ]]; then
  echo "idle-cpu: build lumodemo and lumo-bare-qt-statusbar in $build first (see the top of $0)" >&2
  exit 1
fi

# idle_pair: both programs idle side by side, their CPU time and the ratio.
source "$(dirname "$0")/idle-pair.sh"

idle_pair idle-cpu 1.2 "$demo" "lumodemo" "$bare" "plain Qt demo window"
