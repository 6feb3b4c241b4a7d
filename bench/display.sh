# What the measuring scripts share: a work folder, the processes to end on exit, waiting, and a private
# X server with a window manager. Sourced, never run.
work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
# wait_for SECONDS COMMAND...: until the command succeeds, or fails after that long.
wait_for() {
  local deadline=$(( $(now_ms) + $1 * 1000 ))
  shift
  until "$@"; do [ "$(now_ms)" -lt "$deadline" ] || return 1; sleep 0.05; done
}

# start_display [WIDTHxHEIGHT]: a private X server (1024 x 768 unless told) and a window manager; sets
# DISPLAY and xvfb_pid. stop_display ends them and every process started since.
start_display() {
  rm -f "$work/display"
  Xvfb -displayfd 3 -nolisten tcp -screen 0 "${1:-1024x768}x24" 3>"$work/display" 2>/dev/null &
  xvfb_pid=$!
  pids+=("$xvfb_pid")
  wait_for 15 test -s "$work/display"
  export DISPLAY=":$(head -n 1 "$work/display")"
  openbox --sm-disable >/dev/null 2>&1 &
  pids+=("$!")
  wait_for 15 wmctrl -m >/dev/null 2>&1
}
stop_display() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  pids=()
}
