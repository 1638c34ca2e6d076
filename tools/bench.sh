#!/usr/bin/env bash
# Builds and runs every benchmark (build/bin/*_bench) headless, one after the other.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build.sh
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
for bench in build/bin/*_bench; do
  echo "== $(basename "$bench")"
  "$bench"
done
