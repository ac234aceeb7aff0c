#!/usr/bin/env bash
# Idle cost of the bar in a Qt program's own main window, on a real X server.
#
# Runs examples/qt-mainwindow (lumo-qt-mainwindow: a QMainWindow with a text
# editor, a menu and Lumo::QtStatusBar) and beside it the same window made the plain Qt way, whose
# QStatusBar of labels polls the lock keys from the X server every 10 ms and writes a clock
# label every second (lumo-bare-qt-mainwindow, from bench/reference/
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

lumo=$(find "$build" -type f -name lumo-qt-mainwindow -perm -u+x | head -n 1)
bare=$(find "$build" -type f -name lumo-bare-qt-mainwindow -perm -u+x | head -n 1)
if [[ -z "$lumo" || -z "$bare" ]]; then
  echo "qt-mainwindow-idle: build lumo-qt-mainwindow and lumo-bare-qt-mainwindow in $build first" \
    "(see the top of $0)" >&2
  exit 1
fi

# idle_pair: both programs idle side by side, their CPU time and the ratio.
source "$(dirname "$0")/idle-pair.sh"

idle_pair qt-mainwindow-idle 1.0 "$lumo" "lumo-qt-mainwindow" "$bare" "lumo-bare-qt-mainwindow"
