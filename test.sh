#!/usr/bin/env bash
# Install what is missing, build, and run every test.
#   ./test.sh [ctest options]             the normal build and the whole suite
#   ./test.sh --sanitize [ctest options]  a separate build with AddressSanitizer
#                                         and UndefinedBehaviorSanitizer, every
#                                         test that needs no GPU driver
set -euo pipefail
sanitize=0
if [ "${1:-}" = "--sanitize" ]; then
  sanitize=1
  shift
fi
source "$(dirname "$0")/scripts/common.sh"
install_packages "${GAME_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
jobs="$(build_jobs)"
if [ "$sanitize" -eq 1 ]; then
  build_sanitized_project
  # A fault fails the test at once, with the place it happened.
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
  ctest --test-dir "$SANITIZE_BUILD_DIR" --output-on-failure -j"$jobs" "$@"
  exit 0
fi
build_project
# Render tests use SDL's offscreen driver (EGL on Mesa), so no display is needed.
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$jobs" "$@"
