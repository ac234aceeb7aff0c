#!/usr/bin/env bash
# The bars' key rounds through the Qt widgetset's dispatch against plain Qt's, with each key
# source: QtKeyTickBench offscreen (the keyboard LEDs) and on an Xvfb server with Qt's xcb
# platform (the X11 key source), each with a D-Bus session bus of its own, REPETITIONS (5)
# times. It prints both benchmark tables and the ratios of the best repetitions.
#
# How to run it, from the repository's top folder, on an optimised build:
#   cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
#   cmake --build build --target QtKeyTickBench -j
#   bench/key-tick.sh build
#
# It needs Xvfb and dbus-daemon (scripts/install-deps.sh installs them). It is not part of
# the test suite.
set -euo pipefail

build=${1:-build}
bench=$(find "$build" -type f -name QtKeyTickBench -perm -u+x | head -n 1)
if [[ -z "$bench" ]]; then
  echo "key-tick: build QtKeyTickBench in $build first (see the top of $0)" >&2
  exit 1
fi
source "$(dirname "$0")/xvfb.sh"
bench_session

start_bus
echo "== offscreen: the LED key source"
DBUS_SESSION_BUS_ADDRESS=$bus XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=offscreen "$bench" \
  --benchmark_repetitions="${REPETITIONS:-5}"
start_xvfb
echo "== X server: the X11 key source"
DISPLAY=$display DBUS_SESSION_BUS_ADDRESS=$bus XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb "$bench" \
  --benchmark_repetitions="${REPETITIONS:-5}"
