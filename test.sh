#!/usr/bin/env bash
# Install what is missing, build, and run every test.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
install_packages
build_project
jobs="$(nproc 2>/dev/null || echo 2)"
# Render tests use SDL's offscreen driver (EGL on Mesa), so no display is needed.
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$jobs" "$@"
