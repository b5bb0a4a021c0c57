#!/usr/bin/env bash
# What the Windows services module links, built for Windows from Debian's own
# sources with the mingw-w64 posix compilers, static: zlib, libcurl on
# Schannel (Windows' own TLS, so no OpenSSL) and libarchive reading zlib
# only. Installed into <cache>/deps beside the other libraries. A library
# whose stamp there names the same Debian version is left alone.
set -euo pipefail
NOM=services.sh
source "$(dirname "$0")/bibliotheques.sh"
a_construire "" zlib curl libarchive
# Built into a prefix of our own first, copied into the shared one at the end.
prefixe=$travail/prefixe
mkdir -p "$prefixe"

cmake_windows() {
  cmake -G Ninja -DCMAKE_TOOLCHAIN_FILE="$chaine" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefixe" -DCMAKE_PREFIX_PATH="$prefixe;$deps" \
    -DCMAKE_FIND_ROOT_PATH="$prefixe;$deps" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache "$@"
}

construire_zlib() {
  local source
  source=$(source_de zlib)
  # The static library only, so that no zlib1.dll goes with the programs;
  # Debian's source has no Windows makefile, and these are all its files.
  local objets=()
  for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees \
    trees uncompr zutil; do
    ccache "$triplet-gcc-posix" -O2 -DNDEBUG -c "$source/$c.c" -o "$travail/zlib-$c.o"
    objets+=("$travail/zlib-$c.o")
  done
  install -d "$prefixe/include" "$prefixe/lib/pkgconfig"
  "$triplet-gcc-ar-posix" rcs "$prefixe/lib/libz.a" "${objets[@]}"
  install -m 644 "$source/zlib.h" "$source/zconf.h" "$prefixe/include/"
  local version=${versions[zlib]#*:}
  cat >"$prefixe/lib/pkgconfig/zlib.pc" <<FIN
prefix=$deps
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: zlib
Description: zlib compression library
Version: ${version%%.dfsg*}
Libs: -L\${libdir} -lz
Cflags: -I\${includedir}
FIN
}

construire_curl() {
  local source
  source=$(source_de curl)
  # HTTP and HTTPS only, as the transport allows nothing else; the system
  # certificate store through Schannel.
  cmake_windows -S "$source" -B "$travail/curl-construction" \
    -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF -DCURL_USE_LIBSSH2=OFF -DCURL_USE_LIBSSH=OFF \
    -DCURL_USE_GSSAPI=OFF -DUSE_LIBIDN2=OFF -DUSE_NGHTTP2=OFF -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF \
    -DCURL_ZLIB=ON -DHTTP_ONLY=ON -DCURL_DISABLE_LDAP=ON -DENABLE_MANUAL=OFF -DBUILD_CURL_EXE=OFF \
    -DBUILD_TESTING=OFF -DENABLE_UNIX_SOCKETS=OFF
  cmake --build "$travail/curl-construction" -j"$coeurs"
  cmake --install "$travail/curl-construction"
}

construire_libarchive() {
  local source
  source=$(source_de libarchive)
  cmake_windows -S "$source" -B "$travail/libarchive-construction" \
    -DENABLE_ZLIB=ON -DENABLE_BZip2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_LZ4=OFF \
    -DENABLE_LZO=OFF -DENABLE_LIBB2=OFF -DENABLE_LIBXML2=OFF -DENABLE_EXPAT=OFF -DENABLE_PCREPOSIX=OFF \
    -DENABLE_OPENSSL=OFF -DENABLE_MBEDTLS=OFF -DENABLE_NETTLE=OFF -DENABLE_CNG=OFF -DENABLE_ICONV=OFF \
    -DENABLE_ACL=OFF -DENABLE_XATTR=OFF -DENABLE_TAR=OFF -DENABLE_CPIO=OFF -DENABLE_CAT=OFF \
    -DENABLE_TEST=OFF -DENABLE_INSTALL=ON
  cmake --build "$travail/libarchive-construction" -j"$coeurs" --target archive_static
  install -d "$prefixe/include" "$prefixe/lib/pkgconfig"
  install -m 644 "$source/libarchive/archive.h" "$source/libarchive/archive_entry.h" "$prefixe/include/"
  # Named as the shared one would be, so that FindLibArchive takes it; its
  # users define LIBARCHIVE_STATIC.
  install -m 644 "$travail/libarchive-construction/libarchive/libarchive_static.a" "$prefixe/lib/libarchive.a"
  cat >"$prefixe/lib/pkgconfig/libarchive.pc" <<FIN
prefix=$deps
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: libarchive
Description: library that can create and read several streaming archive formats
Version: ${versions[libarchive]%%-*}
Requires.private: zlib
Cflags: -I\${includedir} -DLIBARCHIVE_STATIC
Libs: -L\${libdir} -larchive
Libs.private: -lz
FIN
}

# curl and libarchive both link zlib.
construire_tout zlib

# Paths to the temporary prefix written by the builds (package files, the
# zlib curl links) now name the shared one.
grep -rlsF "$prefixe" "$prefixe/lib/cmake" "$prefixe/lib/pkgconfig" "$prefixe/bin" \
  | xargs -r sed -i "s|$prefixe|$deps|g"
cp -a "$prefixe/." "$deps/"
tamponner
