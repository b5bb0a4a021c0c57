#!/usr/bin/env bash
# The whole Windows build on this Debian machine: the Debian packages, the
# libraries and Qt built for Windows into a cache outside the repository,
# both programs with the `windows` preset (build-windows/), the NSIS
# installer, then under wine: the offscreen widget tests, one end-to-end
# run of the note on a private X server, and the installer installed, used
# and removed. Screenshots go to build-windows/artefacts.
#
# Environment: ZM_WINDOWS_CACHE (default ~/.cache/zeltra-memo-windows),
# ZM_QT_WINDOWS (default <cache>/qt-6.4.2), ZM_JOBS (default: every core).
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
cache=${ZM_WINDOWS_CACHE:-$HOME/.cache/zeltra-memo-windows}
export ZM_WINDOWS_CACHE=$cache
qt=${ZM_QT_WINDOWS:-$cache/qt-6.4.2}
export ZM_QT_WINDOWS=$qt
jobs=${ZM_JOBS:-$(nproc)}
construction=$racine/build-windows
version=$(sed -n 's/^project(zeltra-memo VERSION \([0-9.]*\).*/\1/p' "$racine/CMakeLists.txt")
installateur=$construction/zeltra-memo-$version-windows-x64.exe
debut=$SECONDS

etape() { echo "== $*"; }
# Debian keeps wine64 out of PATH; the toolchain file looks for it there to
# run the tests.
if ! command -v wine64 >/dev/null && [[ -x /usr/lib/wine/wine64 ]]; then
  export PATH=/usr/lib/wine:$PATH
fi

etape "Debian packages"
bash "$racine/scripts/windows/paquets.sh"
etape "libraries for Windows, then Qt"
# One build into the cache at a time, as in construire-cli.sh.
mkdir -p "$cache"
flock "$cache/.verrou" bash -c 'd=$1/scripts/windows && bash "$d/dependances.sh" && bash "$d/audio.sh" &&
  bash "$d/qt.sh" "$2"' sh "$racine" "$qt"

etape "programs and tests (preset windows)"
debut_construction=$SECONDS
cd "$racine"
cmake --preset windows -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
cmake --build --preset windows --parallel "$jobs"
fin_construction=$SECONDS

etape "installer"
racine_installee=$construction/installe
rm -rf "$racine_installee"
cmake --install "$construction" --prefix "$racine_installee" --strip >/dev/null
# The compiler's runtime comes with its debugging sections; the user needs none.
find "$racine_installee" -name '*.dll' -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
bash "$racine/packaging/windows/liste-desinstallation.sh" "$racine_installee" >"$construction/desinstallation.nsh"
makensis -V2 -WX -DVERSION="$version" -DRACINE="$racine_installee" -DLISTE="$construction/desinstallation.nsh" \
  -DSORTIE="$installateur" "$racine/packaging/windows/zeltra-memo.nsi"

# One prefix for everything run under wine, kept in the build folder.
export WINEPREFIX=$construction/wine
export WINEDEBUG=-all
# The server starts in the prefix's folder: made here, filled by wineboot.
mkdir -p "$WINEPREFIX"
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
"$wineserver" -k 2>/dev/null || true

etape "widget tests, offscreen, and the microphone's route under wine"
# Kept up for the whole run: each test program then starts at once. Wine's
# own services start here, away from the tests' output, which they would
# otherwise hold open to the end.
"$wineserver" -p
wine64 wineboot >/dev/null 2>&1 </dev/null || true
for dossier in tests/ui tests/app tests/speech; do
  if [[ -d $construction/$dossier ]]; then
    ctest --test-dir "$construction/$dossier" --output-on-failure --parallel "$jobs"
  fi
done
"$wineserver" -k 2>/dev/null || true

etape "the note under wine"
bash "$racine/tests/windows/bureau-wine.sh" "$construction/src/cli" "$construction/artefacts"
etape "the installer under wine"
bash "$racine/tests/windows/installateur-wine.sh" "$installateur" "$construction/artefacts"

taille=$(stat -c %s "$installateur")
echo "== figures"
echo "build (configure and compile): $((fin_construction - debut_construction)) s"
echo "everything: $((SECONDS - debut)) s"
echo "installer: $installateur, $((taille / 1024)) KiB"
