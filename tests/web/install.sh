#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the browser test's packages into build/web-test/node_modules, never into the source
# tree, and only when package.json or the lock changed since the last install. puppeteer-core drives
# Debian's /usr/bin/chromium and never fetches a browser of its own.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
src="$repo/tests/web"
dest="$repo/build/web-test"
stamp="$dest/node_modules/.convoy-lock.sha256"

mkdir -p "$dest"
want="$(cat "$src/package.json" "$src/package-lock.json" | sha256sum | cut -d' ' -f1)"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ] && [ -d "$dest/node_modules/puppeteer-core" ]; then
  echo "web-test: packages up to date in $dest/node_modules"
  exit 0
fi

cp "$src/package.json" "$src/package-lock.json" "$dest/"
PUPPETEER_SKIP_DOWNLOAD=1 PUPPETEER_SKIP_CHROME_DOWNLOAD=1 \
  npm ci --prefix "$dest" --no-audit --no-fund --ignore-scripts
echo "$want" >"$stamp"
echo "web-test: installed into $dest/node_modules"
