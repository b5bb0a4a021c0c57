#!/usr/bin/env bash
# Builds Qt for Windows from Debian's own qt6-base source (the same 6.4.2 as
# the host tools it uses), shared, with the mingw-w64 posix compilers, and
# installs it into the prefix given. Nothing is done when the prefix already
# holds it. Takes about 36 minutes on 2 cores.
set -euo pipefail
prefixe=$(realpath -m "$1")
racine=$(cd "$(dirname "$0")/../.." && pwd)

if [ -f "$prefixe/lib/cmake/Qt6/Qt6Config.cmake" ]; then
  exit 0
fi

# The work folder stays until the install is complete, so an interrupted
# build (a closed session, a reboot) goes on from where it stopped.
nom_travail="$prefixe.travail"
mkdir -p "$nom_travail"
# Qt's build refuses a path through a symbolic link.
travail=$(realpath "$nom_travail")
cd "$travail"
source=$(find . -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)
if [ -z "$source" ]; then
  apt-get source -qq qt6-base >/dev/null
  source=$(find . -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)
fi

# Only what the note uses: widgets, the tray, the Windows platform plugin and
# the offscreen one for headless tests. Direct2D stays: the Windows plugin
# links it (only its 1.1 variant goes). Debian's source has no wintab.
mkdir -p construction
cd construction
[ -f build.ninja ] || "../$source/configure" -prefix "$travail/installe" -xplatform win32-g++ \
  -device-option CROSS_COMPILE=x86_64-w64-mingw32- -qt-host-path /usr \
  -release -shared -opensource -confirm-license -nomake tests -nomake examples \
  -qt-zlib -qt-libpng -qt-freetype -qt-harfbuzz -qt-pcre -no-libjpeg -no-gif \
  -no-opengl -no-dbus -no-icu -no-pkg-config -no-feature-sql -no-feature-network \
  -no-feature-concurrent -no-feature-xml -no-feature-printsupport \
  -no-feature-direct2d1_1 -no-feature-vulkan -no-feature-tabletevent \
  -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$racine/cmake/windows/mingw-w64-posix.cmake" \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >configure.log 2>&1 \
  || { tail -40 configure.log; exit 1; }
cmake --build . --parallel "$(nproc)" >construction.log 2>&1 || { tail -60 construction.log; exit 1; }
cmake --install . >/dev/null
# Installed under a temporary name and moved at the end, so an interrupted
# build never leaves a prefix that looks complete.
rm -rf "$prefixe"
mv "$travail/installe" "$prefixe"
cd /
rm -rf "$travail" "$nom_travail"
