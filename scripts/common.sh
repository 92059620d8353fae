#!/usr/bin/env bash
# Shared by play.sh and test.sh: install what is missing, then build.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${SKYVELLE_BUILD_DIR:-$ROOT/build}"
SANITIZE_BUILD_DIR="${SKYVELLE_SANITIZE_BUILD_DIR:-$ROOT/build-sanitize}"

# Every Debian package the build, the game and the tests need.
PACKAGES=(
  build-essential cmake pkg-config git
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libfontconfig-dev
  libmpg123-dev libmp3lame-dev libpng-dev zlib1g-dev
  libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  fonts-ipafont-gothic
  xvfb xauth
  clang libclang-rt-14-dev libfuzzer-14-dev
)

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "Missing packages: ${missing[*]}" >&2
      echo "Run this script as root once, or install sudo, so they can be installed." >&2
      exit 1
    fi
    sudo="sudo"
  fi
  $sudo apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build_project() {
  local jobs
  jobs="$(nproc 2>/dev/null || echo 2)"
  cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$BUILD_DIR" -j"$jobs"
}

# The game code and the tests under AddressSanitizer and UndefinedBehaviorSanitizer,
# without the SDL backend: its tests need a GPU driver.
build_sanitized_project() {
  local jobs
  jobs="$(nproc 2>/dev/null || echo 2)"
  # Light optimisation and line tables only: the build is most of the run's time.
  cmake -S "$ROOT" -B "$SANITIZE_BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" \
        -DSKYVELLE_SANITIZE=ON -DSKYVELLE_BUILD_SDL=OFF >/dev/null
  cmake --build "$SANITIZE_BUILD_DIR" -j"$jobs"
}
