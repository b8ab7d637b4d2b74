# SPDX-License-Identifier: MIT
# Sourced by the docs scripts: sets $build to CONVOY_BUILD when it names a build folder that already
# holds what they need, else installs what is missing and builds the given targets in build/release.
# Usage: release_build TARGET...
release_build() {
  build="${CONVOY_BUILD:-build/release}"
  if [[ -z "${CONVOY_BUILD:-}" ]]; then
    ./scripts/install-deps.sh play
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCONVOY_TESTS=OFF -DCONVOY_BENCH=OFF >/dev/null
    cmake --build "$build" --target "$@" -j "$(nproc)" >/dev/null
  fi
}
