#!/usr/bin/env bash
# The Windows command line and the tests that need no Qt: built (see
# construire-cli.sh), then its tests run under wine in the prefix of the
# build folder.
set -euo pipefail
cd "$(dirname "$0")/../.."

bash scripts/windows/construire-cli.sh

export PATH="/usr/lib/wine:$PATH"
export WINEPREFIX="$PWD/build-windows-cli/wine" WINEDEBUG=-all
# One wineserver for the whole run, instead of one started and stopped with
# every test process. A server left by an earlier run of this prefix would
# refuse to start again.
wineserver -k >/dev/null 2>&1 || true
wineserver -p
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
# Wine's own services start with the first program and stay up with the
# server: started by a test, they would hold its output open and ctest would
# wait for them to the end.
wine64 wineboot >/dev/null 2>&1 </dev/null || true
ctest --preset windows-cli -j"$(nproc)"
