#!/usr/bin/env bash
# Runs a command on a private X server with a window manager, as the real-window scenarios have it: for
# the Win32 back-end's own tests under Wine. The screen is the scenarios' (E2E_SCALE and the rest), or
# WIDTHxHEIGHT with --screen.
#   with-display.sh [--screen WIDTHxHEIGHT] COMMAND...
size=""
if [ "${1:-}" = --screen ]; then
  size="$2"
  shift 2
fi
source "$(dirname "$0")/../e2e/lib.sh"
if [ -n "$size" ]; then
  [[ "$size" =~ ^([0-9]+)x([0-9]+)$ ]] || fail "--screen takes WIDTHxHEIGHT, not $size"
  SCREEN_W="${BASH_REMATCH[1]}" SCREEN_H="${BASH_REMATCH[2]}"
fi
start_display
wineserver -w  # a Wine server of an earlier run serves the display of that run: wait for it to end
status=0
DISPLAY="$display" "$@" || status=$?
wineserver -w  # Wine's own processes end before their display does
exit "$status"
