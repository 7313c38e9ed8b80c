#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz and runs each of them in turn.
#
# Usage: scripts/fuzz.sh [SECONDS-PER-TARGET] [TARGET...]
#   SECONDS-PER-TARGET  default 600; scripts/test.sh runs 25
#   TARGET              decode, encode, text (default: all three)
#
# Seeds come from examples/ (made afresh each time) and fuzz/corpus/; inputs that
# found faults before are in fuzz/regressions/. New coverage is kept in
# build-fuzz/corpus/TARGET; a failing input is written to build-fuzz/findings/.
# To keep a finding: fix it, then copy the input to fuzz/regressions/TARGET/
# under a name that says what it was (the test suite replays it).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(decode encode text)

scripts/deps.sh clang libclang-rt-14-dev
build=build-fuzz
CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDATCODEC_FUZZ=ON \
  -DDATCODEC_BUILD_TESTS=OFF -DDATCODEC_BUILD_GUI=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"

rm -rf "$build/seeds"
"$build/fuzz/datcodec_fuzz_seeds" examples "$build/seeds"
mkdir -p "$build/findings"

# Inputs up to 16 KiB: every sample .dat and every 8-bit sample text fits whole
# (the longest record line far less), and a run's time grows with its input.
# No other process adds to the corpus: it is not read again while the target
# runs (by default every second, all of it, whenever a new input was kept).
options=(-max_len=16384 -reload=0 -print_final_stats=1)

# A hostile count must not make memory grow with it: the limits are far below
# what such a count would ask for, and far above what one record needs.
options+=(-timeout=10 -rss_limit_mb=1024 -malloc_limit_mb=128)
# A report shows ten frames of where a block was allocated and freed (thirty by
# default): every allocation records that stack, and the shorter one made the
# runs 7 to 9 % faster. What is detected does not change.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=32:detect_leaks=1:malloc_context_size=10}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
failed=()
rates=()
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus" "fuzz/regressions/$target"
  echo "== fuzzing $target for $seconds s"
  if ! "$build/fuzz/datcodec_fuzz_$target" -max_total_time="$seconds" "${options[@]}" \
      -artifact_prefix="$build/findings/$target-" \
      "$corpus" "$build/seeds/$target" "fuzz/corpus/$target" "fuzz/regressions/$target" \
      >"$build/fuzz-$target.log" 2>&1; then
    failed+=("$target")
    tail -n 40 "$build/fuzz-$target.log"
  fi
  grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$build/fuzz-$target.log" || true
  # libFuzzer's last status line holds the executions per second of the run.
  rate=$(grep -oE 'exec/s: [0-9]+' "$build/fuzz-$target.log" | tail -n 1 | grep -oE '[0-9]+' || echo "?")
  rates+=("$target $rate")
done
echo "executions per second:"
printf '  %-8s %s\n' $(printf '%s\n' "${rates[@]}")
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found faults in: ${failed[*]} (inputs in $build/findings/, logs in $build/fuzz-*.log)"
  exit 1
fi
echo "fuzzing found nothing"
