#!/usr/bin/env bash
# Takes docs/window-windows.png: datcodec-gui.exe as Wine draws it on a virtual
# display, in a Wine prefix of its own. Needs a Windows build (build-windows),
# Wine, Xvfb, xwininfo and ImageMagick's import.
#   scripts/window-picture-windows.sh [BUILD] [PICTURE]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-windows}
picture=${2:-docs/window-windows.png}
prefix=$(mktemp -d "${TMPDIR:-/tmp}/datcodec-picture.XXXXXX")
folder=$(mktemp -d "${TMPDIR:-/tmp}/datcodec-picture-folder.XXXXXX")
trap 'scripts/wine-run.sh "$prefix" --end; rm -rf "$prefix" "$folder"' EXIT
unset DISPLAY DATCODEC_WINEPREFIX
scripts/wine-run.sh "$prefix" "$build/app/datcodec-gui.exe" "Z:$folder" >/dev/null 2>&1 &
display=''
for _ in $(seq 100); do
  sleep 0.3
  [ -f "$prefix/.datcodec-xvfb" ] && read -r display _ <"$prefix/.datcodec-xvfb"
  [ -n "$display" ] || continue
  geometry=$(DISPLAY=":$display" xwininfo -root -tree | sed -n 's/.*"Orvan .dat files decoder".* \([0-9]*x[0-9]*+[0-9]*+[0-9]*\) .*/\1/p')
  if [ -n "$geometry" ]; then
    sleep 1  # drawn
    DISPLAY=":$display" import -window root -crop "$geometry" +repage "$picture"
    echo "$picture"
    exit 0
  fi
done
echo "window-picture-windows.sh: the window did not open" >&2
exit 1
