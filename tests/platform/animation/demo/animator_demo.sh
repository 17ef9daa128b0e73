#!/bin/sh
# Renders the animator demo headless: mid-way through the dialog's reveal and the cover's
# opening (frame 9), and once both have settled. Usage: animator_demo.sh BINARY OUT_DIR
set -e
here=$(cd "$(dirname "$0")" && pwd)
assets=$(mktemp -d)
trap 'rm -rf "$assets"' EXIT
cp -r "$here/Scenes" "$here/Animations" "$assets/"
cp "$here/../../../../assets/Animations/"*.json "$assets/Animations/"
mkdir -p "$2"
printf '%s\n' '{"do":"wait","frames":9}' "{\"do\":\"screenshot\",\"file\":\"$2/animator-mid.png\"}" \
  '{"do":"wait","frames":40}' "{\"do\":\"screenshot\",\"file\":\"$2/animator-end.png\"}" > "$assets/steps.jsonl"
"$1" --headless --assets "$assets" --data-dir "$assets/data" --scene AnimatorDemo --script "$assets/steps.jsonl"
