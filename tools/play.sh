#!/usr/bin/env bash
# Installs what is missing, builds only what the game needs (not the tests or benchmarks), and starts
# Orbifrost in the game's folder. Arguments are passed to the game; VORN_DISPLAY=window keeps it in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
tools/build.sh orbifrost game_assets
cd build/game
exec ../bin/orbifrost "$@"
