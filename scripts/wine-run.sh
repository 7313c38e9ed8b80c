#!/usr/bin/env bash
# Runs a Windows program under Wine; ctest runs the Windows test programs
# through it.
#
# Usage: scripts/wine-run.sh PREFIX PROGRAM.exe [ARG...]
#   PREFIX  the Wine prefix to use, made on first use (about 10 s); the
#           environment variable DATCODEC_WINEPREFIX, when set, wins over it,
#           so that scripts/test.sh can use one scratch prefix per run.
# The program's exit status is this script's. Standard output loses the CR of
# its CR LF line ends (so that ctest can read the test lists); standard error
# and the files the program writes are untouched.
set -euo pipefail
prefix=${DATCODEC_WINEPREFIX:-$1}
shift
wine=${DATCODEC_WINE:-}
if [ -z "$wine" ]; then
  wine=$(command -v wine64 || command -v wine || true)
  [ -z "$wine" ] && [ -x /usr/lib/wine/wine64 ] && wine=/usr/lib/wine/wine64
  [ -z "$wine" ] && { echo "wine-run.sh: Wine is not installed (apt-get install wine64)" >&2; exit 127; }
fi
export WINEPREFIX=$prefix
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer prompts while the prefix is made.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

if [ ! -f "$prefix/system.reg" ]; then
  mkdir -p "$prefix"
  # Parallel test runs share the prefix: one of them makes it, the others wait.
  (
    flock 9
    if [ ! -f "$prefix/system.reg" ]; then
      "$wine" wineboot --init >/dev/null 2>&1 || true
      wineserver=$(dirname "$(readlink -f "$wine")")/wineserver
      [ -x "$wineserver" ] || wineserver=wineserver
      "$wineserver" -w || true
    fi
  ) 9>"$prefix/.datcodec-lock"
fi

set +e
"$wine" "$@" | tr -d '\r'
status=${PIPESTATUS[0]}
exit "$status"
