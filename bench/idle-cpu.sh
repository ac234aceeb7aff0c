#!/usr/bin/env bash
# Idle cost of the demo on a real X server: CPU time and wake-ups.
#
# Runs the demo (lumodemo), idle, and beside it the best plain Qt program doing the same
# job: a QMainWindow whose status bar of labels follows the lock keys from the X keyboard
# extension's events and writes its clock once a second (lumo-bare-qt-mainwindow, from
# bench/reference/BareQtMainWindow.cpp), each on an Xvfb server of its own, at the same
# time, for SAMPLES (5) spans of IDLE_SECONDS (20) one after the other. It prints the CPU
# time of each program and its X server and the program's wake-ups a second, best of the
# samples with the spread, and the ratios; the goal is at most 1.2 in both.
#
# How to run it, from the repository's top folder, on an optimised build:
#   cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
#   cmake --build build --target lumodemo lumo-bare-qt-mainwindow -j
#   bench/idle-cpu.sh build            # or: IDLE_SECONDS=10 SAMPLES=3 bench/idle-cpu.sh build
#
# It needs Xvfb and xdotool (scripts/install-deps.sh installs them). It is not part of the
# test suite.
set -euo pipefail

build=${1:-build}

demo=$(find "$build" -type f -name lumodemo -perm -u+x | head -n 1)
bare=$(find "$build" -type f -name lumo-bare-qt-mainwindow -perm -u+x | head -n 1)
if [[ -z "$demo" || -z "$bare" ]]; then
  echo "idle-cpu: build lumodemo and lumo-bare-qt-mainwindow in $build first (see the top of $0)" >&2
  exit 1
fi

# idle_pair: both programs idle side by side, their CPU time and the ratio.
source "$(dirname "$0")/idle-pair.sh"

idle_pair idle-cpu 1.2 "$demo" "lumodemo" "$bare" "plain Qt, XKB events + 1 s clock"
