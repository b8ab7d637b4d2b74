#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes docs/gallery.png: every shipped level while its convoy drives the level's hint route, six
# levels a row, each picture a windowed run of the game on a virtual display (xvfb-run). Each run
# starts from a fresh data folder holding the progress of one who reached that level.
# CONVOY_BUILD names a build folder that already holds the game and convoy_gallery; without it
# build/release is built. `--car N` drives garage item N (the chosen car of the garage) instead of
# the starting car.
set -euo pipefail
cd "$(dirname "$0")/.."

# shellcheck source=lib/release-build.sh
source scripts/lib/release-build.sh
release_build convoy convoy_gallery
game="$build/src/convoy"
tool="$build/convoy_gallery"
car=0
if [[ "${1:-}" == "--car" ]]; then
  car="$2"
  shift 2
fi
out="${1:-docs/gallery.png}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One windowed run of level $1 (1-based) with the script steps $2, its last frame into $3.
shoot() {
  local level="$1" steps="$2" picture="$3"
  printf '{"steps": [%s]}\n' "$steps" >"$work/script.json"
  # A virtual display can be taken by another run starting at the same moment: try again then.
  local attempt
  for attempt in 1 2 3; do
    rm -rf "$work/data"
    "$tool" progress "$work/data" "{\"level\":$((level - 1)),\"levelCounter\":$((level - 1)),\"coins\":0}"
    if [[ "$car" != 0 ]]; then
      "$tool" garage "$work/data" "{\"owned\":[0,$car],\"chosen\":$car}"
    fi
    if xvfb-run -a -s "-screen 0 1280x1024x24" "$game" --mute --windowed --size 540x960 \
      --data-dir "$work/data" --script "$work/script.json" --screenshot "$picture" >"$work/run.log" 2>&1; then
      return 0
    fi
    sleep "$attempt"
  done
  tail -n 5 "$work/run.log" >&2
  echo "gallery.sh: level $level: the run for $(basename "$picture") failed" >&2
  exit 1
}

pictures=()
level=0
# The level files in playing order, as the catalogue lists them.
for file in $(grep -o '"levels/[^"]*"' content/catalogue.json | tr -d '"'); do
  level=$((level + 1))
  route="$("$tool" hint "content/$file")"
  start='{"until": {"state": "START", "max_frames": 30}}, {"wait": 30}'
  shoot "$level" "$start, {\"tap\": true}, {\"wait\": 10}, {\"stroke\": {\"from\": \"leader\", \"world\": $route}}, {\"wait\": 75}" \
    "$work/$level.png"
  pictures+=("$work/$level.png")
  echo "gallery.sh: level $level done"
done

mkdir -p "$(dirname "$out")"
"$tool" montage "$out" 6 160 "${pictures[@]}"
echo "gallery.sh: wrote $out"
