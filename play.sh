#!/usr/bin/env bash
# Install what is missing, build, and start the game.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
install_packages
build_project
cd "$BUILD_DIR/game"
exec ./skyvelle
