#!/usr/bin/env bash
# The sound libraries dictation opens at run time on Windows, built as DLLs
# from Debian's own sources with the mingw-w64 posix compilers: PortAudio
# with its MME and WASAPI host APIs (libportaudio-2.dll) and libsndfile
# without its outside codecs, as dictation only writes WAV
# (libsndfile-1.dll). Installed into <cache>/deps/bin, where the build and
# the installer take them; a library whose stamp names the same Debian
# version is left alone.
set -euo pipefail
NOM=audio.sh
source "$(dirname "$0")/bibliotheques.sh"
# Stamps of their own: dependances.sh installs the headers of both under the
# package's name.
a_construire -dll portaudio19 libsndfile
mkdir -p "$travail/bin"

construire_portaudio19() {
  local source
  source=$(source_de portaudio19)
  # Its CMake build leaves WASAPI to Visual Studio; its autotools build
  # takes it once the WASAPI source reads mingw-w64's own headers (named in
  # lower case, the friendly-name key from its devpkey header) rather than
  # the stale copies it carries.
  local wasapi=$source/src/hostapi/wasapi/pa_win_wasapi.c
  sed -i -e 's|^#if defined(_MSC_VER) && (_MSC_VER >= 1400)$|#if (defined(_MSC_VER) \&\& (_MSC_VER >= 1400)) \|\| defined(__MINGW64__)|' \
    -e 's|#include <Avrt.h>|#include <avrt.h>|' -e 's|#include <Audioclient.h>|#include <audioclient.h>|' \
    -e 's|^\t#include <functiondiscoverykeys.h>$|\t#include <functiondiscoverykeys_devpkey.h>\n\t#include <functiondiscoverykeys.h>|' \
    "$wasapi"
  grep -q 'functiondiscoverykeys_devpkey' "$wasapi"
  rm -rf "$source/src/hostapi/wasapi/mingw-include"
  (cd "$source" &&
    CC="ccache $triplet-gcc-posix" ./configure --host="$triplet" \
      --with-winapi=wmme,wasapi --enable-shared --disable-static &&
    make -j"$coeurs")
  install -m 755 "$source/lib/.libs/libportaudio-2.dll" "$travail/bin/"
}

construire_libsndfile() {
  local source
  source=$(source_de libsndfile)
  cmake -G Ninja -DCMAKE_TOOLCHAIN_FILE="$chaine" -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER_LAUNCHER=ccache \
    -S "$source" -B "$travail/libsndfile-construction" -DBUILD_SHARED_LIBS=ON -DENABLE_EXTERNAL_LIBS=OFF \
    -DENABLE_MPEG=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DBUILD_REGTEST=OFF \
    -DENABLE_CPACK=OFF -DCMAKE_SHARED_LINKER_FLAGS=-static-libgcc
  cmake --build "$travail/libsndfile-construction" -j"$coeurs" --target sndfile
  # Named as the loader asks for it, after its ABI version, as its usual
  # MinGW builds are.
  install -m 755 "$travail/libsndfile-construction/libsndfile.dll" "$travail/bin/libsndfile-1.dll"
}

construire_tout

mkdir -p "$deps/bin"
cp -a "$travail/bin/." "$deps/bin/"
tamponner
