#!/usr/bin/env bash
# Idle cost of the status bar on a real X server.
#
# Runs lumo-example, idle, and beside it a bare Qt window whose 10 ms precise timer does
# nothing (lumo-bare-qt, from bench/reference/BareQtWindow.cpp), each on an Xvfb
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

example=$(find "$build" -type f -name lumo-example -perm -u+x | head -n 1)
bare=$(find "$build" -type f -name lumo-bare-qt -perm -u+x | head -n 1)
if [[ -z "$example" || -z "$bare" ]]; then
  echo "idle-cpu: build lumo-example and lumo-bare-qt in $build first (see the top of $0)" >&2
  exit 1
fi

# idle_pair: both programs idle side by side, their CPU time and the ratio.
source "$(dirname "$0")/idle-pair.sh"

idle_pair idle-cpu 1.10 "$example" "lumo-example" "$bare" "bare Qt window"
