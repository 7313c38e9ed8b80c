#!/usr/bin/env bash
# Runs a Windows program under Wine; ctest runs the Windows test programs
# through it.
#
# Usage: scripts/wine-run.sh PREFIX PROGRAM.exe [ARG...]
#        scripts/wine-run.sh PREFIX --end     (stops the prefix's Wine server)
#   PREFIX  the Wine prefix to use, made on first use (about 10 s); the
#           environment variable DATCODEC_WINEPREFIX, when set, wins over it,
#           so that scripts/test.sh can use one scratch prefix per run.
# Windows without a display: when DISPLAY is unset and Xvfb is installed, the
# prefix gets a virtual display of its own (started with the prefix's first
# program, ended with its Wine server), so that window programs and their tests
# run anywhere; every program of the prefix sees the same display, as Wine needs.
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
  if [ -f "$prefix/.datcodec-xvfb" ]; then
    read -r _ xvfb <"$prefix/.datcodec-xvfb" || true
    if [ -n "${xvfb:-}" ]; then kill "$xvfb" 2>/dev/null || true; fi
    rm -f "$prefix/.datcodec-xvfb"
  fi
  exit 0
fi
mkdir -p "$prefix"

# The prefix's virtual display: "NUMBER PID" in $prefix/.datcodec-xvfb.
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
  exec 8>"$prefix/.datcodec-xvfb-lock"
  flock 8
  number='' xvfb=''
  if [ -f "$prefix/.datcodec-xvfb" ]; then read -r number xvfb <"$prefix/.datcodec-xvfb" || true; fi
  if [ -z "$xvfb" ] || ! kill -0 "$xvfb" 2>/dev/null; then
    fifo=$(mktemp -u "${TMPDIR:-/tmp}/datcodec-xvfb.XXXXXX")
    mkfifo "$fifo"
    # Xvfb picks a free display and writes its number to the pipe when ready.
    setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" </dev/null >/dev/null 2>&1 &
    xvfb=$!
    read -r -t 20 number <>"$fifo" || true
    rm -f "$fifo"
    [ -n "$number" ] && echo "$number $xvfb" >"$prefix/.datcodec-xvfb"
  fi
  [ -n "$number" ] && export DISPLAY=":$number"
  flock -u 8
  exec 8>&-
fi

export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer prompts while the prefix is made.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

if [ ! -f "$prefix/system.reg" ]; then
  # Parallel test runs share the prefix: one of them makes it, the others wait.
  (
    flock 9
    if [ ! -f "$prefix/system.reg" ]; then
      "$wine" wineboot --init >/dev/null 2>&1 || true
      # No window manager runs on the virtual display: Wine draws the windows'
      # frames itself, and does not wait for a manager to map and unmap them.
      [ -n "${number:-}" ] && "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
      "$wineserver" -w || true
    fi
  ) 9>"$prefix/.datcodec-lock"
fi

# One Wine server for the whole test run, rather than one started and ended
# with each program; it ends 30 s after its last program.
"$wineserver" -p30 >/dev/null 2>&1 || true
# The virtual display ends with the server.
if [ -n "${number:-}" ] && [ ! -f "$prefix/.datcodec-xvfb-watch" ]; then
  touch "$prefix/.datcodec-xvfb-watch"
  # shellcheck disable=SC2016  # the watcher's own arguments
  setsid bash -c '"$1" -w; kill "$2" 2>/dev/null; rm -f "$3/.datcodec-xvfb" "$3/.datcodec-xvfb-watch"' _ \
    "$wineserver" "$xvfb" "$prefix" </dev/null >/dev/null 2>&1 &
fi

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
# Seldom, and only under load, Wine ends a program before it ran, with a failing
# status and not a byte of output (a test program always prints before anything
# else, and datcodec.exe never fails without a message): that run is made once more.
if [ "$status" -ne 0 ] && [ ! -s "$out" ] && [ ! -s "$err" ]; then
  echo "wine-run.sh: $1 ended with status $status before printing anything; running it again" >&2
  "$wine" "$@" >"$out" 2>"$err"
  status=$?
fi
set -e
tr -d '\r' <"$out"
cat "$err" >&2
exit "$status"
