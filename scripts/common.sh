#!/usr/bin/env bash
# Shared by play.sh and test.sh: install what is missing, then build.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${SKYVELLE_BUILD_DIR:-$ROOT/build}"
SANITIZE_BUILD_DIR="${SKYVELLE_SANITIZE_BUILD_DIR:-$ROOT/build-sanitize}"

# The Debian packages that build the game and its stand-in archives, and that
# it needs to run.
GAME_PACKAGES=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-ttf-dev libfontconfig-dev
  libmpg123-dev libmp3lame-dev zlib1g-dev
  libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  fonts-ipafont-gothic
)
# What the tests, the benchmarks, the scene shots and the fuzz targets need
# besides.
TEST_PACKAGES=(
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libpng-dev
  xvfb xauth
  clang libclang-rt-14-dev libfuzzer-14-dev
)

# install_packages <package>...: installs those of them that are missing.
install_packages() {
  local missing=() p
  for p in "$@"; do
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

build_jobs() {
  nproc 2>/dev/null || echo 2
}

# Whether the build folder holds a finished configure: a cache, and the
# generator's build file, which an interrupted configure leaves out.
build_folder_configured() {
  [ -f "$BUILD_DIR/CMakeCache.txt" ] && { [ -f "$BUILD_DIR/Makefile" ] || [ -f "$BUILD_DIR/build.ninja" ]; }
}

# The game and its stand-in archives (the target "game"). A fresh build
# folder is configured without the tests, benchmarks and fuzz targets, whose
# packages and configure time the game does not need. A folder already
# configured is built as it is: a CMakeLists.txt changed since makes the build
# configure it again, and a folder ./test.sh configured keeps its tests.
build_game() {
  if ! build_folder_configured; then
    cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKYVELLE_BUILD_TESTS=OFF >/dev/null
  fi
  cmake --build "$BUILD_DIR" -j"$(build_jobs)" --target game
}

# Everything: the game, the tools, the tests, the benchmarks and the fuzz
# targets.
build_project() {
  cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKYVELLE_BUILD_TESTS=ON >/dev/null
  cmake --build "$BUILD_DIR" -j"$(build_jobs)"
}

# The game code and the tests under AddressSanitizer and UndefinedBehaviorSanitizer,
# without the SDL backend: its tests need a GPU driver.
build_sanitized_project() {
  # Light optimisation and line tables only: the build is most of the run's time.
  cmake -S "$ROOT" -B "$SANITIZE_BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" \
        -DSKYVELLE_SANITIZE=ON -DSKYVELLE_BUILD_SDL=OFF >/dev/null
  cmake --build "$SANITIZE_BUILD_DIR" -j"$(build_jobs)"
}
