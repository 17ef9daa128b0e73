#!/bin/sh
# Runs the raw Box2D reference and `douse --bench physics` alternately and prints both lines
# and the ratio of their median times per step.
#   tools/bench/physics_vs_box2d.sh [build dir] [rounds]
set -eu
build=${1:-build}
rounds=${2:-3}
ref=/tmp/douse-bench-box2d
mkdir -p "$ref"
cp /work/shared/bench/Makefile /work/shared/bench/bench_box2d.cpp "$ref"/
make -s -C "$ref"
out=$(mktemp)
i=0
while [ "$i" -lt "$rounds" ]; do
  "$ref"/bench_box2d | tee -a "$out"
  "$build"/douse --bench physics | tee -a "$out"
  i=$((i + 1))
done
awk '{
  for (f = 1; f <= NF; ++f) { split($f, kv, "="); v[kv[1]] = kv[2] }
  if (v["impl"] == "douse") d[++nd] = v["ms_per_step"]; else r[++nr] = v["ms_per_step"]
}
function median(a, n,   i, j, t) {
  for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
  return a[int((n + 1) / 2)]
}
END { printf "median ms_per_step: box2d=%.4f douse=%.4f ratio=%.3f\n", median(r, nr), median(d, nd), median(d, nd) / median(r, nr) }' "$out"
rm -f "$out"
