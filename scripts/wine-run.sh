#!/usr/bin/env bash
# Runs a Windows program under Wine; ctest runs the Windows test programs
# through it.
#
# Usage: scripts/wine-run.sh PREFIX PROGRAM.exe [ARG...]
#        scripts/wine-run.sh PREFIX --end     (stops the prefix's Wine server)
#   PREFIX  the Wine prefix to use, made on first use (about 10 s); the
#           environment variable DATCODEC_WINEPREFIX, when set, wins over it,
#           so that scripts/test.sh can use one scratch prefix per run.
# The program's exit status is this script's. Its standard output and standard
# error are passed on when it ends, the output without the CR of its CR LF line
# ends (so that ctest can read the test lists); the files it writes are untouched.
set -euo pipefail
prefix=$(realpath -m "${DATCODEC_WINEPREFIX:-$1}")  # Wine takes an absolute path only
shift
wine=${DATCODEC_WINE:-}
if [ -z "$wine" ]; then
  wine=$(command -v wine64 || command -v wine || true)
  [ -z "$wine" ] && [ -x /usr/lib/wine/wine64 ] && wine=/usr/lib/wine/wine64
  [ -z "$wine" ] && { echo "wine-run.sh: Wine is not installed (apt-get install wine64)" >&2; exit 127; }
fi
wineserver=$(dirname "$(readlink -f "$wine")")/wineserver
[ -x "$wineserver" ] || wineserver=wineserver
export WINEPREFIX=$prefix
if [ "${1:-}" = "--end" ]; then
  [ -d "$prefix" ] && "$wineserver" -k 2>/dev/null || true
  exit 0
fi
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
      "$wineserver" -w || true
    fi
  ) 9>"$prefix/.datcodec-lock"
fi

# One Wine server for the whole test run, rather than one started and ended
# with each program; it ends 30 s after its last program.
"$wineserver" -p30 >/dev/null 2>&1 || true

# The program writes to files, not to the caller's pipes: the helper processes
# that Wine starts with the first program (services, devices) inherit its
# standard streams and live as long as the server, and a caller that reads a
# pipe to its end (ctest) would wait for them.
out=$(mktemp "${TMPDIR:-/tmp}/datcodec-wine-out.XXXXXX")
err=$(mktemp "${TMPDIR:-/tmp}/datcodec-wine-err.XXXXXX")
trap 'rm -f "$out" "$err"' EXIT
set +e
"$wine" "$@" >"$out" 2>"$err"
status=$?
set -e
tr -d '\r' <"$out"
cat "$err" >&2
exit "$status"
