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

source "$(dirname "$0")/display.sh"

start_display
"$exe" --pass-rate "$rate" 2>/dev/null &
pids+=("$!")
title_shown() { xdotool search --onlyvisible --name "^${caption}\$" >/dev/null 2>&1; }
wait_for 10 title_shown || { echo "the title window did not open"; exit 1; }
sleep 8  # the introduction
id="$(xdotool search --onlyvisible --name "^${caption}\$" | head -n 1)"
read -r left top < <(xwininfo -id "$id" | awk '/Absolute upper-left X/ {l=$4} /Absolute upper-left Y/ {t=$4} END {print l, t}')
xdotool mousemove $(( left + 300 )) $(( top + 457 )) click 1
game_shown() { xdotool search --onlyvisible --name "^${caption} : " >/dev/null 2>&1; }
wait_for 10 game_shown || { echo "the game window did not open"; exit 1; }
sleep 1.5  # "Get Ready"
python3 "$(dirname "$0")/measure_latency.py" "$(xdotool search --onlyvisible --name "^${caption} : " | head -n 1)" "$presses"
