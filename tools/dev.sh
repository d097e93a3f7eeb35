#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds, and plays or tests. Installs only what is missing.
#   tools/dev.sh play [play options]   build and start the game in a window
#   tools/dev.sh test                  build and run every test (what CI runs), all through
#                                      CTest: unit and command-line tests, the desktop window
#                                      under Xvfb, the browser build in chromium and WebKit, a
#                                      minute of fuzzing; then the unit and command-line tests
#                                      again under ASan/UBSan
#   tools/dev.sh build                 set up and build only
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(g++ cmake make pkg-config git python3 libsdl2-dev libsdl2-mixer-dev libcairo2-dev
  libpugixml-dev libgtest-dev libgmock-dev libbenchmark-dev librsvg2-bin xvfb xauth python3-numpy
  python3-pil)

# shellcheck source=tools/lib.sh
. tools/lib.sh

build() {
  local preset=$1
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$(nproc)"
}

case "${1:-}" in
  play)
    shift
    install_missing "${PACKAGES[@]}"
    build default
    exec build/bin/dressup play "$@"
    ;;
  build)
    install_missing "${PACKAGES[@]}"
    build default
    ;;
  test)
    install_missing "${PACKAGES[@]}" libclang-rt-14-dev clang
    build default
    ctest --preset default -j"$(nproc)"
    build asan
    ctest --preset asan -j"$(nproc)"
    ;;
  *)
    echo "usage: tools/dev.sh play|test|build" >&2
    exit 2
    ;;
esac
