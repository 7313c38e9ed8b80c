#!/usr/bin/env bash
# Benchmark: times encode and decode of generated tables, every table with a
# record count, beside iconv transcoding the same text UTF-16LE -> UTF-8 once.
#
#   bash bench/run.sh              1,000 records a table (quick)
#   bash bench/run.sh large        1,000, and enough records for at least 100 MB of text a table
#   bash bench/run.sh RECORDS      1,000 and RECORDS records a table
#   REPEAT=5 TABLES="itemname-e weapongrp" bash bench/run.sh large
#
# Each figure is the median wall time of REPEAT runs (default 5) of the whole
# process, the three commands of a table taking turns; peak RSS is the largest
# of them. "x iconv" is the conversion's time
# over iconv's: under 1 is faster than iconv. The text of a table must come
# back identical through encode and decode, else a warning is printed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh time
size=${1:-}
repeat=${REPEAT:-5}
largeBytes=$((100 * 1000 * 1000))
mkdir -p build-bench
if ! { cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DDATCODEC_BUILD_TESTS=OFF -DDATCODEC_BUILD_GUI=OFF &&
  cmake --build build-bench -j2 --target datcodec datcodec-generate; } >build-bench/run.log 2>&1; then
  cat build-bench/run.log >&2
  exit 1
fi
bin=build-bench/datcodec
gen=build-bench/bench/datcodec-generate
work=$(mktemp -d "${TMPDIR:-/tmp}/datcodec-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
tables=${TABLES:-$("$gen" --list)}

now() { date +%s.%N; }
# Runs a command once; prints "SECONDS PEAK_KIB".
once() {
  local start end
  start=$(now)
  /usr/bin/time -f "%M" -o "$work/rss" "$@"
  end=$(now)
  echo "$(echo "$end - $start" | bc -l) $(tail -n 1 "$work/rss")"
}
median() { printf "%s\n" "$@" | sort -g | sed -n "$((($# + 1) / 2))p"; }

printf "| table | records | text MB | step | seconds | records/s | text MB/s | peak RSS MiB | iconv s | x iconv |\n"
printf "|---|---|---|---|---|---|---|---|---|---|\n"
for table in $tables; do
  counts=1000
  if [ "$size" = large ]; then
    "$gen" "$table" 1000 "$work/probe.txt"
    perRecord=$(($(stat -c %s "$work/probe.txt") / 1000))
    counts="1000 $(((largeBytes + perRecord - 1) / perRecord))"
  elif [ -n "$size" ]; then
    counts="1000 $size"
  fi
  for n in $counts; do
    dir="$work/$table-$n"
    mkdir -p "$dir"
    "$gen" "$table" "$n" "$dir/generated.txt"
    cp "$dir/generated.txt" "$dir/$table.txt"
    # The three take turns, so that whatever else the machine does meanwhile
    # falls on all of them alike.
    encTimes=() decTimes=() iconvTimes=() encRss=0 decRss=0
    for ((i = 0; i < repeat; i++)); do
      read -r t rss < <(once "$bin" -q -C "$dir" encode "$table")
      encTimes+=("$t") && ((rss > encRss)) && encRss=$rss
      read -r t rss < <(once "$bin" -q -C "$dir" decode "$table")
      decTimes+=("$t") && ((rss > decRss)) && decRss=$rss
      read -r t _ < <(once sh -c "iconv -f UTF-16LE -t UTF-8 '$dir/$table.txt' > '$dir/u8'")
      iconvTimes+=("$t")
    done
    cmp -s "$dir/$table.txt" "$dir/generated.txt" || echo "warning: $table text did not come back identical" >&2
    encS=$(median "${encTimes[@]}") decS=$(median "${decTimes[@]}") iconvS=$(median "${iconvTimes[@]}")
    textBytes=$(stat -c %s "$dir/$table.txt")
    mb=$(echo "$textBytes / 1000000" | bc -l)
    for step in decode encode; do
      if [ $step = decode ]; then s=$decS; rss=$decRss; else s=$encS; rss=$encRss; fi
      printf "| %s | %d | %.1f | %s | %.3f | %.0f | %.1f | %.1f | %.3f | %.2f |\n" "$table" "$n" "$mb" "$step" \
        "$s" "$(echo "$n / $s" | bc -l)" "$(echo "$mb / $s" | bc -l)" "$(echo "$rss / 1024" | bc -l)" \
        "$iconvS" "$(echo "$s / $iconvS" | bc -l)"
    done
    rm -rf "$dir"
  done
done
