# Shared by the idle-cost benchmark scripts (sourced, not run): idle_pair runs two programs
# idle, each on an Xvfb server of its own, at the same time for the same span, and prints
# the CPU time that each program and its X server used over that span, and the ratio of
# the two sums.
#
#   idle_pair NAME GOAL PROGRAM LABEL REFERENCE REFERENCE_LABEL
#
# NAME prefixes its messages; GOAL is printed beside the ratio. IDLE_SECONDS (20) is the
# span, SETTLE_SECONDS (2) the wait after both windows appear, so that start-up is not
# counted. CPU time is user plus system time from /proc/PID/stat and, for the ratio, the
# scheduler's run time in nanoseconds where the kernel keeps it (cpu-time.sh).

source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
source "$(dirname "${BASH_SOURCE[0]}")/cpu-time.sh"

idle_pair() {
  local name=$1 goal=$2 program=$3 label=$4 reference=$5 reference_label=$6
  local seconds=${IDLE_SECONDS:-20} settle=${SETTLE_SECONDS:-2}
  pids=()
  trap 'for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
        for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done' EXIT

  start_xvfb
  local program_display=$display program_server=$server
  start_xvfb
  local reference_display=$display reference_server=$server

  DISPLAY=$program_display QT_QPA_PLATFORM=xcb "$program" >/dev/null 2>&1 &
  local program_pid=$!
  pids+=("$program_pid")
  DISPLAY=$reference_display QT_QPA_PLATFORM=xcb "$reference" >/dev/null 2>&1 &
  local reference_pid=$!
  pids+=("$reference_pid")

  local pair
  for pair in "$program_display:$program_pid" "$reference_display:$reference_pid"; do
    if ! DISPLAY=${pair%:*} timeout 20 xdotool search --sync --onlyvisible --pid "${pair##*:}" \
      >/dev/null; then
      echo "$name: no window of process ${pair##*:} appeared on ${pair%:*}" >&2
      exit 1
    fi
  done
  sleep "$settle"

  local hz pid i
  hz=$(getconf CLK_TCK)
  local programs=("$program_pid" "$program_server" "$reference_pid" "$reference_server")
  local before_ticks=() before_ns=()
  for pid in "${programs[@]}"; do
    before_ticks+=("$(cpu_ticks "$pid")") before_ns+=("$(cpu_ns "$pid")")
  done
  sleep "$seconds"
  local ticks=() ns=()
  for i in "${!programs[@]}"; do
    ticks+=($(($(cpu_ticks "${programs[i]}") - before_ticks[i])))
    ns+=($(($(cpu_ns "${programs[i]}") - before_ns[i])))
  done

  awk -v hz="$hz" -v s="$seconds" -v t="${ticks[*]}" -v n="${ns[*]}" -v goal="$goal" \
    -v a="$label" -v b="$reference_label" 'BEGIN {
    split(t, tk, " ")
    split(n, rt, " ")
    w = length(a) > length(b) ? length(a) : length(b)
    printf "CPU time over %d s idle (program + X server = total)\n", s
    printf "  from /proc/PID/stat, seconds:\n"
    printf "    %-*s %7.2f + %7.2f = %7.2f\n", w, a, tk[1] / hz, tk[2] / hz, (tk[1] + tk[2]) / hz
    printf "    %-*s %7.2f + %7.2f = %7.2f\n", w, b, tk[3] / hz, tk[4] / hz, (tk[3] + tk[4]) / hz
    if (rt[3] + rt[4] > 0) {
      printf "  from the scheduler, milliseconds:\n"
      printf "    %-*s %7.1f + %7.1f = %7.1f\n", w, a, rt[1] / 1e6, rt[2] / 1e6, (rt[1] + rt[2]) / 1e6
      printf "    %-*s %7.1f + %7.1f = %7.1f\n", w, b, rt[3] / 1e6, rt[4] / 1e6, (rt[3] + rt[4]) / 1e6
      printf "ratio: %.3f (goal: at most %s)\n", (rt[1] + rt[2]) / (rt[3] + rt[4]), goal
    } else if (tk[3] + tk[4] > 0) {
      printf "ratio: %.3f (goal: at most %s; from clock ticks, coarse)\n", (tk[1] + tk[2]) / (tk[3] + tk[4]), goal
    } else {
      printf "ratio: undefined (%s used no measurable CPU time)\n", b
    }
  }'
}
