#!/usr/bin/env bash
# Install what is missing, build the game and its stand-in archives, and start
# it. ./test.sh builds the rest.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
install_packages "${GAME_PACKAGES[@]}"
build_game
cd "$BUILD_DIR/game"
exec ./skyvelle
