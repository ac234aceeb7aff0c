#!/usr/bin/env bash
# lumo-form's check, format and refusal of a large form against its dump of the same form.
#
# Generates, for each of SIZES components (100000 and 1000000 by default), a form of
# panels in groups of 100 (a group panel holding 98 panels, each with its bounds and a
# caption, and a timer beside every group), and the same form with one bad line in its
# last block. Then it runs, each in a fresh process and side by side in one run, RUNS (3) times
# in turn, the best run counting:
#   dump     lumo-form dump --run 0 (reads, lays out, prints, frees): the reference
#   check    lumo-form check (parses, reads every block, frees)
#   format   lumo-form format (reads, writes the canonical form)
#   refuse   lumo-form check of the form with the bad line (finds it, frees what was read)
#   reject   lumo-form dump of that form (refused at its last line, frees what was read)
# It prints the milliseconds of each, each one's ratio to dump, and each one's growth from
# the first size to the last as an exponent: t(n) grows as n to that power. Goals: every
# ratio at most 2 at 100 000 components, growth at most n^1.15 up to 1 000 000.
#
# How to run it, from the repository's top folder, on an optimised build:
#   cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
#   cmake --build build --target lumo-form -j
#   bench/form-tool.sh build            # or: RUNS=5 SIZES="20000 200000" bench/form-tool.sh
#
# The largest form is about 90 MB and takes some 2 GB to hold read; the whole run about a
# minute. It is not part of the test suite.
set -euo pipefail

build=${1:-build}
runs=${RUNS:-3}
read -r -a sizes <<<"${SIZES:-100000 1000000}"
tool=$build/tools/lumo-form
[[ -x $tool ]] || { echo "form-tool.sh: no $tool; build the target lumo-form first" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The form of n components, and with bad=1 one unknown property in its last block.
generate() {
  python3 - "$1" "$2" >"$3" <<'EOF'
import sys
n, bad = int(sys.argv[1]), sys.argv[2] == "1"
out = ["object Form1: TForm", "  Left = 0", "  Top = 0", "  Width = 800", "  Height = 600"]
made = 0
group = 0
while made < n:
    out += [f"  object G{group}: TPanel", "    Left = 0", "    Top = 0", "    Width = 800",
            "    Height = 600", f"    Caption = 'Group {group}'"]
    made += 1
    for i in range(min(98, n - made)):
        out += [f"    object P{group}_{i}: TPanel", f"      Left = {i % 10 * 80}",
                f"      Top = {i // 10 * 60}", "      Width = 80", "      Height = 60",
                f"      Caption = 'Panel {i}'", "    end"]
        made += 1
    out.append("  end")
    if made < n:
        out += [f"  object T{group}: TTimer", "    Interval = 1000", "  end"]
        made += 1
    group += 1
if bad:
    last = max(i for i, line in enumerate(out) if line.startswith("  object "))
    out.insert(last + 1, "    Bogus = 1")
out.append("end")
print("\n".join(out))
EOF
}

# The best wall time of runs in milliseconds; a run's exit status is not checked here, the
# refusals fail on purpose.
declare -A best
time_command() {
  local key=$1
  shift
  local start end ms
  start=$(date +%s%N)
  "$@" --max-size 4G >/dev/null 2>"$work/err" || true
  end=$(date +%s%N)
  ms=$(((end - start) / 1000000))
  if [[ -z ${best[$key]:-} || $ms -lt ${best[$key]} ]]; then best[$key]=$ms; fi
}

commands=(dump check format refuse reject)
for n in "${sizes[@]}"; do
  generate "$n" 0 "$work/good-$n.form"
  generate "$n" 1 "$work/bad-$n.form"
  # The good form must be good and the bad one refused at its bad line, or the times
  # measure something else.
  "$tool" check --max-size 4G "$work/good-$n.form"
  if "$tool" check --max-size 4G "$work/bad-$n.form" 2>"$work/err"; then
    echo "form-tool.sh: the bad form of $n components was accepted" >&2
    exit 1
  fi
  grep -q "has no property 'Bogus'" "$work/err"
  for ((run = 0; run < runs; ++run)); do
    time_command "dump-$n" "$tool" dump --run 0 "$work/good-$n.form"
    time_command "check-$n" "$tool" check "$work/good-$n.form"
    time_command "format-$n" "$tool" format "$work/good-$n.form"
    time_command "refuse-$n" "$tool" check "$work/bad-$n.form"
    time_command "reject-$n" "$tool" dump --run 0 "$work/bad-$n.form"
  done
done

printf '%-10s' "components"
for c in "${commands[@]}"; do printf '%10s' "$c ms"; done
for c in "${commands[@]:1}"; do printf '%14s' "$c/dump"; done
echo
for n in "${sizes[@]}"; do
  printf '%-10s' "$n"
  for c in "${commands[@]}"; do printf '%10d' "${best[$c-$n]}"; done
  for c in "${commands[@]:1}"; do
    printf '%14s' "$(awk -v a="${best[$c-$n]}" -v b="${best[dump-$n]}" \
      'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')"
  done
  echo
done
if ((${#sizes[@]} > 1)); then
  first=${sizes[0]} last=${sizes[-1]}
  printf 'growth from %s to %s components, as an exponent of n:\n' "$first" "$last"
  for c in "${commands[@]}"; do
    awk -v c="$c" -v a="${best[$c-$first]}" -v b="${best[$c-$last]}" -v n1="$first" -v n2="$last" \
      'BEGIN { if (a > 0) printf "  %-8s n^%.2f\n", c, log(b / a) / log(n2 / n1) }'
  done
fi
