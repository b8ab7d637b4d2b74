#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, checks the desktop entry and the metainfo, builds the Debian package
# and plays it unpacked, then builds and runs every test twice: in a normal build and under
# AddressSanitizer + UndefinedBehaviorSanitizer; then builds the game for the browser and plays it
# in headless Chromium (tests/web); then fuzzes the readers of outside input for a short while
# (scripts/fuzz.sh). Fails if any stage fails.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh test web
jobs="$(nproc)"

run_suite() {
  local dir="$1"
  shift
  cmake -S . -B "$dir" -DCONVOY_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

# The desktop entry and the metainfo first: seconds to check, and a fault names its line.
echo "== desktop entry and metainfo =="
desktop-file-validate desktop/*.desktop
appstreamcli validate --no-net desktop/*.metainfo.xml

# The Debian package as a player would get it: unpacked, the game wins level 1 headless with the
# content it finds from its own folder, carries no folder of this machine, and lintian finds nothing.
echo "== Debian package =="
./scripts/package.sh
deb="$(ls build/package/convoy_*.deb)"
unpacked="$(mktemp -d)"
trap 'rm -rf "$unpacked"' EXIT
dpkg -x "$deb" "$unpacked/root"
"$unpacked/root/usr/games/convoy" --headless --data-dir "$unpacked/data" \
  --script web/scripts/level01-win.json --trace "$unpacked/trace.jsonl"
if ! tail -n 1 "$unpacked/trace.jsonl" | grep -q '"event":"end","state":"FINISH"'; then
  echo "test.sh: the packaged game did not finish level 1; its trace ends with:" >&2
  tail -n 3 "$unpacked/trace.jsonl" >&2
  exit 1
fi
if strings "$unpacked/root/usr/games/convoy" | grep -F -e "$PWD" -e "$(realpath build)"; then
  echo "test.sh: the packaged game carries the folders of this machine above" >&2
  exit 1
fi
man -l "$unpacked/root/usr/share/man/man6/convoy.6.gz" >/dev/null
lintian --fail-on error,warning "$deb"
echo "packaged game won level 1; lintian: no error or warning"

echo "== normal build =="
run_suite build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo

echo "== AddressSanitizer + UndefinedBehaviorSanitizer =="
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
run_suite build/sanitize -DCMAKE_BUILD_TYPE=Debug -DCONVOY_SANITIZE=ON -DCONVOY_BENCH=OFF

echo "== browser build, played in headless Chromium =="
(
  unset ASAN_OPTIONS UBSAN_OPTIONS
  ./scripts/web.sh --no-serve
  ./tests/web/install.sh
  node --test tests/web/server-test.mjs
  node tests/web/browser-test.mjs build/web
)

echo "== fuzzing =="
./scripts/fuzz.sh

echo "All tests passed in both builds and in the browser, and the fuzzers found nothing."
