#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages of one or more sets, only when some are missing.
#   scripts/install-deps.sh [play] [test] [web]
# play: what building and playing the game needs (the default).
# test: play, and what the tests, benches, sanitizers, fuzzing (clang), the virtual display, the
#       desktop validators and the Debian package's tools need.
# web:  what the browser build and its test need (Node.js and npm, Chromium).
set -euo pipefail

play=(
  build-essential cmake pkg-config
  libsdl2-dev libepoxy-dev libglm-dev libimgui-dev fonts-dejavu-core
  libbullet-dev nlohmann-json3-dev libsqlite3-dev libspdlog-dev libcli11-dev libstb-dev
  librsvg2-bin
)
test=(
  "${play[@]}"
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth libgl1-mesa-dri
  desktop-file-utils appstream
  debhelper dpkg-dev lintian man-db
)
# The browser libraries and emscripten come from scripts/lib/web-deps.sh; the page's build around
# them draws the icons and the page test drives Chromium.
web=(cmake librsvg2-bin fonts-dejavu-core chromium)
# The browser test runs on Node.js and npm: the machine's own when it has them, else Debian's.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  web+=(nodejs npm)
fi

(($# > 0)) || set -- play
packages=()
for set_name in "$@"; do
  case "$set_name" in
    play) packages+=("${play[@]}") ;;
    test) packages+=("${test[@]}") ;;
    web) packages+=("${web[@]}") ;;
    *) echo "install-deps.sh: unknown set '$set_name' (play, test or web)" >&2; exit 2 ;;
  esac
done

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    [[ " ${missing[*]} " == *" $package "* ]] || missing+=("$package")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
echo "Installing missing packages: ${missing[*]}"
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
