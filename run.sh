#!/usr/bin/env bash
# One entry point for players and developers:
#   ./run.sh play [game flags]   set up, build the game alone (Release) and launch it
#   ./run.sh test                set up, build with warnings as errors and run every test
#   ./run.sh build               set up and build only
#   ./run.sh package             set up, build and make the Debian package douse_<version>_<arch>.deb
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cmd="${1:-play}"
[ $# -gt 0 ] && shift

usage() {
  echo "usage: ./run.sh play|test|build|package [args]" >&2
  exit 2
}
# The word is checked before anything is installed.
case "$cmd" in
  play | test | build | package) ;;
  *) usage ;;
esac

"$root/scripts/install-deps.sh"

jobs="$(nproc 2>/dev/null || echo 2)"
targets=() # empty: everything (the game, its tests, the sound synthesiser)
build() { # dir, extra cmake args...
  local dir="$1"; shift
  cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  cmake --build "$dir" -j "$jobs" ${targets[@]+--target "${targets[@]}"}
}

case "$cmd" in
  play)
    # Only the game: a player waits for neither the test suite nor the sound tool.
    targets=(douse)
    build "$root/build"
    exec "$root/build/douse" "$@"
    ;;
  build)
    build "$root/build" "$@"
    ;;
  package)
    build "$root/build" "$@"
    (cd "$root/build" && cpack -G DEB >/dev/null)
    ls "$root"/build/douse_*.deb
    ;;
  test)
    build "$root/build" -DDOUSE_WERROR=ON
    cd "$root/build"
    ctest --output-on-failure -j "$jobs" "$@"
    ;;
esac
