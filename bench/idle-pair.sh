# Shared by the idle-cost benchmark scripts (sourced, not run): idle_pair runs two programs
# idle, each on an Xvfb server of its own, at the same time for the same span, and prints
# the CPU time that each program and its X server used over that span, and the ratio of
# the two sums.
#
#   idle_pair NAME GOAL PROGRAM LABEL REFERENCE REFERENCE_LABEL
#
# NAME prefixes its messages; GOAL is printed beside the ratio. The arrays program_args and
# reference_args, when the caller sets them, are the two programs' arguments. Each program
# gets a D-Bus session bus of its own. IDLE_SECONDS (20) is the
# span, SETTLE_SECONDS (2) the wait after both windows appear, so that start-up is not
# counted. CPU time is the run time of all the program's threads, wake-ups its context
# switches, both counted by perf stat where it works (cpu-time.sh).

source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
source "$(dirname "${BASH_SOURCE[0]}")/cpu-time.sh"

idle_pair() {
  local name=$1 goal=$2 program=$3 label=$4 reference=$5 reference_label=$6
  local seconds=${IDLE_SECONDS:-20} settle=${SETTLE_SECONDS:-2}
  [[ -v program_args ]] || program_args=()
  [[ -v reference_args ]] || reference_args=()
  bench_session

  start_xvfb
  local program_display=$display program_server=$server
  start_xvfb
  local reference_display=$display reference_server=$server

  start_bus
  DISPLAY=$program_display QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=$bus \
    "$program" "${program_args[@]}" >/dev/null 2>&1 &
  local program_pid=$!
  pids+=("$program_pid")
  start_bus
  DISPLAY=$reference_display QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=$bus \
    "$reference" "${reference_args[@]}" >/dev/null 2>&1 &
  local reference_pid=$!
  pids+=("$reference_pid")

  local pair
  for pair in "$program_display:$program_pid" "$reference_display:$reference_pid"; do
    if ! DISPLAY=${pair%:*} timeout "${START_SECONDS:-60}" xdotool search --sync --onlyvisible --pid "${pair##*:}" \
      >/dev/null; then
      echo "$name: no window of process ${pair##*:} appeared on ${pair%:*}" >&2
      exit 1
    fi
  done
  sleep "$settle"

  # SAMPLES (5) spans one after the other with the same programs; the best of each, and the
  # spread (worst over best), are printed.
  local samples=${SAMPLES:-5} sample
  local programs=("$program_pid" "$program_server" "$reference_pid" "$reference_server")
  local results=()
  for ((sample = 1; sample <= samples; sample++)); do
    # Per program: its nanoseconds and wake-ups over the span, on one line.
    results+=("$(measure_span "$seconds" "${programs[@]}" | tr '\n' ' ')")
  done

  printf '%s\n' "${results[@]}" | awk -v s="$seconds" -v goal="$goal" -v a="$label" \
    -v b="$reference_label" '
    # Per line: ns and wake-ups of the program, its server, the reference, its server.
    {
      cpu_a[NR] = ($1 + $3) / 1e6; cpu_b[NR] = ($5 + $7) / 1e6
      wake_a[NR] = $2 / s; wake_b[NR] = $6 / s
      printf "  sample %d: %s %.1f ms CPU (program %.1f + X %.1f), %.1f wake-ups/s; %s %.1f ms (%.1f + %.1f), %.1f wake-ups/s\n",
        NR, a, cpu_a[NR], $1 / 1e6, $3 / 1e6, wake_a[NR], b, cpu_b[NR], $5 / 1e6, $7 / 1e6, wake_b[NR]
    }
    function best(v, n,   i, m) { m = v[1]; for (i = 2; i <= n; i++) if (v[i] < m) m = v[i]; return m }
    function worst(v, n,   i, m) { m = v[1]; for (i = 2; i <= n; i++) if (v[i] > m) m = v[i]; return m }
    END {
      n = NR
      printf "CPU time over %d s idle (program + X server), best of %d (spread: worst / best)\n", s, n
      printf "  %-28s %8.1f ms (spread %.2f)\n", a, best(cpu_a, n), worst(cpu_a, n) / (best(cpu_a, n) > 0 ? best(cpu_a, n) : 1)
      printf "  %-28s %8.1f ms (spread %.2f)\n", b, best(cpu_b, n), worst(cpu_b, n) / (best(cpu_b, n) > 0 ? best(cpu_b, n) : 1)
      printf "CPU ratio: %.2f (goal: at most %s)\n", best(cpu_a, n) / (best(cpu_b, n) > 0 ? best(cpu_b, n) : 1), goal
      printf "Wake-ups of the program a second (context switches of all its threads, ended ones included), best of %d\n", n
      printf "  %-28s %8.2f (spread %.2f)\n", a, best(wake_a, n), worst(wake_a, n) / (best(wake_a, n) > 0 ? best(wake_a, n) : 1)
      printf "  %-28s %8.2f (spread %.2f)\n", b, best(wake_b, n), worst(wake_b, n) / (best(wake_b, n) > 0 ? best(wake_b, n) : 1)
      printf "wake-up ratio: %.2f (goal: at most %s)\n", best(wake_a, n) / (best(wake_b, n) > 0 ? best(wake_b, n) : 1), goal
    }'
}
