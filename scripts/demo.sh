#!/usr/bin/env bash
# Builds datcodec and the window datcodec-gui, decodes every bundled sample
# table into a scratch folder, lints the text, encodes it back, and shows what
# it wrote.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target datcodec datcodec-gui
scratch=$(mktemp -d "${TMPDIR:-/tmp}/datcodec-demo.XXXXXX")
cp examples/*.dat "$scratch"/
echo "== datcodec -C $scratch decode all"
build/datcodec -C "$scratch" decode all
for txt in "$scratch"/*.txt; do
  echo
  echo "== $(basename "$txt") (first lines, shown as UTF-8)"
  iconv -f UTF-16 -t UTF-8 "$txt" | head -n 5
done
echo
echo "== datcodec -C $scratch lint all"
build/datcodec -C "$scratch" lint all
echo
echo "== datcodec -C $scratch encode all, then compare with the samples"
mkdir "$scratch/original"
mv "$scratch"/*.dat "$scratch/original/"
build/datcodec -C "$scratch" encode all
for dat in "$scratch"/*.dat; do
  if cmp -s "$dat" "$scratch/original/$(basename "$dat")"; then
    echo "$(basename "$dat"): identical to the sample"
  else
    echo "$(basename "$dat"): differs from the sample (fields the text does not carry)"
  fi
done
echo
echo "Output left in $scratch"
echo "The programs: build/datcodec and build/app/datcodec-gui (see README.md to install them)"
