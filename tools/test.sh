#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless (offscreen video, dummy audio); then runs
# them all again built with the sanitizers (tools/sanitize.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
tools/build.sh
cd build
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ctest --output-on-failure -j "$(nproc)"
cd ..
tools/sanitize.sh
