#!/usr/bin/env bash
# The processor time that the desktop program and its X server take, at --pass-rate 41000 (or the
# rate given), each run on a private X server with a window manager: over 8 s of the title screen from
# its start, and over 8 s of play from 2 s after Continue. With OTHER set to another program's command
# (and OTHER_KEYS to the keys that start its play), that program is measured the same way after each
# run, on its own X server, for the same 8 s of play: the figures side by side.
# Nothing is asserted: the figures are printed for a person to read.
#
#   bench/measure_cpu.sh BUILD_DIR [RUNS] [PASS_RATE]
#   OTHER=/usr/games/some-game OTHER_KEYS=s bench/measure_cpu.sh build/release 3
set -euo pipefail

build="${1:?usage: measure_cpu.sh BUILD_DIR [RUNS] [PASS_RATE]}"
runs="${2:-3}"
rate="${3:-41000}"
exe="$build/quorvex"
caption="Quorvex - By Delmoro"
[ -x "$exe" ] || { echo "missing $exe"; exit 1; }

source "$(dirname "$0")/display.sh"

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# share SECONDS PID...: each process's processor time over that many seconds, as a percentage of a core.
share() {
  local seconds="$1" pid before=() after=() i=0
  shift
  for pid in "$@"; do before+=("$(ticks "$pid")"); done
  local start=$(date +%s%N)
  sleep "$seconds"
  local ns=$(( $(date +%s%N) - start ))
  for pid in "$@"; do
    awk -v t=$(( $(ticks "$pid") - before[i] )) -v hz="$(getconf CLK_TCK)" -v ns="$ns" \
      'BEGIN {printf "%.1f ", 100 * t / hz / (ns / 1e9)}'
    i=$(( i + 1 ))
  done
  echo
}

for run in $(seq "$runs"); do
  start_display
  "$exe" --pass-rate "$rate" 2>/dev/null &
  program=$!
  pids+=("$program")
  wait_for 10 xdotool search --onlyvisible --name "^${caption}\$" >/dev/null || { echo "no title window"; exit 1; }
  read -r title_program title_server < <(share 8 "$program" "$xvfb_pid")
  id="$(xdotool search --onlyvisible --name "^${caption}\$" | head -n 1)"
  read -r left top < <(xwininfo -id "$id" | awk '/Absolute upper-left X/ {l=$4} /Absolute upper-left Y/ {t=$4} END {print l, t}')
  xdotool mousemove $(( left + 300 )) $(( top + 457 )) click 1
  sleep 2
  read -r play_program play_server < <(share 8 "$program" "$xvfb_pid")
  stop_display
  line="run $run, --pass-rate $rate: title $title_program % + X server $title_server %; play $play_program % + X server $play_server %"
  if [ -n "${OTHER:-}" ]; then
    start_display
    $OTHER >/dev/null 2>&1 &
    other=$!
    pids+=("$other")
    sleep 2
    for key in ${OTHER_KEYS:-}; do xdotool key "$key"; done
    sleep 2
    read -r other_program other_server < <(share 8 "$other" "$xvfb_pid")
    stop_display
    line+="; other in play $other_program % + X server $other_server %"
  fi
  echo "$line"
done
