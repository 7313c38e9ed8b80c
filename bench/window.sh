#!/usr/bin/env bash
# Window benchmark: `datcodec-gui FOLDER --run decode|encode itemname-e` on a
# virtual X display (Xvfb), start-up and closing included, beside `datcodec`
# on the same files in the same run. Each step runs REPEAT times; the table
# gives the fastest of each (the machine is shared, the fastest run is the one
# least disturbed). The window's output must be byte for byte datcodec's.
#
#   bash bench/window.sh [RECORDS] [REPEAT]     (defaults 1000000 and 3; 1000 records are always measured too)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh xvfb bc
records=${1:-1000000}
repeat=${2:-3}
build=build-bench-window
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DDATCODEC_BUILD_TESTS=OFF -DDATCODEC_BUILD_GUI=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target datcodec datcodec-gui datcodec-generate >/dev/null
cli=$PWD/$build/datcodec
gui=$PWD/$build/app/datcodec-gui
gen=$PWD/$build/bench/datcodec-generate
work=$(mktemp -d "${TMPDIR:-/tmp}/datcodec-window-bench.XXXXXX")
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A display of its own: Xvfb picks a free display number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"
export XDG_RUNTIME_DIR="$work/xdg"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

now() { date +%s.%N; }
# Runs a command REPEAT times; prints the fastest time in seconds. Each run
# must exit 0.
fastest() {
  local best="" start end s
  for _ in $(seq "$repeat"); do
    start=$(now)
    "$@" >/dev/null 2>"$work/stderr" || { echo "failed: $*" >&2; cat "$work/stderr" >&2; exit 1; }
    end=$(now)
    s=$(echo "$end - $start" | bc -l)
    if [ -z "$best" ] || [ "$(echo "$s < $best" | bc -l)" = 1 ]; then best=$s; fi
  done
  echo "$best"
}

printf "| table | records | step | datcodec s | datcodec-gui s | x datcodec |\n"
printf "|---|---|---|---|---|---|\n"
table=itemname-e
for n in 1000 "$records"; do
  dir="$work/$n"
  mkdir -p "$dir"
  "$gen" "$table" "$n" "$dir/$table.txt"
  cp "$dir/$table.txt" "$dir/generated.txt"
  for step in encode decode; do
    cliS=$(fastest "$cli" -q -C "$dir" "$step" "$table")
    if [ "$step" = encode ]; then out="$table.dat"; else out="$table.txt"; fi
    cp "$dir/$out" "$dir/cli-output"
    guiS=$(fastest "$gui" "$dir" --run "$step" "$table")
    cmp -s "$dir/$out" "$dir/cli-output" || { echo "the window's $step output differs from datcodec's" >&2; exit 1; }
    printf "| %s | %d | %s | %.3f | %.3f | %.2f |\n" "$table" "$n" "$step" "$cliS" "$guiS" "$(echo "$guiS / $cliS" | bc -l)"
  done
  cmp -s "$dir/$table.txt" "$dir/generated.txt" || echo "warning: $table text did not come back identical" >&2
  rm -rf "$dir"
done
