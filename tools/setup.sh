#!/usr/bin/env bash
# Installs everything the build, the tests and the game need on Debian bookworm (amd64 host, i386 target).
# Idempotent: skips apt when every package is already present. Run as root.
set -euo pipefail

packages=(
  build-essential gcc-multilib g++-multilib lib32asan8 lib32ubsan1 cmake ninja-build pkg-config lua5.4 luajit
  xvfb xauth xdotool x11-utils jwm
  chromium nlohmann-json3-dev
  libsdl2-dev:i386 libx11-dev:i386 libxext-dev:i386
  libfreeimage-dev:i386
  libfreetype-dev:i386 libfontconfig-dev:i386 fonts-dejavu-core fonts-liberation
  libenet-dev:i386 libsdl2-ttf-dev:i386
  libgtest-dev:i386
  libsndfile1-dev:i386 libmpg123-dev:i386 libopenmpt-dev:i386 libfluidsynth-dev:i386 fluid-soundfont-gm libmp3lame-dev:i386
  libavformat-dev:i386 libavcodec-dev:i386 libswscale-dev:i386 libswresample-dev:i386 libavutil-dev:i386
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "setup: missing packages (${missing[*]}); run as root: sudo $0" >&2
  exit 1
fi

dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
