#!/usr/bin/env bash
# Builds and runs the benchmarks (build/bin/*_bench) headless, one after the other: all of them, or those
# named (tools/bench.sh kernels compiler). Arguments after "--" go to each benchmark run.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build.sh
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
names=() extra=()
while [ $# -gt 0 ]; do
  if [ "$1" = "--" ]; then shift; extra=("$@"); break; fi
  names+=("$1"); shift
done
for bench in build/bin/*_bench; do
  name=$(basename "$bench" _bench)
  if [ ${#names[@]} -gt 0 ] && [[ ! " ${names[*]} " =~ " $name " ]]; then continue; fi
  echo "== $name"
  "$bench" "${extra[@]}"
done
