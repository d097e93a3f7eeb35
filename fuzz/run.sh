#!/usr/bin/env bash
# Builds the fuzz preset and fuzzes the scene reader for SECONDS (default 60), from a corpus in
# build-fuzz/ seeded with the shipped scenes and the test fixtures. Exits non-zero on any crash,
# leak or timeout; the failing input is left in build-fuzz/findings/.
set -euo pipefail
# All in one function, read whole before it runs: an edit to this file during an hour-long
# run changes nothing under it.
main() {
  local seconds="${1:-60}"
  if ! [[ "$seconds" =~ ^[0-9]+$ ]]; then
    echo "usage: fuzz/run.sh [SECONDS]" >&2
    exit 2
  fi
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  cd "$root"
  # shellcheck source=tools/lib.sh
  . tools/lib.sh
  install_missing clang libclang-rt-14-dev cmake make libpugixml-dev
  jobs="${FUZZ_BUILD_JOBS:-$(nproc)}"

  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz --target scene_fuzzer -j"$jobs"

  corpus=build-fuzz/corpus
  findings=build-fuzz/findings
  mkdir -p "$corpus" "$findings"
  # Seeds: every scene and fixture, copied under its content's hash so reruns add nothing twice.
  while IFS= read -r -d '' f; do
    cp "$f" "$corpus/seed-$(sha1sum "$f" | cut -c1-16)"
  done < <(find scenes tests/fixtures -name '*.svg' -type f -print0)

  # A private copy of the target, so a rebuild during a long run changes nothing under it.
  work="$(mktemp -d build-fuzz/run.XXXXXX)"
  trap 'rm -rf "$work"' EXIT
  cp build-fuzz/bin/scene_fuzzer "$work/"

  echo "fuzzing for ${seconds}s; corpus $(ls "$corpus" | wc -l) files"
  set +e
  "$work/scene_fuzzer" "$corpus" \
    -max_total_time="$seconds" -max_len=400000 -timeout=10 -rss_limit_mb=2048 \
    -dict=fuzz/scene.dict \
    -artifact_prefix="$findings/" -print_final_stats=1 \
    ${FUZZ_WORKERS:+-fork=$FUZZ_WORKERS -ignore_crashes=0}
  status=$?
  set -e
  echo "corpus now $(ls "$corpus" | wc -l) files"
  if [[ $status -ne 0 ]]; then
    echo "fuzz/run.sh: the fuzzer failed (status $status); inputs in $findings/" >&2
    ls -l "$findings" >&2
  fi
  exit $status
}
main "$@"
exit
