#!/usr/bin/env bash
# The stored-form reader against Qt's own loader of Qt Designer's forms, QUiLoader.
#
# Generates one form of SIZES components (1000, 10000 and 100000 by default) twice, as a
# stored form and as .ui XML (panels as QFrame, labels as QLabel, every component named,
# with its bounds and a caption), and loads each in a fresh process, side by side in one
# run: the library's reader on the headless widgetset, the reader on the Qt widgetset
# (which makes every window too), and QUiLoader, all offscreen. Each is run RUNS (3)
# times in turn; the best of them counts, and the spread of the runs, (worst - best) /
# best, is printed as the machine's noise.
#
# The form's window is at most 1280 x 1024 whatever it holds, so that showing it paints what
# a screen shows. For each size it prints the milliseconds to load, to show the form (on
# screen and painted) and to destroy it, then the ratios (the reader on Qt against QUiLoader
# is the same work, both making every widget; the headless reader makes none, so its ratio
# is only of interest beside it) and each loader's growth from the second
# size to the third as an exponent: t(n) grows as n to that power. Goals at 10,000
# components: QUiLoader's load time at least 3 times the headless reader's and at least
# the Qt reader's; growth of the readers at most n^1.15.
#
# How to run it, from the repository's top folder, on an optimised build:
#   cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
#   cmake --build build --target lumo-form-load lumo-uiloader-load -j
#   bench/form-load.sh build            # or: RUNS=5 SIZES="2000 20000 200000" bench/form-load.sh
#
# QUiLoader comes with qt6-tools-dev (scripts/install-deps.sh installs it). It takes about
# a minute. It is not part of the test suite.
set -euo pipefail

build=${1:-build}
runs=${RUNS:-3}
read -r -a sizes <<<"${SIZES:-1000 10000 100000}"

source "$(dirname "$0")/offscreen.sh"
find_pair lumo-form-load lumo-uiloader-load

echo "form-load: $(nproc) processors, load average $(cut -d' ' -f1-3 /proc/loadavg)"
for n in "${sizes[@]}"; do "$ours" generate "$n" "$work"; done

# One line per size and loader: size, loader, then load, show and destroy of each run.
results=$work/results
for n in "${sizes[@]}"; do
  lines=()
  for ((i = 0; i < runs; i++)); do
    lines+=("headless $("$ours" headless "$work/$n.form")")
    lines+=("qt $("$ours" qt "$work/$n.form")")
    lines+=("uiloader $("$theirs" "$work/$n.ui")")
  done
  for line in "${lines[@]}"; do echo "$n $line"; done >>"$results"
done

awk -v sizes="${sizes[*]}" '
  { key = $1 " " $2
    for (f = 0; f < 3; f++) {
      v = $(3 + f); k = key " " f
      if (!(k in best) || v < best[k]) best[k] = v
      if (!(k in worst) || v > worst[k]) worst[k] = v
    } }
  END {
    split(sizes, n, " ")
    split("headless qt uiloader", who, " ")
    name["headless"] = "reader, headless"; name["qt"] = "reader, Qt widgets"; name["uiloader"] = "QUiLoader"
    printf "best of the runs, milliseconds; in brackets the spread of the runs:\n"
    printf "%9s  %-20s %19s %19s %19s\n", "components", "", "load", "show", "destroy"
    noise = 0
    for (i = 1; i <= length(n); i++)
      for (w = 1; w <= 3; w++) {
        key = n[i] " " who[w]
        printf "%9d  %-20s", n[i], name[who[w]]
        for (f = 0; f < 3; f++) {
          b = best[key " " f]; s = b > 0 ? (worst[key " " f] - b) / b : 0
          if (s > noise && b >= 10) noise = s
          if (who[w] == "headless" && f == 1) printf " %19s", "-"
          else printf " %10.1f (%4.0f%%)", b, 100 * s
        }
        printf "\n"
      }
    if (length(n) < 2) exit
    m = n[length(n) - 1]; big = n[length(n)]
    printf "ratios at %d components, QUiLoader over the reader:\n", m
    printf "  load, reader on Qt        %6.2f (goal: at least 1; the same work: every widget made)\n", best[m " uiloader 0"] / best[m " qt 0"]
    printf "  load, headless reader     %6.2f (goal: at least 3; no widgets made, not the same work)\n", best[m " uiloader 0"] / best[m " headless 0"]
    printf "  load and show, on Qt      %6.2f\n", (best[m " uiloader 0"] + best[m " uiloader 1"]) / (best[m " qt 0"] + best[m " qt 1"])
    printf "  destroy, on Qt            %6.2f\n", best[m " uiloader 2"] / best[m " qt 2"]
    printf "growth from %d to %d components, as an exponent of n (goal for the reader: at most 1.15):\n", m, big
    for (w = 1; w <= 3; w++) {
      printf "  %-20s load %5.2f", name[who[w]], log(best[big " " who[w] " 0"] / best[m " " who[w] " 0"]) / log(big / m)
      if (who[w] != "headless") printf ", show %5.2f", log(best[big " " who[w] " 1"] / best[m " " who[w] " 1"]) / log(big / m)
      printf ", destroy %5.2f\n", log(best[big " " who[w] " 2"] / best[m " " who[w] " 2"]) / log(big / m)
    }
    printf "noise: the widest spread of the runs above of 10 ms or more, %.0f%%\n", 100 * noise
  }' "$results"
