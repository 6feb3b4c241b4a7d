#!/usr/bin/env bash
# Installs from Debian's packages what each purpose needs, and only what is missing (uses sudo when not
# run as root):
#
#   ./scripts/install-deps.sh PURPOSE...     play, format, suite, windows, web, package; none: all of them
#
#   play      build and run the game: a C++ compiler, CMake, SDL2, SDL2_ttf, fontconfig, the fonts, Xlib
#   format    the format check: clang-format 14
#   suite     the test suite and its sanitizer run: play's, GoogleTest, Google Benchmark, the sprite
#             generator's FreeType, zlib and faces, and the real-window tests' X server and tools
#   windows   the Windows build and its tests: mingw-w64, Wine, pefile, and the real-window tools
#   web       the browser edition and its page tests: Emscripten, Node.js, Chromium, and the browser
#             tests' driver from npm (it drives the system's Chromium and never downloads a browser)
#   package   the Debian package and its checks: dpkg-dev, lintian, the desktop's validators
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

base=(build-essential cmake pkg-config)
play=("${base[@]}" libsdl2-dev libsdl2-ttf-dev libfontconfig-dev fonts-liberation libx11-dev libxext-dev)
x_tools=(xvfb xdotool imagemagick openbox wmctrl x11-utils)
declare -A needs=(
  [play]="${play[*]}"
  [format]="clang-format-14"
  [suite]="${play[*]} libgtest-dev libgmock-dev libbenchmark-dev libfreetype-dev fonts-freefont-ttf zlib1g-dev ${x_tools[*]}"
  [windows]="${base[*]} libgtest-dev g++-mingw-w64-x86-64 wine wine64 python3-pefile ${x_tools[*]}"
  [web]="${base[*]} emscripten nodejs npm chromium fonts-liberation libgtest-dev python3"
  [package]="${play[*]} dpkg-dev lintian desktop-file-utils appstream file"
)
purposes=("$@")
[ ${#purposes[@]} -gt 0 ] || purposes=(play format suite windows web package)

wanted=()
for purpose in "${purposes[@]}"; do
  [ -n "${needs[$purpose]+set}" ] || { echo "unknown purpose '$purpose' (play, format, suite, windows, web, package)" >&2; exit 2; }
  read -r -a each <<<"${needs[$purpose]}"
  wanted+=("${each[@]}")
done

missing=()
for p in $(printf '%s\n' "${wanted[@]}" | sort -u); do
  # A command the machine already has from elsewhere (node and npm may come with the machine) will do.
  case "$p" in nodejs | npm) command -v "${p/nodejs/node}" >/dev/null && continue ;; esac
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The browser tests' driver, from npm at the version tests/web/package.json names.
if printf '%s\n' "${purposes[@]}" | grep -qx web; then
  web_tests="$root/tests/web"
  version="$(sed -n 's/.*"playwright-core": "\(.*\)".*/\1/p' "$web_tests/package.json")"
  if ! grep -qs "\"version\": \"$version\"" "$web_tests/node_modules/playwright-core/package.json"; then
    (cd "$web_tests" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)
  fi
fi
