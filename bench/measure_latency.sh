#!/usr/bin/env bash
# How soon a key press shows on screen at --pass-rate 41000 (or the rate given): the program on a
# private X server with a window manager, a game started, then bench/measure_latency.py presses the
# arrow keys and watches the ship. Nothing is asserted: the figures are printed for a person to read.
#
#   bench/measure_latency.sh BUILD_DIR [PASS_RATE] [PRESSES]
set -euo pipefail

build="${1:?usage: measure_latency.sh BUILD_DIR [PASS_RATE] [PRESSES]}"
rate="${2:-41000}"
presses="${3:-60}"
exe="$build/quorvex"
caption="Quorvex - By Delmoro"
[ -x "$exe" ] || { echo "missing $exe"; exit 1; }

work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
wait_for() {
  local deadline=$(( $(now_ms) + $1 * 1000 ))
  shift
  until "$@"; do [ "$(now_ms)" -lt "$deadline" ] || return 1; sleep 0.05; done
}

Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/display" 2>/dev/null &
pids+=("$!")
wait_for 15 test -s "$work/display"
export DISPLAY=":$(head -n 1 "$work/display")"
openbox --sm-disable >/dev/null 2>&1 &
pids+=("$!")
wait_for 15 wmctrl -m >/dev/null 2>&1
"$exe" --pass-rate "$rate" 2>/dev/null &
pids+=("$!")
title_shown() { xdotool search --onlyvisible --name "^${caption}\$" >/dev/null 2>&1; }
wait_for 10 title_shown
sleep 8  # the introduction
id="$(xdotool search --onlyvisible --name "^${caption}\$" | head -n 1)"
read -r left top < <(xwininfo -id "$id" | awk '/Absolute upper-left X/ {l=$4} /Absolute upper-left Y/ {t=$4} END {print l, t}')
xdotool mousemove $(( left + 300 )) $(( top + 457 )) click 1
game_shown() { xdotool search --onlyvisible --name "^${caption} : " >/dev/null 2>&1; }
wait_for 10 game_shown
sleep 1.5  # "Get Ready"
python3 "$(dirname "$0")/measure_latency.py" "$(xdotool search --onlyvisible --name "^${caption} : " | head -n 1)" "$presses"
