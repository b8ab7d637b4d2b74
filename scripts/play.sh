#!/usr/bin/env bash
# Installs what is missing, builds the game and opens its window. Extra arguments go to the game
# (for example --fullscreen, --mute, --size 720x1280; --headless runs it without a window).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
build_log="$(mktemp)"
if ! { cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DCONVOY_TESTS=OFF -DCONVOY_BENCH=OFF &&
  cmake --build build/release --target convoy -j "$(nproc)"; } >"$build_log" 2>&1; then
  cat "$build_log" >&2
  echo "play.sh: the build failed (output above)." >&2
  rm -f "$build_log"
  exit 1
fi
rm -f "$build_log"
# Without a reachable display the game says so in one line, names --headless and exits with 2.
exec ./build/release/src/convoy "$@"
