# Shared by the benchmark scripts (sourced, not run): what processes use over a span.
#
# measure_span SECONDS PID...: waits SECONDS and prints, one line per PID in order, the run
# time of all its threads over that span in nanoseconds and its context switches, voluntary
# (a thread slept and was woken) and involuntary: how often the program was woken. Threads
# that start or end within the span count as well.
#
# It counts with perf stat (the kernel's task-clock and context-switches counters of each
# process, inherited by the threads it starts) where perf can watch other processes here,
# and otherwise samples every thread's /proc figures twenty times a second, keeping each
# thread's last value, so that a thread that ends keeps what it had at its last sample:
# only a thread's last 50 ms, or a thread that lives less, go uncounted there. perf counts
# the processes a program starts as well. MEASURE_WITH=proc takes the second way where
# perf works too.
measure_span() {
  local seconds=$1
  shift
  if [[ ${MEASURE_WITH:-perf} == perf ]] && perf_works; then
    measure_span_perf "$seconds" "$@"
  else
    measure_span_proc "$seconds" "$@"
  fi
}

perf_works() {
  [[ -v _perf_works ]] || {
    if perf stat -e task-clock,context-switches -p $$ -- true >/dev/null 2>&1; then
      _perf_works=1
    else
      _perf_works=0
    fi
  }
  ((_perf_works))
}

measure_span_perf() {
  local seconds=$1 dir pid i=0
  shift
  dir=$(mktemp -d)
  local watchers=()
  for pid in "$@"; do
    perf stat -x, -e task-clock,context-switches -p "$pid" -o "$dir/$i" -- sleep "$seconds" \
      >/dev/null 2>&1 &
    watchers+=($!)
    i=$((i + 1))
  done
  wait "${watchers[@]}"
  for ((i = 0; i < $#; i++)); do
    # task-clock in milliseconds with a fraction, then the count of switches.
    awk -F, '$3 == "task-clock" { ns = $1 * 1e6 } $3 == "context-switches" { n = $1 }
      END { printf "%.0f %d\n", ns, n }' "$dir/$i"
  done
  rm -rf "$dir"
}

# thread_figures PID: one line per thread now alive: its id, run time in nanoseconds (the
# first field of its schedstat) and context switches.
thread_figures() {
  local task tid run key value switches
  for task in /proc/"$1"/task/*; do
    tid=${task##*/}
    read -r run _ 2>/dev/null <"$task/schedstat" || continue
    switches=0
    while read -r key value _; do
      case $key in
        voluntary_ctxt_switches: | nonvoluntary_ctxt_switches:) switches=$((switches + value)) ;;
      esac
    done <"$task/status" 2>/dev/null || continue
    echo "$tid $run $switches"
  done
}

measure_span_proc() {
  local seconds=$1 pid
  shift
  local -A first_ns first_sw last_ns last_sw
  local end tid run switches
  sample_all() {
    for pid in "$@"; do
      while read -r tid run switches; do
        [[ -v "first_ns[$pid.$tid]" ]] || {
          # A thread that starts within the span counts from nothing.
          if ((initial)); then first_ns[$pid.$tid]=$run first_sw[$pid.$tid]=$switches
          else first_ns[$pid.$tid]=0 first_sw[$pid.$tid]=0; fi
        }
        last_ns[$pid.$tid]=$run last_sw[$pid.$tid]=$switches
      done < <(thread_figures "$pid")
    done
  }
  local initial=1
  sample_all "$@"
  initial=0
  end=$(($(date +%s%N) + seconds * 1000000000))
  while (($(date +%s%N) < end)); do
    sleep 0.05
    sample_all "$@"
  done
  local key ns sw
  for pid in "$@"; do
    ns=0 sw=0
    for key in "${!last_ns[@]}"; do
      [[ $key == "$pid".* ]] || continue
      ns=$((ns + last_ns[$key] - first_ns[$key]))
      sw=$((sw + last_sw[$key] - first_sw[$key]))
    done
    echo "$ns $sw"
  done
}
