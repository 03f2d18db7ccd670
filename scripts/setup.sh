#!/usr/bin/env bash
# Shared set-up of ./play.sh and ./test.sh: installs the Debian packages that
# are missing, then configures and builds into build/. Quick when nothing changed.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${FEATHERPOP_BUILD_DIR:-$root/build}"

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libchipmunk-dev nlohmann-json3-dev libpugixml-dev libsqlite3-dev
  libgtest-dev libbenchmark-dev default-jdk-headless python3 clang-format
  libcairo2-dev librsvg2-dev libfreetype-dev libmp3lame-dev
  fonts-dejavu-core fonts-comfortaa fonts-quicksand
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja ${FEATHERPOP_CMAKE_ARGS:-}
fi
cmake --build "$build" --parallel "$(nproc)"
