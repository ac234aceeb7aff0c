#!/usr/bin/env bash
# Idle cost of the bar in a Qt program's own main window, on a real X server, in several
# locales.
#
# Runs examples/qt-mainwindow (lumo-qt-mainwindow: a QMainWindow with a text editor, a
# menu and Lumo::QtStatusBar) and beside it the same window made the best plain Qt way:
# its QStatusBar of labels follows the lock keys from the X keyboard extension's events
# and writes a clock label every second, as a Qt programmer writes a clock
# (lumo-bare-qt-mainwindow, from bench/reference/BareQtMainWindow.cpp). Both run idle,
# each on an Xvfb server of its own, at the same time, for SAMPLES (3) spans of
# IDLE_SECONDS (60), in each locale of LOCALES ("C en_US.UTF-8 de_DE.UTF-8"); the script
# prints the CPU time of each program and its X server and the program's wake-ups, a second
# and a minute, best of the samples with the spread, and the ratios. The goal is at most
# 1.2 in both; the example's clock, in the locales' short formats (minutes), wakes it at
# most once a minute.
#
# The two show the same texts: in each locale the reference writes the locale's short
# formats (--locale-clock) or, where the example shows other texts, the formats of the
# table below, and before it measures, the script checks that the reference writes what
# the example's bar shows (lumo-clock-texts makes the bar as the example does and prints
# its time and date). A locale where they differ is not measured; the script says so and
# fails.
#
# How to run it, from the repository's top folder, on an optimised build:
#   cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
#   cmake --build build --target lumo-qt-mainwindow lumo-bare-qt-mainwindow lumo-clock-texts -j
#   bench/qt-mainwindow-idle.sh build      # or: LOCALES=C IDLE_SECONDS=20 bench/qt-mainwindow-idle.sh build
#
# It needs Xvfb and xdotool (scripts/install-deps.sh installs them). It is not part of the
# test suite.
set -euo pipefail

build=${1:-build}
export IDLE_SECONDS=${IDLE_SECONDS:-60} SAMPLES=${SAMPLES:-3} LC_ALL=C
locales=${LOCALES:-C en_US.UTF-8 de_DE.UTF-8}

lumo=$(find "$build" -type f -name lumo-qt-mainwindow -perm -u+x | head -n 1)
bare=$(find "$build" -type f -name lumo-bare-qt-mainwindow -perm -u+x | head -n 1)
texts=$(find "$build" -type f -name lumo-clock-texts -perm -u+x | head -n 1)
if [[ -z "$lumo" || -z "$bare" || -z "$texts" ]]; then
  echo "qt-mainwindow-idle: build lumo-qt-mainwindow, lumo-bare-qt-mainwindow and lumo-clock-texts" \
    "in $build first (see the top of $0)" >&2
  exit 1
fi

# The reference's clock where the locale's short formats are not what the example shows:
# the bar keeps the library's United States formats in the C locale.
declare -A table=([C]="--time-format h:mm\ AP --date-format M/d/yy")

# idle_pair: both programs idle side by side, their CPU time and the ratio.
source "$(dirname "$0")/idle-pair.sh"

# The programs run in the locale; the script and its measuring tools, which read and write
# numbers, in the C locale.
in_locale=()

# same_texts ARGS...: whether the reference, given ARGS, writes what the example's bar shows
# in the locale of the moment (asked twice when a minute turns in between).
same_texts() {
  local ours theirs attempt
  for attempt in 1 2; do
    ours=$(env "${in_locale[@]}" QT_QPA_PLATFORM=offscreen "$texts" 2>/dev/null)
    theirs=$(env "${in_locale[@]}" QT_QPA_PLATFORM=offscreen "$bare" "$@" --print-clock 2>/dev/null)
    [[ "$ours" == "$theirs" ]] && return 0
  done
  echo "  the example shows $(tr '\n' ' ' <<<"$ours")and the reference ($*) $(tr '\n' ' ' <<<"$theirs")" >&2
  return 1
}

failed=0
for locale in $locales; do
  echo "== locale $locale"
  in_locale=(LANG="$locale" LC_ALL="$locale")
  args=(--locale-clock)
  if ! same_texts "${args[@]}"; then
    eval "args=(${table[$locale]:-})"
    if [[ ${#args[@]} -eq 0 ]] || ! same_texts "${args[@]}"; then
      echo "qt-mainwindow-idle: the reference does not write what the example shows in $locale;" \
        "not measured" >&2
      failed=1
      continue
    fi
  fi
  echo "  both show: $(env "${in_locale[@]}" QT_QPA_PLATFORM=offscreen "$texts" 2>/dev/null |
    tr '\n' ' ')(reference: ${args[*]})"
  # Each program through env, which runs it in the locale as the same process.
  program_args=("${in_locale[@]}" "$lumo")
  reference_args=("${in_locale[@]}" "$bare" "${args[@]}")
  # In a subshell, so that idle_pair ends the pair's programs and servers when it is done.
  (idle_pair qt-mainwindow-idle 1.2 env "lumo-qt-mainwindow" env "lumo-bare-qt-mainwindow") |
    awk '{ print }
      /^Wake-ups of the program a second/ { wakes = 1; next }
      wakes && /^  / { printf "    (%.1f a minute)\n", $(NF - 2) * 60 }
      /^wake-up ratio/ { wakes = 0 }'
done
exit "$failed"
