#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes docs/levels.md: every shipped level as the solver rates it, one table row a level.
# CONVOY_BUILD names a build folder that already holds the game and convoy_level_table; without it
# build/release is built. With --write-hints the solver also writes each level's hint route first.
set -euo pipefail
cd "$(dirname "$0")/.."

# shellcheck source=lib/release-build.sh
source scripts/lib/release-build.sh
release_build convoy convoy_level_table
hints=()
if [[ "${1:-}" == "--write-hints" ]]; then
  hints=(--write-hints)
fi

report="$(mktemp)"
trap 'rm -f "$report"' EXIT
"$build/src/convoy" --solve "${hints[@]}" --content content >"$report"
"$build/convoy_level_table" content <"$report" >docs/levels.md
echo "levels-doc.sh: wrote docs/levels.md ($(wc -l <"$report") levels)"
