#!/usr/bin/env bash
# The memory of a status bar against that of a plain Qt status bar.
#
# Puts BARS (1000) status bars on one form, and as many QStatusBars of seven QLabels without
# size grip in one window (lumo-bare-qt-statusbars, from bench/reference/BareQtStatusBars.cpp),
# each in a fresh process, side by side in one run, offscreen: the plain bars sharing one
# clock timer as the best plain Qt program would, and (the weaker reference) each with two
# running QTimers of its own; the library's bars on the headless widgetset (the model alone) and
# on the Qt widgetset, and Qt's. Each program reports its resident memory before the bars,
# once they are made and once the window is shown and painted with the timers running;
# the same program without bars is run too, and what it gains in the same steps (the
# window's own backing store) is taken off. Each measurement is run RUNS (3) times in
# turn; the best counts, and the spread of the runs, (worst - best) / best, is printed
# as the machine's noise.
#
# It prints the kilobytes per bar, made and shown, and the ratios of the library's bar on
# Qt to the plain Qt bars, shown; the goal is at most 1 against the bars sharing their timer.
#
# How to run it, from the repository's top folder, on an optimised build:
#   cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
#   cmake --build build --target lumo-bar-memory lumo-bare-qt-statusbars -j
#   bench/bar-memory.sh build            # or: RUNS=5 BARS=2000 bench/bar-memory.sh build
#
# It takes a few seconds. It is not part of the test suite.
set -euo pipefail

build=${1:-build}
runs=${RUNS:-3}
bars=${BARS:-1000}

source "$(dirname "$0")/offscreen.sh"
find_pair lumo-bar-memory lumo-bare-qt-statusbars

echo "bar-memory: $bars bars; $(nproc) processors, load average $(cut -d' ' -f1-3 /proc/loadavg)"
# One line per run: the program, then per bar the kilobytes made and shown, less what
# the run without bars gained.
for ((i = 0; i < runs; i++)); do
  for who in headless qt bare bare-timers; do
    if [[ $who == bare* ]]; then
      mode=$([[ $who == bare ]] && echo events || echo timers)
      read -r b0 m0 s0 < <("$theirs" 0 "$mode")
      read -r b m s < <("$theirs" "$bars" "$mode")
    else
      read -r b0 m0 s0 < <("$ours" "$who" 0)
      read -r b m s < <("$ours" "$who" "$bars")
    fi
    echo "$who $(((m - b) - (m0 - b0))) $(((s - b) - (s0 - b0)))"
  done
done | awk -v bars="$bars" '
  { for (f = 0; f < 2; f++) {
      v = $(2 + f) / bars; k = $1 " " f
      if (!(k in best) || v < best[k]) best[k] = v
      if (!(k in worst) || v > worst[k]) worst[k] = v
    } }
  END {
    split("headless qt bare bare-timers", who, " ")
    name["headless"] = "status bar, headless"; name["qt"] = "status bar, Qt"
    name["bare"] = "plain Qt, shared timer"; name["bare-timers"] = "plain Qt, own timers"
    printf "kilobytes per bar, best of the runs; in brackets the spread of the runs:\n"
    printf "  %-22s %16s %16s\n", "", "made", "shown"
    noise = 0
    for (w = 1; w <= 4; w++) {
      printf "  %-22s", name[who[w]]
      for (f = 0; f < 2; f++) {
        k = who[w] " " f; s = best[k] > 0 ? (worst[k] - best[k]) / best[k] : 0
        if (s > noise) noise = s
        printf " %7.1f (%4.0f%%)", best[k], 100 * s
      }
      printf "\n"
    }
    printf "ratio, the status bar on Qt over the plain Qt status bar sharing its timer:\n"
    printf "  made   %6.2f\n", best["qt 0"] / best["bare 0"]
    printf "  shown  %6.2f (goal: at most 1)\n", best["qt 1"] / best["bare 1"]
    printf "ratio, the status bar on Qt over the plain Qt status bar with timers of its own:\n"
    printf "  made   %6.2f\n", best["qt 0"] / best["bare-timers 0"]
    printf "  shown  %6.2f\n", best["qt 1"] / best["bare-timers 1"]
    printf "noise: the widest spread of the runs above, %.0f%%\n", 100 * noise
  }'
