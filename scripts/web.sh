#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the game for the browser into build/web (convoy.html with its .js, .wasm and the preloaded
# .data) and serves it on this machine: open the address it prints. Installs what is missing and
# builds the browser libraries first (once: a few minutes the first time).
#   scripts/web.sh [--no-serve] [--host ADDRESS] [--port N]
# --no-serve only builds. --host 0.0.0.0 lets a phone on the same network open the game (the
# address to type is this machine's own on that network).
set -euo pipefail
cd "$(dirname "$0")/.."

serve=1
host=127.0.0.1
port=8080
while (($# > 0)); do
  case "$1" in
    --no-serve) serve=0 ;;
    --host) host="${2:?--host needs an address}"; shift ;;
    --port) port="${2:?--port needs a number}"; shift ;;
    -h | --help) sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option $1 (try --help)" >&2; exit 2 ;;
  esac
  shift
done

./scripts/install-deps.sh web
./scripts/lib/web-deps.sh
# shellcheck source=/dev/null
source build/web-deps/env.sh

build=build/web
log="$build/build.log"
mkdir -p "$build"
echo "Building the game for the browser into $build (a few minutes the first time)..."
if ! { emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCONVOY_WERROR=ON &&
  cmake --build "$build" -j "$(nproc)"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "web.sh: the browser build failed; its whole output is above and in $log" >&2
  exit 1
fi
echo "Built $build/convoy.html"

if ((serve)); then
  exec node scripts/lib/web-server.mjs "$build" --host "$host" --port "$port"
fi
