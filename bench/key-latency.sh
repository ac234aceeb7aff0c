#!/usr/bin/env bash
# How soon a lock key's change shows, on a real X server.
#
# Runs examples/qt-mainwindow (lumo-qt-mainwindow), the demo (lumodemo), the Qt Quick example
# examples/qml-footer (lumo-qml-footer, its bar's module from the build) and the best plain
# Qt peer, a QMainWindow whose status bar labels follow the lock keys from the X keyboard
# extension's events (lumo-bare-qt-mainwindow, from bench/reference/BareQtMainWindow.cpp),
# each on an Xvfb server and a D-Bus session bus of its own, at the same time. Then, SAMPLES
# (5) times in turn for each, lumo-key-latency presses Caps Lock with `xdotool key
# Caps_Lock` and times from the server's switch of the lock (its indicator event) to the
# change of the pixels of the window's status bar. It prints each program's latency, best
# of the samples with the spread (worst - best) and the median, and the difference to the
# peer's; the goal is at most the peer's plus 10 ms.
#
# How to run it, from the repository's top folder, on an optimised build:
#   cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
#   cmake --build build --target lumo-qt-mainwindow lumodemo lumo-qml-footer lumo_quick \
#     lumo-bare-qt-mainwindow lumo-key-latency -j
#   bench/key-latency.sh build            # or: SAMPLES=15 bench/key-latency.sh build
#
# It needs Xvfb, xdotool and dbus-daemon (scripts/install-deps.sh installs them) and takes
# a few seconds per sample. It is not part of the test suite.
set -euo pipefail

build=${1:-build}
samples=${SAMPLES:-5}

find_program() { find "$build" -type f -name "$1" -perm -u+x | head -n 1; }
# The programs timed, the peer last.
names=(lumo-qt-mainwindow lumodemo lumo-qml-footer lumo-bare-qt-mainwindow)
programs=()
for name in "${names[@]}" lumo-key-latency; do
  program=$(find_program "$name")
  if [[ -z "$program" ]]; then
    echo "key-latency: build $name in $build first (see the top of $0)" >&2
    exit 1
  fi
  programs+=("$program")
done
helper=${programs[${#names[@]}]}
peer=$((${#names[@]} - 1))
if [[ ! -d "$build/qml/Lumo/StatusBar" ]]; then
  echo "key-latency: build lumo_quick in $build first (see the top of $0)" >&2
  exit 1
fi
# The Qt Quick example finds the bar's module in the build.
export QML_IMPORT_PATH
QML_IMPORT_PATH=$(cd "$build/qml" && pwd)

source "$(dirname "$0")/xvfb.sh"
bench_session

displays=() windows=()
for i in "${!names[@]}"; do
  start_xvfb
  start_bus
  DISPLAY=$display QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=$bus XDG_RUNTIME_DIR=$runtime \
    "${programs[i]}" >/dev/null 2>&1 &
  pids+=("$!")
  window=$(DISPLAY=$display timeout 30 xdotool search --sync --onlyvisible --pid "$!" | head -n 1)
  if [[ -z "$window" ]]; then
    echo "key-latency: no window of ${names[i]} appeared" >&2
    exit 1
  fi
  displays+=("$display") windows+=("$window")
done
sleep 1

echo "key-latency: $(nproc) processors, load average $(cut -d' ' -f1-3 /proc/loadavg)"
for ((sample = 1; sample <= samples; sample++)); do
  for i in "${!names[@]}"; do
    echo "$i $(DISPLAY=${displays[i]} "$helper" "${windows[i]}" 1)"
  done
done | awk -v samples="$samples" -v peer="$peer" -v names="${names[*]}" '
  { v[$1, ++n[$1]] = $2 }
  function sorted(who,   i, j, t, m) {
    m = n[who]
    for (i = 1; i <= m; i++) s[i] = v[who, i]
    for (i = 2; i <= m; i++) for (j = i; j > 1 && s[j - 1] > s[j]; j--) { t = s[j]; s[j] = s[j - 1]; s[j - 1] = t }
    return m
  }
  END {
    split(names, name, " ")
    printf "latency from the lock switching to the repainted bar, %d samples each (ms):\n", samples
    for (w = 0; w <= peer; w++) {
      m = sorted(w); best[w] = s[1]; median[w] = s[int((m + 1) / 2)]
      printf "  %-26s best %6.2f (spread %.2f), median %6.2f, worst %6.2f\n", name[w + 1], s[1], s[m] - s[1], median[w], s[m]
    }
    for (w = 0; w < peer; w++)
      printf "%s minus the peer: best %+.2f ms, median %+.2f ms (goal: at most +10)\n", name[w + 1], best[w] - best[peer], median[w] - median[peer]
  }'
