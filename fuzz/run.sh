#!/usr/bin/env bash
# Runs every fuzz target built in BUILD for SECONDS each (30 by default), all at once,
# under AddressSanitizer (leak detection on) and UndefinedBehaviorSanitizer. A crash, a
# leak, a sanitizer report, an input that takes more than 5 s or more than 2 GiB fails
# the run; the input that did it is kept in BUILD/artifacts/.
#
#   fuzz/run.sh BUILD [SECONDS]
#
# Seeds: the project's stored forms for the form reader, the binary data in them (and
# small images made by lumo_fuzz_seeds) for the bitmap decoder, and the stored patterns
# and integer texts, and forms of odd shapes, under fuzz/seeds/. What a run finds stays in
# BUILD/corpus/ for the next one.
set -euo pipefail
shopt -s nullglob

build=${1:?usage: fuzz/run.sh BUILD [SECONDS]}
seconds=${2:-30}
root=$(cd "$(dirname "$0")/.." && pwd)
targets=(FormReaderFuzzer FormatDateTimeFuzzer StrToIntFuzzer BitmapFuzzer)

seeds=$build/seeds
rm -rf "$seeds" "$build/logs"
mkdir -p "$build/logs" "$build/artifacts"
for target in "${targets[@]}"; do
  mkdir -p "$seeds/$target" "$build/corpus/$target"
  for file in "$root/fuzz/seeds/$target"/*; do cp "$file" "$seeds/$target/"; done
done
forms=("$root"/demo/*.form "$root"/tests/data/forms/*.form "$root"/tests/tools/data/*.form)
for i in "${!forms[@]}"; do cp "${forms[$i]}" "$seeds/FormReaderFuzzer/form-$i"; done
"$build/lumo_fuzz_seeds" "$seeds/BitmapFuzzer" "${forms[@]}" >/dev/null 2>&1

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
pids=()
for target in "${targets[@]}"; do
  options=(-max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$build/artifacts/$target-")
  [[ -f "$root/fuzz/$target.dict" ]] && options+=(-dict="$root/fuzz/$target.dict")
  # A fuzzer that wedges past its own limits is stopped as well.
  timeout --kill-after=10 $((seconds + 120)) "$build/$target" "${options[@]}" \
    "$build/corpus/$target" "$seeds/$target" >"$build/logs/$target.log" 2>&1 &
  pids+=($!)
done

failed=()
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  log=$build/logs/$target.log
  status=0
  wait "${pids[$i]}" || status=$?
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || true)
  corpus=$(find "$build/corpus/$target" -type f | wc -l)
  if (( status == 0 )); then
    printf '%-22s %10s runs, corpus %s inputs: nothing found\n' "$target" "${runs:-?}" "$corpus"
  else
    printf '%-22s %10s runs: FAILED (exit %s); log %s\n' "$target" "${runs:-?}" "$status" "$log"
    grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error|ALARM|Test unit written)' "$log" | head -20 || true
    failed+=("$target")
  fi
done
if (( ${#failed[@]} )); then
  echo "fuzz: FAILED: ${failed[*]}" >&2
  exit 1
fi
