# Shared by the benchmark scripts (sourced, not run): the CPU time that a process has used.
#
# cpu_ticks PID: user plus system time in clock ticks (getconf CLK_TCK a second), fields 14
# and 15 of its stat line, counted after the command name, which may hold spaces. An idle
# program uses only a few ticks in 20 s, so the scripts prefer cpu_ns where the kernel has
# it.
cpu_ticks() {
  local stat
  stat=$(<"/proc/$1/stat")
  stat=${stat##*) }
  read -r -a fields <<<"$stat"
  echo $((fields[11] + fields[12]))
}

# cpu_ns PID: the run time of all the threads of a process in nanoseconds, the first field
# of each thread's schedstat; 0 when the kernel keeps no such figure. A thread that ends
# while it is read is left out.
cpu_ns() {
  local total=0 task run
  for task in /proc/"$1"/task/*/schedstat; do
    read -r run _ 2>/dev/null <"$task" || continue
    total=$((total + run))
  done
  echo "$total"
}

# wakeups PID: the context switches of all the threads of a process so far, voluntary (a
# thread slept and was woken) and involuntary: how often the program was woken.
wakeups() {
  local total=0 task key value
  for task in /proc/"$1"/task/*/status; do
    while read -r key value _; do
      case $key in
        voluntary_ctxt_switches: | nonvoluntary_ctxt_switches:) total=$((total + value)) ;;
      esac
    done <"$task" 2>/dev/null || continue
  done
  echo "$total"
}
