#!/usr/bin/env bash
# The libFuzzer targets of tests/fuzz, built with clang in the sanitizer build (build-sanitize/,
# AddressSanitizer and UndefinedBehaviorSanitizer on), each seeded from the shipped files
# that tests/fuzz/seeds.txt names.
#   scripts/fuzz.sh smoke [SECONDS]          build, then run every target for SECONDS (5)
#   scripts/fuzz.sh run TARGET [FLAGS ...]   build and run one target with libFuzzer flags,
#                                            e.g. scripts/fuzz.sh run json -runs=1000000
# Inputs found to add coverage are kept in build-sanitize/fuzz/corpus/TARGET; an input that
# crashes, times out or runs out of memory is written to build-sanitize/fuzz/ and named.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-sanitize"
work="$build/fuzz"
jobs="$(nproc 2>/dev/null || echo 2)"
mapfile -t targets < <(sed -n 's/^\([a-z_]*\):.*/\1/p' "$root/tests/fuzz/seeds.txt")

seeds() { # target: the shipped files it starts from
  local line
  line="$(grep "^$1:" "$root/tests/fuzz/seeds.txt" || true)"
  if [ -z "$line" ]; then
    echo "fuzz: no target \"$1\" (one of: ${targets[*]})" >&2
    return 2
  fi
  for p in ${line#*:}; do find "$root/assets/$p" -type f; done
}

build() {
  "$root/scripts/install-deps.sh"
  "$root/scripts/install-deps.sh" "$root/scripts/debian-packages-sanitize.txt"
  # The compiler is chosen when the folder is first set up.
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DDOUSE_WERROR=ON -DDOUSE_SANITIZE=ON -DDOUSE_FUZZ=ON >/dev/null
  cmake --build "$build" -j "$jobs" --target "${targets[@]/#/fuzz_}"
}

run() { # target, libFuzzer flags...
  local t="$1"
  shift
  local seedDir="$work/seeds/$t" corpus="$work/corpus/$t" n=0
  rm -rf "$seedDir"
  mkdir -p "$seedDir" "$corpus"
  while read -r f; do
    n=$((n + 1))
    cp "$f" "$seedDir/$n-$(basename "$f")"
  done < <(seeds "$t")
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
  export LSAN_OPTIONS="suppressions=$root/tests/sanitize/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  (cd "$work" && "$build/fuzz_$t" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 "$corpus" "$seedDir" "$@")
}

cmd="${1:-smoke}"
[ $# -gt 0 ] && shift
case "$cmd" in
  smoke)
    seconds="${1:-5}"
    build
    mkdir -p "$work"
    for t in "${targets[@]}"; do
      log="$work/smoke-$t.log"
      if ! run "$t" -max_total_time="$seconds" >"$log" 2>&1; then
        tail -n 60 "$log" >&2
        echo "fuzz: $t failed (whole output in $log)" >&2
        exit 1
      fi
      runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
      echo "fuzz: $t: $runs runs in ${seconds} s, no crash"
    done
    ;;
  run)
    [ $# -ge 1 ] || { echo "usage: scripts/fuzz.sh run TARGET [libFuzzer flags]" >&2; exit 2; }
    seeds "$1" >/dev/null
    build
    run "$@"
    ;;
  *)
    echo "usage: scripts/fuzz.sh smoke [SECONDS] | run TARGET [libFuzzer flags]" >&2
    exit 2
    ;;
esac
