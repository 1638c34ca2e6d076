#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main program.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
tools/build.sh
cd build/game 2>/dev/null || cd build
exec "$(pwd -P | sed 's|/build.*||')/build/bin/demo" "$@"
