#!/usr/bin/env bash
# Benchmark of hostile input: time and peak RSS (GNU time's %M) of runs on
# inputs made to exhaust memory or time, and record joining beside ordinary
# lines of the same count.
#
#   bash bench/hostile.sh [LINES]      (default 1000000)
#
# Every hostile case should end in well under a second with a peak RSS under
# 32 MiB; the joined records should take about the time of the ordinary lines.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh time
lines=${1:-1000000}
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DDATCODEC_BUILD_TESTS=OFF -DDATCODEC_BUILD_GUI=OFF >/dev/null
cmake --build build-bench -j2 --target datcodec >/dev/null
bin=$PWD/build-bench/datcodec
work=$(mktemp -d "${TMPDIR:-/tmp}/datcodec-hostile.XXXXXX")
trap 'rm -rf "$work"' EXIT

now() { date +%s.%N; }
# Runs datcodec in a fresh folder made by the function named $2; prints a table row.
row() {
  local name=$1 make=$2 table=$3 command=$4 dir start end status
  dir="$work/$name"
  mkdir -p "$dir"
  "$make" "$dir"
  start=$(now)
  status=0
  /usr/bin/time -f "%M" -o "$work/rss" "$bin" -q -C "$dir" "$command" "$table" >/dev/null 2>"$work/err" || status=$?
  end=$(now)
  printf "| %s | %s %s | %.3f | %.1f | %s | %s |\n" "$name" "$command" "$table" "$(echo "$end - $start" | bc -l)" \
    "$(echo "$(tail -n 1 "$work/rss") / 1024" | bc -l)" "$status" "$(head -n 1 "$work/err" | cut -c1-90)"
  rm -rf "$dir"
}

trailer() { printf '\014SafePackage\000'; }
# A text of 2 GB without a line end (a sparse file of zero bytes).
noLineEnd() { truncate -s 2G "$1/servername-e.txt"; }
# One line of 100 MB, for a table whose lines are short and for one whose are not.
longLine() { { head -c 104857600 /dev/zero | tr '\0' x; echo; } >"$1/$2"; }
longServerLine() { longLine "$1" servername-e.txt; }
longItemLine() { longLine "$1" itemname-e.txt; }
# An npcgrp record whose first string list claims 2^31-1 entries, in a 2 GB sparse file.
hugeListCount() {
  local f="$1/npcgrp.dat"
  { printf '\001\000\000\000'; head -c 12 /dev/zero; printf '\377\377\377\177'; } >"$f"
  truncate -s $((2 * 1024 * 1024 * 1024 - 13)) "$f"
  trailer >>"$f"
}
# LINES item records, one a line.
ordinaryLines() {
  awk -v n="$lines" 'BEGIN { for (i = 1; i <= n; i++)
    printf "item_name_begin\tid=%d\tname=[a]\tadditionalname=[]\tpopup=0\tdescription=[d]\titem_name_end\n", i }' \
    >"$1/itemname-e.txt"
}
# One item record broken over LINES lines: none but the last holds the end marker.
unterminatedLines() {
  awk -v n="$lines" 'BEGIN { printf "item_name_begin\tid=1\tname=[\n";
    for (i = 2; i < n; i++) printf "abcdefghijklmnop\n";
    printf "]\tadditionalname=[]\tpopup=0\tdescription=[d]\titem_name_end\n" }' >"$1/itemname-e.txt"
}

printf "| case | run | seconds | peak RSS MiB | exit | first message |\n"
printf "|---|---|---|---|---|---|\n"
row "2 GB text, no line end" noLineEnd servername-e encode
row "one 100 MB line, short-line table" longServerLine servername-e encode
row "one 100 MB line, long-line table" longItemLine itemname-e encode
row "list count 2^31-1 in 2 GB" hugeListCount npcgrp decode
row "check: list count 2^31-1" hugeListCount npcgrp check
row "$lines ordinary lines" ordinaryLines itemname-e encode
row "$lines lines joined into one record" unterminatedLines itemname-e encode
