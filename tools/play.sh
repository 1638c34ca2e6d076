#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main program in the game's folder: the Orbifrost world
# viewer until the game itself exists.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
tools/build.sh
cd build/game
exec ../bin/worldviewer "$@"
