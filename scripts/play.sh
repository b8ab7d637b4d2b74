#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds the game and opens its window. Extra arguments go to the game
# (for example --fullscreen, --mute, --size 720x1280, --verbose; --headless runs it without a window).
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/release
./scripts/install-deps.sh play
build_log="$(mktemp)"

# A silent half minute looks like a hang, so the build shows how far it is: one counter that
# updates in place on a terminal, a line every tenth otherwise. Nothing to build shows nothing.
show_progress() {
  local line percent shown=-1
  while IFS= read -r line; do
    printf '%s\n' "$line" >>"$build_log"
    percent=""
    if [[ $line =~ ^\[\ *([0-9]+)%\]\ (Building|Linking) ]]; then
      percent=$((10#${BASH_REMATCH[1]}))
    elif [[ $line =~ ^\[([0-9]+)/([0-9]+)\]\ (Building|Linking) ]]; then # Ninja counts steps
      percent=$((BASH_REMATCH[1] * 100 / BASH_REMATCH[2]))
    fi
    if [ -z "$percent" ] || ((percent == shown)); then
      continue
    fi
    if [ -t 2 ]; then
      printf '\rplay.sh: building %3d%%' "$percent" >&2
      shown=$percent
    elif ((shown < 0 || percent / 10 > shown / 10)); then
      echo "play.sh: building $percent%" >&2
      shown=$percent
    fi
  done
  if ((shown >= 0)) && [ -t 2 ]; then
    echo >&2
  fi
}

if [ ! -x "$build/src/convoy" ]; then
  echo "play.sh: building the game for the first time; this takes a while (later starts are quick)." >&2
fi
if ! { cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCONVOY_TESTS=OFF -DCONVOY_BENCH=OFF >"$build_log" 2>&1 &&
  cmake --build "$build" --target convoy -j "$(nproc)" 2>&1 | show_progress; }; then
  cat "$build_log" >&2
  echo "play.sh: the build failed (its full output is above); the game was not started." >&2
  rm -f "$build_log"
  exit 1
fi
rm -f "$build_log"
# Without a reachable display the game says so in one line, says what to do and exits with 2.
exec "./$build/src/convoy" "$@"
