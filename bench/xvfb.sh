# Shared by the benchmark scripts (sourced, not run): start_xvfb starts an Xvfb server on the
# first free display from :90, waits until it answers, adds its process to the caller's `pids`
# array and sets `display` and `server` (its process). It exits the script when none starts.
start_xvfb() {
  local number
  for ((number = 90; number < 190; number++)); do
    [[ -e /tmp/.X$number-lock ]] && continue
    Xvfb ":$number" -noreset -nolisten tcp -screen 0 1024x768x24 >/dev/null 2>&1 &
    server=$!
    pids+=("$server")
    for _ in $(seq 200); do
      if ! kill -0 "$server" 2>/dev/null; then break; fi
      if [[ "$(cat "/tmp/.X$number-lock" 2>/dev/null | tr -d ' ')" == "$server" ]] &&
        xset -display ":$number" q >/dev/null 2>&1; then
        display=":$number"
        return 0
      fi
      sleep 0.05
    done
  done
  echo "$(basename "$0"): cannot start Xvfb" >&2
  exit 1
}
