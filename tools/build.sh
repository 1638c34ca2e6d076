#!/usr/bin/env bash
# Configures and builds into build/ (programs in build/bin/, the game's folder in build/game/): everything,
# or only the targets named (with what they need), as in `tools/build.sh worldviewer game_assets`.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" ${1:+--target "$@"}
