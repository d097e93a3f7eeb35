#!/usr/bin/env bash
# The long reliability runs, beyond what CI has time for: the soak (thousands of scene switches,
# tens of thousands of taps) with resident memory reported, the same under AddressSanitizer and
# LeakSanitizer, the tap storm with large counts, the costly scene files at full size, the target
# sweep over every doll scene, colour truth under every swatch, and an hour of fuzzing. Stops at
# the first failure. Usage:
# tools/long_runs.sh [FUZZ_SECONDS]   (default 3600)
set -euo pipefail
# All in one function, read whole before it runs: an edit to this file during an hour-long
# run changes nothing under it.
main() {
  fuzz_seconds="${1:-3600}"
  if ! [[ "$fuzz_seconds" =~ ^[0-9]+$ ]]; then
    echo "usage: tools/long_runs.sh [FUZZ_SECONDS]" >&2
    exit 2
  fi
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  cd "$root"
  jobs="$(nproc)"

  echo "== build (default and asan)"
  cmake --preset default >/dev/null && cmake --build --preset default -j"$jobs" --target reliability_tests
  cmake --preset asan >/dev/null && cmake --build --preset asan -j"$jobs" --target reliability_tests

  echo "== soak: 3000 settled switches, 60000 taps"
  DRESSUP_SOAK_SWITCHES=3000 DRESSUP_SOAK_TAPS=60000 \
    build/bin/reliability_tests --gtest_filter='LongSession.*'

  echo "== soak under AddressSanitizer and LeakSanitizer: 500 settled switches, 20000 taps"
  ASAN_OPTIONS=detect_leaks=1 DRESSUP_SOAK_SWITCHES=500 DRESSUP_SOAK_TAPS=20000 \
    build-asan/bin/reliability_tests --gtest_filter='LongSession.*'

  echo "== tap storms: 500000 steps per variant, 250000 with the house advert"
  DRESSUP_STORM_TAPS=500000 build/bin/reliability_tests --gtest_filter='Variants/TapStorm.*:TapStormWithHouseAdvert.*'

  echo "== target sweep: every doll scene on the phone, every category and the done view"
  DRESSUP_SWEEP_ALL=1 build/bin/reliability_tests --gtest_filter='TargetSweep.*'

  echo "== ad-loaded storm: 200000 events"
  DRESSUP_AD_EVENTS=200000 build/bin/reliability_tests --gtest_filter='AdLoadedStorm.*'

  echo "== costly scene files at full size: time and peak memory of check, render and the game"
  # shellcheck source=tools/lib.sh
  . tools/lib.sh
  install_missing time
  cmake --build --preset default -j"$jobs" --target dressup
  tools/costly_figures.py --size whole build/bin/dressup

  echo "== colour truth: every item of every doll scene under every swatch"
  install_missing python3-numpy python3-pil
  tests/scenes/colour_truth.py --all -j "$jobs" build/bin/dressup

  echo "== fuzzing for ${fuzz_seconds}s"
  fuzz/run.sh "$fuzz_seconds"
  echo "== all long runs passed"
}
main "$@"
exit
