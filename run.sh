#!/usr/bin/env bash
# One entry point for players and developers:
#   ./run.sh play [game flags]   set up, build the game alone (Release) and launch it
#   ./run.sh test                set up, build with warnings as errors and run every test
#   ./run.sh build               set up and build only
#   ./run.sh package             set up, build and make the Debian package douse_<version>_<arch>.deb
#   ./run.sh test-sanitize       every test and the level verifier under the Address and
#                                UndefinedBehavior sanitizers (built in build-sanitize/)
#   ./run.sh web                 build the web page into build-web/site/ (Debian's Emscripten;
#                                the wasm libraries are built once into ~/.cache/douse-web)
#   ./run.sh web-serve [PORT]    build it and serve it on http://localhost:PORT/ (8080)
#   ./run.sh test-web            build it and run its tests in Debian's chromium
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cmd="${1:-play}"
[ $# -gt 0 ] && shift

usage() {
  echo "usage: ./run.sh play|test|build|package|test-sanitize|web|web-serve|test-web [args]" >&2
  exit 2
}
# The word is checked before anything is installed.
case "$cmd" in
  play | test | build | package | test-sanitize | web | web-serve | test-web) ;;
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

# The web page: the wasm libraries from Debian source packages, kept outside the clone
# under the recipe's hash (DOUSE_WEB_CACHE moves it), then the game with Emscripten.
web_build() {
  "$root/scripts/install-deps.sh" "$root/scripts/debian-packages-web.txt"
  local cache="${DOUSE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/douse-web}"
  local key
  key="$(sha256sum "$root/web/deps.sh" | cut -c1-16)"
  if [ "$(cat "$cache/prefix/.done" 2>/dev/null)" != "$key" ]; then
    echo "web: building the wasm libraries into $cache (once; a few minutes)"
    rm -rf "$cache/prefix" "$cache/build"
    "$root/web/deps.sh" "$cache"
    echo "$key" >"$cache/prefix/.done"
  fi
  export NODE_PATH=/usr/share/nodejs # emcc's optimiser finds Debian's acorn there
  local web_jobs=$((jobs < 4 ? jobs : 4))
  emcmake cmake -S "$root" -B "$root/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$cache/prefix" -DCMAKE_FIND_ROOT_PATH="$cache/prefix" >/dev/null
  cmake --build "$root/build-web" -j "$web_jobs"
  echo "web: the site is in $root/build-web/site/"
}

case "$cmd" in
  web)
    web_build
    ;;
  web-serve)
    web_build
    exec /usr/bin/python3 "$root/web/serve.py" "$root/build-web/site" "${1:-8080}"
    ;;
  test-web)
    web_build
    "$root/web/tests/run.sh" "$root" "$@"
    ;;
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
  test-sanitize)
    # clang, whose libFuzzer the fuzz targets link: they share the build and get a short run.
    "$root/scripts/install-deps.sh" "$root/scripts/debian-packages-sanitize.txt"
    export CC=clang CXX=clang++
    build "$root/build-sanitize" -DDOUSE_WERROR=ON -DDOUSE_SANITIZE=ON -DDOUSE_FUZZ=ON
    # Any report ends the program with an error, so the test or run it happens in fails.
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1"
    export LSAN_OPTIONS="suppressions=$root/tests/sanitize/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    cd "$root/build-sanitize"
    # The suite holds the level verifier too, one test per section.
    ctest --output-on-failure -j "$jobs" "$@"
    "$root/scripts/fuzz.sh" smoke 5
    ;;
esac
