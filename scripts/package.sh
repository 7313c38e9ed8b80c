#!/usr/bin/env bash
# Builds the packages into dist/:
#   dist/datcodec-VERSION-windows-x64.zip   the Windows programs (mingw-w64, statically
#                                           linked), README.md and README.txt
#   dist/datcodec_VERSION_amd64.deb         datcodec and datcodec-gui in /usr/bin, with
#                                           the Debian packages they need as dependencies
# Each package is made by CPack from a Release build of its own (build-dist-*),
# without the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh g++-mingw-w64-x86-64-posix dpkg-dev file unzip
mkdir -p dist

package() {
  local build=$1
  shift
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DDATCODEC_BUILD_TESTS=OFF "$@" >/dev/null
  cmake --build "$build" -j"$(nproc)"
  rm -rf "$build/packages"
  (cd "$build" && cpack -B packages >/dev/null)
  find "$build/packages" -maxdepth 1 -type f \( -name '*.zip' -o -name '*.deb' \) -exec cp {} dist/ \;
}

package build-dist-linux
package build-dist-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
# What is in the zip must run from the folder it is unpacked to: no DLLs beside
# the programs, and none they need but Windows' own.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
unzip -q dist/datcodec-*-windows-x64.zip -d "$unpacked"
if find "$unpacked" -iname '*.dll' | grep -q .; then
  echo "package.sh: the zip holds DLLs" >&2
  exit 1
fi
programs=$(find "$unpacked" -iname '*.exe' | tr '\n' ';')
cmake -DOBJDUMP=x86_64-w64-mingw32-objdump "-DPROGRAMS=${programs%;}" -P cmake/CheckSystemDlls.cmake
ls -l dist/
