#!/usr/bin/env bash
# The stored-form reader against Qt's own loader of Qt Designer's forms, QUiLoader, and
# the stored-form parser against pugixml.
#
# Generates one form of SIZES components (1000, 10000 and 100000 by default) twice, as a
# stored form and as .ui XML (panels as QFrame, labels as QLabel, every component named,
# with its bounds and a caption), and loads each in a fresh process, side by side in one
# run, all offscreen:
#   reader, headless     the library's reader on the headless widgetset: every component,
#                        no window
#   reader, Qt widgets   the reader on the Qt widgetset, which makes a QWidget for each
#                        windowed control (form, panels); a label has none, its parent's
#                        window paints it
#   QUiLoader            Qt Designer's loader, a QWidget for every component, a QLabel for
#                        each label (bench/reference/UiLoad.cpp)
#   Qt, painted labels   a Qt program's own reader of the same .ui that makes a QFrame for
#                        each panel and paints the labels in it, as the library does: the
#                        same widgets as the reader on Qt (bench/reference/PaintedLabelsLoad.cpp)
# Each prints what it made, the components or the QWidgets, beside its times. Then the
# parsers on each size: the scanner the reader reads with, ParseForm building the whole
# tree that the tools use (bench/form-load/FormParse.cpp), and pugixml parsing the .ui in
# place (bench/reference/PugixmlParse.cpp), each the best of about a second of rounds.
#
# Each is run RUNS (3) times in turn; the best of them counts, and the spread of the runs,
# (worst - best) / best, is printed as the machine's noise. The form's window is at most
# 1280 x 1024 whatever it holds, so that showing it paints what a screen shows. For each
# size it prints the milliseconds to load, to show (the form on screen and painted) and to
# destroy the form, and what the load made; then the ratios of ours to each peer (below 1,
# ours takes less time) and each loader's growth from the second size to the third as an
# exponent: t(n) grows as n to that power; then each parser's milliseconds and megabytes a
# second. Goals at 10,000 components: the headless reader's load at most 0.10 times
# QUiLoader's, the scanner's throughput at least half of pugixml's; growth of the readers'
# load at most n^1.15.
#
# How to run it, from the repository's top folder, on an optimised build:
#   cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
#   cmake --build build --target lumo-form-load lumo-form-parse lumo-uiloader-load \
#     lumo-painted-labels-load lumo-pugixml-parse -j
#   bench/form-load.sh build            # or: RUNS=5 SIZES="2000 20000 200000" bench/form-load.sh
#
# QUiLoader comes with qt6-tools-dev and pugixml with libpugixml-dev
# (scripts/install-deps.sh installs both). It takes about two minutes. It is not part of
# the test suite.
set -euo pipefail

build=${1:-build}
runs=${RUNS:-3}
read -r -a sizes <<<"${SIZES:-1000 10000 100000}"

source "$(dirname "$0")/offscreen.sh"
find_pair lumo-form-load lumo-uiloader-load
reader=$ours uiloader=$theirs
find_pair lumo-form-parse lumo-painted-labels-load
parser=$ours painted=$theirs
find_pair lumo-pugixml-parse lumo-pugixml-parse
pugixml=$ours
# The size the ratios are given at: the second largest.
mid=${sizes[$((${#sizes[@]} > 1 ? ${#sizes[@]} - 2 : 0))]}

echo "form-load: $(nproc) processors, load average $(cut -d' ' -f1-3 /proc/loadavg)"
for n in "${sizes[@]}"; do "$reader" generate "$n" "$work"; done

# One line per size and loader: size, loader, then load, show, destroy and what it made;
# one line per size and parser: size, parser, milliseconds and megabytes a second.
results=$work/results
for n in "${sizes[@]}"; do
  lines=()
  for ((i = 0; i < runs; i++)); do
    lines+=("load headless $("$reader" headless "$work/$n.form")")
    lines+=("load qt $("$reader" qt "$work/$n.form")")
    lines+=("load uiloader $("$uiloader" "$work/$n.ui")")
    lines+=("load painted $("$painted" "$work/$n.ui")")
    read -r scan scanRate tree treeRate _ < <("$parser" "$work/$n.form")
    lines+=("parse scan $scan $scanRate" "parse tree $tree $treeRate")
    lines+=("parse pugixml $("$pugixml" "$work/$n.ui" | cut -d' ' -f1-2)")
  done
  for line in "${lines[@]}"; do echo "$n $line"; done >>"$results"
done

awk -v sizes="${sizes[*]}" -v formBytes="$(stat -c %s "$work/$mid.form")" \
  -v uiBytes="$(stat -c %s "$work/$mid.ui")" '
  function keep(key, v) {
    if (!(key in best) || v < best[key]) best[key] = v
    if (!(key in worst) || v > worst[key]) worst[key] = v
  }
  function spread(key) { return best[key] > 0 ? (worst[key] - best[key]) / best[key] : 0 }
  function note(key) { if (spread(key) > noise && best[key] >= 10) noise = spread(key) }
  $2 == "load" { key = $1 " " $3; for (f = 0; f < 3; f++) keep(key " " f, $(4 + f)); made[key] = $7 }
  $2 == "parse" { keep($1 " " $3 " ms", $4); rate = $1 " " $3 " rate"
                  if (!(rate in fast) || $5 > fast[rate]) fast[rate] = $5 }
  END {
    split(sizes, n, " ")
    split("headless qt uiloader painted", who, " ")
    name["headless"] = "reader, headless"; name["qt"] = "reader, Qt widgets"
    name["uiloader"] = "QUiLoader"; name["painted"] = "Qt, painted labels"
    unit["headless"] = "components"; unit["qt"] = unit["uiloader"] = unit["painted"] = "QWidgets"
    printf "best of the runs, milliseconds; in brackets the spread of the runs:\n"
    printf "%10s  %-19s %19s %19s %19s  %s\n", "components", "", "load", "show", "destroy", "made"
    noise = 0
    for (i = 1; i <= length(n); i++)
      for (w = 1; w <= 4; w++) {
        key = n[i] " " who[w]
        printf "%10d  %-19s", n[i], name[who[w]]
        for (f = 0; f < 3; f++) {
          note(key " " f)
          if (who[w] == "headless" && f == 1) printf " %19s", "-"
          else printf " %10.1f (%4.0f%%)", best[key " " f], 100 * spread(key " " f)
        }
        printf "  %d %s\n", made[key], unit[who[w]]
      }
    m = n[length(n) > 1 ? length(n) - 1 : 1]; big = n[length(n)]
    printf "ratios at %d components, ours over the peer (below 1: ours takes less time):\n", m
    t = m " "
    printf "  load, headless reader / QUiLoader       %5.3f (goal: at most 0.10)\n", best[t "headless 0"] / best[t "uiloader 0"]
    printf "  load, reader on Qt / QUiLoader          %5.3f (not the same work: %d QWidgets against %d)\n", best[t "qt 0"] / best[t "uiloader 0"], made[t "qt"], made[t "uiloader"]
    printf "  load, reader on Qt / painted labels     %5.3f (the same work: %d QWidgets against %d)\n", best[t "qt 0"] / best[t "painted 0"], made[t "qt"], made[t "painted"]
    printf "  load and show, reader on Qt / QUiLoader %5.3f\n", (best[t "qt 0"] + best[t "qt 1"]) / (best[t "uiloader 0"] + best[t "uiloader 1"])
    printf "  load and show, on Qt / painted labels   %5.3f\n", (best[t "qt 0"] + best[t "qt 1"]) / (best[t "painted 0"] + best[t "painted 1"])
    printf "  destroy, on Qt / QUiLoader              %5.3f\n", best[t "qt 2"] / best[t "uiloader 2"]
    printf "  destroy, on Qt / painted labels         %5.3f\n", best[t "qt 2"] / best[t "painted 2"]
    if (length(n) > 1) {
      printf "growth from %d to %d components, as an exponent of n (goal for the readers: load at most 1.15):\n", m, big
      for (w = 1; w <= 4; w++) {
        printf "  %-19s load %5.2f", name[who[w]], log(best[big " " who[w] " 0"] / best[m " " who[w] " 0"]) / log(big / m)
        if (who[w] != "headless") printf ", show %5.2f", log(best[big " " who[w] " 1"] / best[m " " who[w] " 1"]) / log(big / m)
        printf ", destroy %5.2f\n", log(best[big " " who[w] " 2"] / best[m " " who[w] " 2"]) / log(big / m)
      }
    }
    printf "parsers, best of the runs, milliseconds and megabytes a second; in brackets the spread:\n"
    printf "%10s  %21s %21s %21s\n", "components", "scanner, .form", "ParseForm, .form", "pugixml, .ui"
    split("scan tree pugixml", parsers, " ")
    for (i = 1; i <= length(n); i++) {
      printf "%10d ", n[i]
      for (p = 1; p <= 3; p++) {
        key = n[i] " " parsers[p]
        note(key " ms")
        printf " %6.2f %6.0f (%3.0f%%)", best[key " ms"], fast[key " rate"], 100 * spread(key " ms")
      }
      printf "\n"
    }
    printf "the scanner against pugixml at %d components (%d bytes of stored form, %d of .ui):\n", m, formBytes, uiBytes
    printf "  megabytes a second, scanner / pugixml    %5.2f (goal: at least 0.5)\n", fast[t "scan rate"] / fast[t "pugixml rate"]
    printf "  time for the same form, scanner / pugixml %5.2f\n", best[t "scan ms"] / best[t "pugixml ms"]
    printf "noise: the widest spread of the runs above of 10 ms or more, %.0f%%\n", 100 * noise
  }' "$results"
