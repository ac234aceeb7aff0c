# Shared by the benchmark scripts (sourced, not run): start_xvfb starts an Xvfb server on a
# display that the server itself picks as free (-displayfd), so that scripts run at the same
# time on a shared machine never collide, waits until it answers, adds its process to the
# caller's `pids` array and sets `display` and `server` (its process). It exits the script
# when none starts.
start_xvfb() {
  local fifo number=""
  fifo=$(mktemp -u /tmp/lumo-xvfb.XXXXXX)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1024x768x24 3>"$fifo" >/dev/null 2>&1 &
  server=$!
  pids+=("$server")
  read -r -t 10 number <"$fifo" || true
  rm -f "$fifo"
  if [[ -n "$number" ]]; then
    for _ in $(seq 200); do
      if xset -display ":$number" q >/dev/null 2>&1; then
        display=":$number"
        return 0
      fi
      sleep 0.05
    done
  fi
  echo "$(basename "$0"): cannot start Xvfb" >&2
  exit 1
}

# start_bus: starts a D-Bus session bus for one program of the caller's, adds its process to
# `pids` and sets `bus` to its address, so that no program a benchmark starts reaches, or
# starts, a bus of anyone else's.
start_bus() {
  local out
  out=$(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1)
  bus=$(sed -n 1p <<<"$out")
  pids+=("$(sed -n 2p <<<"$out")")
}

# bench_session [PATH...]: makes `pids`, the processes of the script that start_xvfb and
# start_bus (and the script itself) add to, and `runtime`, a runtime folder of the user's
# own, which Qt wants; when the script ends, stops those processes and removes the folder
# and the PATHs given.
bench_session() {
  pids=()
  runtime=$(mktemp -d)
  chmod 700 "$runtime"
  session_paths=("$runtime" "$@")
  trap end_bench_session EXIT
}

end_bench_session() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "${session_paths[@]}"
}
