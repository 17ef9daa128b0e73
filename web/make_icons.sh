#!/usr/bin/env bash
# Makes the page's PNG icons (web/icons/douse-<size>.png, which an installed web app's
# launcher needs beside the SVG) from the game's icon, with the desktop build's rasteriser:
#   cmake --build build --target douse_icon_png && web/make_icons.sh build
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
"$build/douse_icon_png" "$root/assets/Icons/douse.svg" "$out" 192 512
for s in 192 512; do cp "$out/${s}x${s}/douse.png" "$root/web/icons/douse-$s.png"; done
