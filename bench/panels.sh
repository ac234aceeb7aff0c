#!/usr/bin/env bash
# Many small panels on one form against as many QFrames from Qt's QUiLoader.
#
# Generates one form of N panels (SIZES: 1000 and 10000 by default), 16 x 6 pixels each, all
# children of the form, in two layouts: "overlap" puts panel k at Left = k % 700, Top = k % 500,
# so that each overlaps many siblings; "grid" puts them side by side, overlapping none. Each
# form is written as a stored form and as .ui XML (a QFrame with a raised panel frame for each
# panel) by lumo-panels (bench/panels/Panels.cpp), then loaded in a fresh process, side by
# side in one run: the library's reader on the Qt widgetset, which makes every panel's
# widget, and QUiLoader (lumo-uiloader-load, from bench/reference/UiLoad.cpp), offscreen.
# Both make one widget per panel. Each program reports the milliseconds to load, to show
# the form (on screen, painted) and to destroy it; its peak resident memory is read from
# outside (the largest resident set of the process, as the kernel counts it). Each is run RUNS
# (5) times in turn; the best counts, and the spread of the runs, (worst - best) / best, is
# printed as the machine's noise.
#
# It prints, per layout and size, each side's figures, then the ratios of the library's to
# QUiLoader's at the largest size (goals: show and destroy at most 1.5, peak memory at most
# 1.2) and each side's growth from the first size to the last as an exponent: t(n) grows as
# n to that power (linear: 1). Loading compares two different readers of two different
# formats; it is printed for completeness, bench/form-load.sh measures it.
#
# How to run it, from the repository's top folder, on an optimised build:
#   cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
#   cmake --build build --target lumo-panels lumo-uiloader-load -j
#   bench/panels.sh build            # or: RUNS=3 SIZES="2000 20000" bench/panels.sh build
#
# A form holds at most 32768 windowed controls. QUiLoader comes with qt6-tools-dev
# (scripts/install-deps.sh installs it). It takes about a minute. It is not part of the test
# suite.
set -euo pipefail

build=${1:-build}
runs=${RUNS:-5}
read -r -a sizes <<<"${SIZES:-1000 10000}"
layouts=(overlap grid)

source "$(dirname "$0")/offscreen.sh"
find_pair lumo-panels lumo-uiloader-load

# peak PROGRAM ARGS...: the program's own line of figures, then its peak resident kilobytes.
peak() {
  python3 -c '
import resource, subprocess, sys
out = subprocess.run(sys.argv[1:], stdout=subprocess.PIPE, check=True, text=True).stdout
print(out.strip(), resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$@"
}

echo "panels: $(nproc) processors, load average $(cut -d' ' -f1-3 /proc/loadavg)"
for layout in "${layouts[@]}"; do
  for n in "${sizes[@]}"; do "$ours" generate "$n" "$layout" "$work"; done
done

# One line per layout, size and side: layout, size, side, then load, show, destroy and peak.
results=$work/results
for layout in "${layouts[@]}"; do
  for n in "${sizes[@]}"; do
    for ((i = 0; i < runs; i++)); do
      echo "$layout $n lumo $(peak "$ours" qt "$work/$layout-$n.form")"
      echo "$layout $n uiloader $(peak "$theirs" "$work/$layout-$n.ui")"
    done
  done
done >"$results"

awk -v sizes="${sizes[*]}" -v layouts="${layouts[*]}" '
  { key = $1 " " $2 " " $3
    for (f = 0; f < 4; f++) {
      v = $(4 + f); k = key " " f
      if (!(k in best) || v < best[k]) best[k] = v
      if (!(k in worst) || v > worst[k]) worst[k] = v
    } }
  END {
    split(sizes, n, " "); split(layouts, lay, " ")
    split("lumo uiloader", who, " ")
    name["lumo"] = "panels, Qt widgets"; name["uiloader"] = "QFrames, QUiLoader"
    printf "best of the runs, milliseconds and peak megabytes; in brackets the spread of the runs:\n"
    printf "%-8s %6s  %-19s %17s %17s %17s %17s\n", "layout", "panels", "", "load", "show", "destroy", "peak MB"
    noise = 0
    for (l = 1; l <= length(lay); l++)
      for (i = 1; i <= length(n); i++)
        for (w = 1; w <= 2; w++) {
          key = lay[l] " " n[i] " " who[w]
          printf "%-8s %6d  %-19s", lay[l], n[i], name[who[w]]
          for (f = 0; f < 4; f++) {
            b = best[key " " f]; s = b > 0 ? (worst[key " " f] - b) / b : 0
            if (s > noise && (f == 3 || b >= 10)) noise = s
            printf " %9.1f (%4.0f%%)", f == 3 ? b / 1024 : b, 100 * s
          }
          printf "\n"
        }
    big = n[length(n)]
    for (l = 1; l <= length(lay); l++) {
      u = lay[l] " " big " uiloader "; o = lay[l] " " big " lumo "
      printf "%s, %d panels: the library over QUiLoader\n", lay[l], big
      printf "  show     %6.2f (goal: at most 1.5)\n", best[o 1] / best[u 1]
      printf "  destroy  %6.2f (goal: at most 1.5)\n", best[o 2] / best[u 2]
      printf "  peak     %6.2f (goal: at most 1.2)\n", best[o 3] / best[u 3]
      printf "  load     %6.2f (two readers of two formats; see bench/form-load.sh)\n", best[o 0] / best[u 0]
    }
    if (length(n) < 2) exit
    small = n[1]
    printf "growth from %d to %d panels, as an exponent of n (linear: 1):\n", small, big
    for (l = 1; l <= length(lay); l++)
      for (w = 1; w <= 2; w++) {
        a = lay[l] " " small " " who[w] " "; b = lay[l] " " big " " who[w] " "
        printf "  %-8s %-19s show %5.2f, destroy %5.2f\n", lay[l], name[who[w]],
          log(best[b 1] / best[a 1]) / log(big / small), log(best[b 2] / best[a 2]) / log(big / small)
      }
    printf "noise: the widest spread of the runs above (times of 10 ms or more), %.0f%%\n", 100 * noise
  }' "$results"
