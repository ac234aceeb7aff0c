#!/usr/bin/env bash
# The Qt Quick face beside the best plain QML peer, on real X servers, side by side in one
# run: examples/qml-footer (lumo-qml-footer, the bar as an ApplicationWindow's footer) and
# the same window with a footer of Labels in a ToolBar and a clock that a one-second Timer
# writes (lumo-qml-footer-peer, from bench/reference/qml-footer-peer/).
#
# First the start-up to the first frame: STARTS (7) times, both programs are started at the
# same moment, each on an Xvfb of its own, and lumo-first-paint times each from its start
# to the moment its window's pixels reach the server; it prints the median of each with
# the spread (worst - best) and the ratio, goal at most 1.1. Then the idle cost: both run
# idle side by side (idle-pair.sh) for SAMPLES (5) spans of IDLE_SECONDS (20); CPU time of
# program and X server, and wake-ups a second, goal at most 1.2 in both.
#
# How to run it, from the repository's top folder, on an optimised build:
#   cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
#   cmake --build build --target lumo-qml-footer lumo-qml-footer-peer lumo-first-paint lumo_quick -j
#   bench/qml-footer.sh build
#
# It needs Xvfb, xdotool and dbus-daemon (scripts/install-deps.sh installs them). It is not
# part of the test suite.
set -euo pipefail

build=${1:-build}
starts=${STARTS:-7}

find_program() { find "$build" -type f -name "$1" -perm -u+x | head -n 1; }
lumo=$(find_program lumo-qml-footer)
peer=$(find_program lumo-qml-footer-peer)
first_paint=$(find_program lumo-first-paint)
if [[ -z "$lumo" || -z "$peer" || -z "$first_paint" || ! -d "$build/qml/Lumo/StatusBar" ]]; then
  echo "qml-footer: build lumo-qml-footer, lumo-qml-footer-peer, lumo-first-paint and" \
    "lumo_quick in $build first (see the top of $0)" >&2
  exit 1
fi
# The example finds the bar's module in the build.
export QML_IMPORT_PATH
QML_IMPORT_PATH=$(cd "$build/qml" && pwd)

source "$(dirname "$0")/idle-pair.sh"

(
  bench_session
  start_xvfb
  lumo_display=$display
  start_xvfb
  peer_display=$display
  start_bus
  lumo_bus=$bus
  start_bus
  peer_bus=$bus
  export XDG_RUNTIME_DIR=$runtime
  results=()
  for ((i = 1; i <= starts; i++)); do
    DISPLAY=$lumo_display QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=$lumo_bus \
      "$first_paint" "$lumo" >"$runtime/lumo" &
    a=$!
    DISPLAY=$peer_display QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=$peer_bus \
      "$first_paint" "$peer" >"$runtime/peer" &
    b=$!
    wait "$a" "$b"
    results+=("$(cut -d' ' -f1 "$runtime/lumo") $(cut -d' ' -f1 "$runtime/peer")")
  done
  printf '%s\n' "${results[@]}" | awk '
    { a[NR] = $1; b[NR] = $2; printf "  start %d: lumo-qml-footer %d ms, lumo-qml-footer-peer %d ms\n", NR, $1, $2 }
    function sort(v, n,   i, j, t) { for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t } }
    END {
      n = NR; sort(a, n); sort(b, n); m = int((n + 1) / 2)
      printf "Start-up to the first frame, median of %d (spread: worst - best)\n", n
      printf "  %-28s %6d ms (spread %d)\n", "lumo-qml-footer", a[m], a[n] - a[1]
      printf "  %-28s %6d ms (spread %d)\n", "lumo-qml-footer-peer", b[m], b[n] - b[1]
      printf "start-up ratio: %.2f (goal: at most 1.1)\n", a[m] / b[m]
    }'
)

idle_pair qml-footer 1.2 "$lumo" "lumo-qml-footer" "$peer" "lumo-qml-footer-peer"
