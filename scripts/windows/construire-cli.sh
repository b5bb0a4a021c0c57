#!/usr/bin/env bash
# The Windows command line and the tests that need no Qt, built: the Debian
# packages, the libraries and sound DLLs for Windows, the windows-cli preset,
# and the wine prefix its tests run in (kept in the build folder).
set -euo pipefail
cd "$(dirname "$0")/../.."

bash scripts/windows/paquets.sh
# One build into the cache at a time: a run started beside this one waits,
# then finds the libraries made. PortAudio's DLL is the microphone test's.
cache=${ZM_WINDOWS_CACHE:-$HOME/.cache/zeltra-memo-windows}
mkdir -p "$cache"
flock "$cache/.verrou" sh -c 'bash scripts/windows/dependances.sh && bash scripts/windows/audio.sh'

cmake --preset windows-cli >/dev/null
cmake --build --preset windows-cli -- -j"$(nproc)"

# Debian's wine64 package alone keeps wine64 and wineserver in /usr/lib/wine.
export PATH="/usr/lib/wine:$PATH"
export WINEPREFIX="$PWD/build-windows-cli/wine" WINEDEBUG=-all
mkdir -p "$WINEPREFIX"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wine64 wineboot --init >/dev/null 2>&1 || true
  # Its own server stops once the prefix is made.
  wineserver -w >/dev/null 2>&1 || true
fi
