#!/usr/bin/env bash
# The web page's tests (./run.sh test-web, after it has built the site): puppeteer-core from
# npm driving Debian's chromium, against the desktop build's screenshots of the same run.
# usage: web/tests/run.sh ROOT [TEST ...]   (tests: firstRun, shapesAndBack, safeArea, hiddenTab, offline,
#   claimSurvivesReloads; all when none is named)
set -euo pipefail
root="$1"
shift
here="$root/web/tests"
command -v npm >/dev/null 2>&1 || "$root/scripts/install-deps.sh" <(echo npm)
# puppeteer-core as locked; it never downloads a browser.
if [ ! -d "$here/node_modules/puppeteer-core" ] ||
  [ "$here/package-lock.json" -nt "$here/node_modules/.package-lock.json" ]; then
  (cd "$here" && npm ci --no-audit --no-fund --loglevel=error)
fi
# The desktop's shots of the same run, to compare the page's with.
jobs="$(nproc 2>/dev/null || echo 2)"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" -j "$jobs" --target douse >/dev/null
shots="$root/build-web/test-shots"
rm -rf "$shots"
mkdir -p "$shots"
(cd "$shots" && "$root/build/douse" --headless --offline --data-dir "$shots/data" \
  --script "$here/first_run_desktop.jsonl")
node "$here/e2e.js" "$root/build-web/site" "$shots" "$@"
