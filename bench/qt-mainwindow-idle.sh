#!/usr/bin/env bash
# Idle cost of the bar in a Qt program's own main window, on a real X server.
#
# Runs examples/qt-mainwindow (lumo-qt-mainwindow: a QMainWindow with a text editor, a
# menu and Lumo::QtStatusBar) and beside it the same window made the best plain Qt way:
# its QStatusBar of labels follows the lock keys from the X keyboard extension's events
# and writes a clock label every second in the same format (lumo-bare-qt-mainwindow, from
# bench/reference/BareQtMainWindow.cpp). Both run idle, each on an Xvfb server of its own,
# at the same time, for SAMPLES (5) spans of IDLE_SECONDS (20); the script prints the CPU
# time of each program and its X server and the program's wake-ups a second, best of the
# samples with the spread, and the ratios. The goal is at most 1.2 in both.
#
# How to run it, from the repository's top folder, on an optimised build:
#   cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
#   cmake --build build --target lumo-qt-mainwindow lumo-bare-qt-mainwindow -j
#   bench/qt-mainwindow-idle.sh build      # or: IDLE_SECONDS=10 bench/qt-mainwindow-idle.sh build
#
# It needs Xvfb and xdotool (scripts/install-deps.sh installs them). It is not part of the
# test suite.
set -euo pipefail

build=${1:-build}

lumo=$(find "$build" -type f -name lumo-qt-mainwindow -perm -u+x | head -n 1)
bare=$(find "$build" -type f -name lumo-bare-qt-mainwindow -perm -u+x | head -n 1)
if [[ -z "$lumo" || -z "$bare" ]]; then
  echo "qt-mainwindow-idle: build lumo-qt-mainwindow and lumo-bare-qt-mainwindow in $build first" \
    "(see the top of $0)" >&2
  exit 1
fi

# idle_pair: both programs idle side by side, their CPU time and the ratio.
source "$(dirname "$0")/idle-pair.sh"

# The example's bar starts its clock in the locale's short formats (minutes, here): the
# reference writes the same texts.
reference_args=(--locale-clock)
idle_pair qt-mainwindow-idle 1.2 "$lumo" "lumo-qt-mainwindow" "$bare" "lumo-bare-qt-mainwindow"
