#!/usr/bin/env bash
# Installs what is missing, builds only what the main program needs (not the tests or benchmarks), and
# runs it in the game's folder: the Orbifrost world viewer until the game itself exists.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
tools/build.sh worldviewer game_assets
cd build/game
exec ../bin/worldviewer "$@"
