#!/usr/bin/env bash
# Fuzzes id3lib as Corvella uses it (tests/fuzz/TagFuzzTarget.cpp): a native build of the patched
# id3lib with clang-14, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer, run on one core
# at low priority for the given minutes. Not part of CI; it installs what it needs when missing.
#
#   scripts/fuzz.sh [MINUTES]     default 10
#
# Everything it makes lives in build-fuzz/ (git-ignored): build/ the native build, corpus/ the
# corpus that grows from run to run, artifacts/ the inputs that crashed, hung or allocated too
# much, and a log per run. Seeds: tests/tags/fixtures/malformed/ and tests/fuzz/seeds/.
# Each run first replays every fixture and stops if one of them still fails.
#
# Environment:
#   FUZZ_KEEP_GOING=1   keep fuzzing after a failure (libFuzzer's fork mode with one worker), so
#                       one run collects several kinds of fault in artifacts/
#   FUZZ_ARGS="..."     extra libFuzzer flags
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
OUT="$ROOT/build-fuzz"
minutes=${1:-10}
case "$minutes" in
  ''|*[!0-9]*) echo "usage: $0 [MINUTES]" >&2; exit 2 ;;
esac

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

packages=(clang-14 libfuzzer-14-dev zlib1g-dev cmake ninja-build dpkg-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing ${missing[*]}"
  as_root apt-get update
  DEBIAN_FRONTEND=noninteractive as_root apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The id3lib source is fetched with apt-get source at the first configure: that needs the deb-src
# entry that scripts/setup-debian.sh adds.
cmake -S "$ROOT/tests/fuzz" -B "$OUT/build" -G Ninja \
      -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=
nice -n 10 cmake --build "$OUT/build" -j1
fuzzer="$OUT/build/tag_fuzzer"

mkdir -p "$OUT/corpus" "$OUT/seeds" "$OUT/artifacts"
cp "$ROOT"/tests/tags/fixtures/malformed/*.mp3 "$ROOT"/tests/fuzz/seeds/* "$OUT/seeds/"

# Over-long allocations count as faults: no single allocation may exceed 64 MB for inputs of at
# most 64 KB; a run over 10 s is a hang.
flags=(-rss_limit_mb=1024 -malloc_limit_mb=64 -max_len=65536 -timeout=10)
fuzz_flags=(-dict="$ROOT/tests/fuzz/id3.dict")

echo "Replaying the fixtures"
"$fuzzer" "${flags[@]}" "$ROOT"/tests/tags/fixtures/malformed/*.mp3 "$ROOT"/tests/fuzz/seeds/*

log="$OUT/fuzz-$(date +%Y%m%d-%H%M%S).log"
run=("${fuzz_flags[@]}" -max_total_time=$((minutes * 60)) -print_final_stats=1 -artifact_prefix="$OUT/artifacts/")
if [ "${FUZZ_KEEP_GOING:-0}" = 1 ]; then
  run+=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
fi
echo "Fuzzing for $minutes minutes; log: $log"
# shellcheck disable=SC2086
nice -n 10 "$fuzzer" "${flags[@]}" "${run[@]}" ${FUZZ_ARGS:-} "$OUT/corpus" "$OUT/seeds" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
echo "Artifacts (inputs that failed): $(ls "$OUT/artifacts" | wc -l) in $OUT/artifacts"
exit "$status"
