#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package of the game (convoy_<version>_<arch>.deb) from the committed tree and
# says where it is. The build runs in a copy under build/package, so the tree stays clean.
#   scripts/package.sh [OUTPUT_DIR]   (build/package by default)
set -euo pipefail
cd "$(dirname "$0")/.."

out="$(realpath -m "${1:-build/package}")"
./scripts/install-deps.sh test
version="$(dpkg-parsechangelog -S Version)"
upstream="${version%-*}"
work="$out/work"
tree="$work/convoy-$upstream"
rm -rf "$work"
mkdir -p "$tree"
# What git tracks, with the changes not yet committed: what a person building here means to ship.
git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
  xargs -0 cp -P --parents -t "$tree"
log="$work/dpkg-buildpackage.log"
jobs="$(nproc)"
jobs=$((jobs > 6 ? 6 : jobs))
echo "package.sh: building convoy $version (a few minutes the first time; the log is $log)"
# ccache, when the machine has it, keeps later builds quick (CMake takes the launcher from the
# environment); the copy stays in one place so its hits carry over.
if command -v ccache >/dev/null; then
  # debhelper gives the build a home of its own, so the cache is named here.
  CCACHE_DIR="$(ccache --get-config cache_dir)"
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache CCACHE_BASEDIR="$work" CCACHE_DIR
fi
if ! (cd "$tree" && dpkg-buildpackage -b -us -uc -j"$jobs") >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "package.sh: the package build failed; its whole output is in $log" >&2
  exit 1
fi
arch="$(dpkg-architecture -qDEB_HOST_ARCH)"
deb="convoy_${version}_${arch}.deb"
mv -f "$work/$deb" "$out/$deb"
rm -rf "$work"
echo "package.sh: $out/$deb"
