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
# besides; the message-box tests show the game's boxes on their own Xvfb.
TEST_PACKAGES=(
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libpng-dev
  xvfb xauth
  clang libclang-rt-14-dev libfuzzer-14-dev
)

# The locks apt and dpkg hold while they work. An install running elsewhere
# (a desktop's automatic updates after its first start) holds them for
# minutes, and apt-get gives up at once, so the scripts wait this many seconds
# first.
PACKAGE_LOCKS=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock
               /var/cache/apt/archives/lock)
PACKAGE_LOCK_WAIT=300

# Prints "<pid> <lock>" for each process holding one of PACKAGE_LOCKS. Read
# from /proc/locks, which any user may read; the lock files are root's alone.
package_lock_holders() {
  local -A lock_at=()
  local lock major minor inode
  for lock in "${PACKAGE_LOCKS[@]}"; do
    read -r major minor inode < <(stat -L -c '%Hd %Ld %i' "$lock" 2>/dev/null) || continue
    lock_at["$(printf '%02x:%02x:%s' "$major" "$minor" "$inode")"]="$lock"
  done
  local _number kind _mode _access pid file _range
  while read -r _number kind _mode _access pid file _range; do
    # "->" marks a process that waits for a lock, not one that holds it.
    if [ "$kind" != "->" ] && [ -n "${lock_at[$file]:-}" ]; then
      echo "$pid ${lock_at[$file]}"
    fi
  done </proc/locks
}

# One line per holder: its process id, name and command line, and the lock.
describe_package_lock_holders() {
  local pid lock name command
  while read -r pid lock; do
    name="$(cat "/proc/$pid/comm" 2>/dev/null)" || name="ended"
    command="$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)" || command=""
    echo "  process $pid ($name: ${command% }) holds $lock"
  done <<<"$1"
}

# Waits while another install holds the package manager; after
# PACKAGE_LOCK_WAIT seconds, names what holds it and fails.
wait_for_package_locks() {
  local holders deadline=$((SECONDS + PACKAGE_LOCK_WAIT)) told=0
  while holders="$(package_lock_holders)" && [ -n "$holders" ]; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "Another package install still holds the package manager after ${PACKAGE_LOCK_WAIT} s:" >&2
      describe_package_lock_holders "$holders" >&2
      echo "Nothing was installed. Let it finish (on a new desktop, the automatic updates), then run this" >&2
      echo "script again." >&2
      return 1
    fi
    if [ "$told" -eq 0 ]; then
      echo "Waiting up to ${PACKAGE_LOCK_WAIT} s for another package install to finish:" >&2
      describe_package_lock_holders "$holders" >&2
      told=1
    fi
    sleep 2
  done
}

# install_packages <package>...: installs those of them that are missing.
install_packages() {
  # One query for them all: each costs a good part of a second on a loaded
  # machine, and a second ./play.sh has nothing else to do here.
  local -A installed=()
  local status package
  while IFS=$'\t' read -r status package; do
    if [ "$status" = "install ok installed" ]; then
      installed["$package"]=1
    fi
  done < <(dpkg-query -W -f='${Status}\t${Package}\n' "$@" 2>/dev/null)
  local missing=() p
  for p in "$@"; do
    if [ -z "${installed[$p]:-}" ]; then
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
  wait_for_package_locks || exit 1
  $sudo apt-get update -qq
  # apt-get waits for the lock itself only when installing, should another
  # install start between the check and this.
  wait_for_package_locks || exit 1
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout="$PACKAGE_LOCK_WAIT" \
        install -y -qq --no-install-recommends "${missing[@]}"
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
