#!/usr/bin/env bash
# The memory of a status bar against that of a plain Qt status bar.
#
# Puts BARS (1000) status bars on one form, and as many QStatusBars of seven QLabels without
# size grip in one window (lumo-bare-qt-statusbars, from bench/reference/BareQtStatusBars.cpp,
# each bar a child of the window), then ten times as many, each in a fresh process, side by
# side in one run, offscreen: the plain bars sharing one clock timer as the best plain Qt
# program would, and (the weaker reference) each with two running QTimers of its own; the
# library's bars on the headless widgetset (the model alone) and on the Qt widgetset, and
# Qt's. Each program first makes, shows, paints and hides one bar in a window of its own, so
# that what is made once for the first bar (Qt's style and fonts for the first QStatusBar
# and QLabel) is paid before its first figure. It then reports its resident memory before
# the bars, once they are made and once the window is shown and painted with the timers
# running; the same program without bars is run too, and what it gains in the same steps
# (the window's own backing store) is taken off. Each measurement is run RUNS (3) times in
# turn; the best counts, and the spread of the runs, (worst - best) / best, is printed as
# the machine's noise.
#
# It prints the kilobytes per bar at BARS bars and per bar added from BARS to ten times as
# many, made and shown, and the ratios of the library's bar on Qt to the plain Qt bars; the
# goal is at most 1 for the added bars, shown, against the bars sharing their timer.
#
# How to run it, from the repository's top folder, on an optimised build:
#   cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
#   cmake --build build --target lumo-bar-memory lumo-bare-qt-statusbars -j
#   bench/bar-memory.sh build            # or: RUNS=5 BARS=2000 bench/bar-memory.sh build
#
# It takes about half a minute. It is not part of the test suite.
set -euo pipefail

build=${1:-build}
runs=${RUNS:-3}
bars=${BARS:-1000}
more=$((10 * bars))

source "$(dirname "$0")/offscreen.sh"
find_pair lumo-bar-memory lumo-bare-qt-statusbars

# figures WHO N: the program's three figures for N bars.
figures() {
  case $1 in
    bare) "$theirs" "$2" events flat ;;
    bare-timers) "$theirs" "$2" timers flat ;;
    *) "$ours" "$1" "$2" ;;
  esac
}

echo "bar-memory: $bars and $more bars; $(nproc) processors, load average $(cut -d' ' -f1-3 /proc/loadavg)"
# One line per run and program: the program, then the kilobytes made and shown at BARS bars
# less what the run without bars gained, and the same at ten times as many bars.
for ((i = 0; i < runs; i++)); do
  for who in headless qt bare bare-timers; do
    read -r b0 m0 s0 < <(figures "$who" 0)
    read -r b m s < <(figures "$who" "$bars")
    read -r B M S < <(figures "$who" "$more")
    echo "$who $(((m - b) - (m0 - b0))) $(((s - b) - (s0 - b0))) $(((M - B) - (m0 - b0))) $(((S - B) - (s0 - b0)))"
  done
done | awk -v bars="$bars" -v more="$more" '
  { # Per bar at BARS, then per bar added from BARS to ten times as many.
    v[0] = $2 / bars; v[1] = $3 / bars
    v[2] = ($4 - $2) / (more - bars); v[3] = ($5 - $3) / (more - bars)
    for (f = 0; f < 4; f++) {
      k = $1 " " f
      if (!(k in best) || v[f] < best[k]) best[k] = v[f]
      if (!(k in worst) || v[f] > worst[k]) worst[k] = v[f]
    } }
  END {
    split("headless qt bare bare-timers", who, " ")
    name["headless"] = "status bar, headless"; name["qt"] = "status bar, Qt"
    name["bare"] = "plain Qt, shared timer"; name["bare-timers"] = "plain Qt, own timers"
    printf "kilobytes per bar, best of the runs; in brackets the spread of the runs:\n"
    printf "  %-22s %16s %16s %16s %16s\n", "", "made, " bars, "shown, " bars, "made, added", "shown, added"
    noise = 0
    for (w = 1; w <= 4; w++) {
      printf "  %-22s", name[who[w]]
      for (f = 0; f < 4; f++) {
        k = who[w] " " f; s = best[k] > 0 ? (worst[k] - best[k]) / best[k] : 0
        if (s > noise) noise = s
        printf " %7.1f (%4.0f%%)", best[k], 100 * s
      }
      printf "\n"
    }
    printf "  (added: per bar from %d to %d bars)\n", bars, more
    for (r = 0; r < 2; r++) {
      ref = r == 0 ? "bare" : "bare-timers"
      printf "ratio, the status bar on Qt over the %s:\n", r == 0 ? "plain Qt status bar sharing its timer" : "plain Qt status bar with timers of its own"
      printf "  per bar at %d, made   %6.2f\n", bars, best["qt 0"] / best[ref " 0"]
      printf "  per bar at %d, shown  %6.2f\n", bars, best["qt 1"] / best[ref " 1"]
      printf "  per added bar, made     %6.2f\n", best["qt 2"] / best[ref " 2"]
      printf "  per added bar, shown    %6.2f%s\n", best["qt 3"] / best[ref " 3"], r == 0 ? " (goal: at most 1)" : ""
    }
    printf "noise: the widest spread of the runs above, %.0f%%\n", 100 * noise
  }'
