#!/usr/bin/env bash
# Installs the Debian packages listed in debian-packages.txt (or the list file given) that
# are not installed yet.
# Runs apt-get through sudo when not root (and says what to install when that is not
# allowed). Does nothing when everything is present.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
list="${1:-$here/debian-packages.txt}"

missing=()
while read -r pkg; do
  pkg="${pkg%%#*}"
  pkg="${pkg//[[:space:]]/}"
  [ -n "$pkg" ] || continue
  status="$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)"
  [ "$status" = "install ok installed" ] || missing+=("$pkg")
done <"$list"

[ ${#missing[@]} -eq 0 ] && exit 0

if ! command -v apt-get >/dev/null 2>&1; then
  echo "install-deps: apt-get not found; please install: ${missing[*]}" >&2
  exit 1
fi

install_hint() {
  echo "install-deps: could not install the packages this needs. As root (or an administrator)," >&2
  echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
  echo "then run this again." >&2
  exit 1
}

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || install_hint
  as_root=(sudo)
fi
apt() { "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "$@"; }

echo "install-deps: installing ${missing[*]}"
# A fresh machine (or container) may have no package lists yet: fetch them first rather
# than fail on every package.
if ! compgen -G "/var/lib/apt/lists/*_Packages" >/dev/null; then
  apt update || install_hint
fi
if ! apt install -y --no-install-recommends "${missing[@]}"; then
  apt update || install_hint
  apt install -y --no-install-recommends "${missing[@]}" || install_hint
fi
