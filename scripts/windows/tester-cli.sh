#!/usr/bin/env bash
# The Windows command line and the tests that need no Qt: the Debian packages,
# the libraries for Windows, the windows-cli preset built with ccache, and its
# tests run under wine in a prefix of the build folder.
set -euo pipefail
cd "$(dirname "$0")/../.."

bash scripts/windows/paquets.sh
bash scripts/windows/dependances.sh

cmake --preset windows-cli >/dev/null
cmake --build --preset windows-cli -- -j"$(nproc)"

# One wineserver for the whole run, instead of one started and stopped with
# every test process; the prefix is made once and kept between runs.
# Debian's wine64 package alone keeps wine64 and wineserver in /usr/lib/wine.
export PATH="/usr/lib/wine:$PATH"
export WINEPREFIX="$PWD/build-windows-cli/wine" WINEDEBUG=-all
mkdir -p "$WINEPREFIX"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wine64 wineboot --init >/dev/null 2>&1 || true
fi
# A server left by an earlier run of this prefix would refuse to start again.
wineserver -k >/dev/null 2>&1 || true
wineserver -p
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
# Wine's own services start with the first program and stay up with the
# server: started by a test, they would hold its output open and ctest would
# wait for them to the end.
wine64 wineboot >/dev/null 2>&1 </dev/null || true
ctest --preset windows-cli -j"$(nproc)"
