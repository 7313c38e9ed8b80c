#!/usr/bin/env bash
# Benchmark: times decode and encode of large generated tables and sets them
# beside two floors measured on the same files in the same run: cat of the
# input and output, and iconv transcoding the decoded text UTF-16LE -> UTF-8 -> UTF-16LE.
#
#   bash bench/run.sh [RECORDS]        (default 1000000; 1000 records are always measured too)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh time
records=${1:-1000000}
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DDATCODEC_BUILD_TESTS=OFF -DDATCODEC_BUILD_GUI=OFF >/dev/null
cmake --build build-bench -j"$(nproc)" --target datcodec datcodec-generate >/dev/null
bin=build-bench/datcodec
gen=build-bench/bench/datcodec-generate
work=$(mktemp -d "${TMPDIR:-/tmp}/datcodec-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

now() { date +%s.%N; }
# Runs a command; prints "SECONDS PEAK_KIB".
measure() {
  local start end rss
  start=$(now)
  /usr/bin/time -f "%M" -o "$work/rss" "$@"
  end=$(now)
  rss=$(tail -n 1 "$work/rss")
  echo "$(echo "$end - $start" | bc -l) $rss"
}
fmt() { printf "%.3f" "$1"; }

printf "| table | records | text MB | step | seconds | records/s | text MB/s | peak RSS MiB | cat floor s | iconv floor s | x iconv |\n"
printf "|---|---|---|---|---|---|---|---|---|---|---|\n"
for table in itemname-e systemmsg-e weapongrp npcgrp; do
  for n in 1000 "$records"; do
    dir="$work/$table-$n"
    mkdir -p "$dir"
    "$gen" "$table" "$n" "$dir/$table.txt"
    cp "$dir/$table.txt" "$dir/generated.txt"
    read -r encS encRss < <(measure "$bin" -q -C "$dir" encode "$table")
    rm "$dir/$table.txt"
    read -r decS decRss < <(measure "$bin" -q -C "$dir" decode "$table")
    cmp -s "$dir/$table.txt" "$dir/generated.txt" || echo "warning: $table text did not come back identical" >&2
    textBytes=$(stat -c %s "$dir/$table.txt")
    datBytes=$(stat -c %s "$dir/$table.dat")
    read -r catS _ < <(measure sh -c "cat '$dir/$table.dat' '$dir/$table.txt' > /dev/null")
    read -r iconvS _ < <(measure sh -c "iconv -f UTF-16LE -t UTF-8 '$dir/$table.txt' > '$dir/u8' && iconv -f UTF-8 -t UTF-16LE '$dir/u8' > '$dir/u16'")
    mb=$(echo "$textBytes / 1048576" | bc -l)
    for step in decode encode; do
      if [ $step = decode ]; then s=$decS; rss=$decRss; else s=$encS; rss=$encRss; fi
      printf "| %s | %d | %.1f | %s | %s | %.0f | %.1f | %.1f | %s | %s | %.2f |\n" "$table" "$n" "$mb" "$step" \
        "$(fmt "$s")" "$(echo "$n / $s" | bc -l)" "$(echo "$mb / $s" | bc -l)" "$(echo "$rss / 1024" | bc -l)" \
        "$(fmt "$catS")" "$(fmt "$iconvS")" "$(echo "$s / $iconvS" | bc -l)"
    done
    rm -f "$dir/u8" "$dir/u16"
    [ "$n" != 1000 ] && rm -rf "$dir"
    : "$datBytes"
  done
done
