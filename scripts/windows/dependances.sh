#!/usr/bin/env bash
# Builds the libraries of the Windows build from Debian's own sources, static,
# with the mingw-w64 posix compilers, into <cache>/deps: SQLite, PCRE2 (8-bit), libical,
# fmt, spdlog (on that fmt), SQLiteCpp (on that SQLite), nlohmann-json, CLI11,
# GoogleTest and GoogleMock; the headers of PortAudio and libsndfile. A
# library whose stamp names the Debian version at hand is left as it is.
# Runs scripts/windows/services.sh beside them, whose libraries go into the
# same prefix once built. About 8 minutes on 2 cores from nothing.
set -euo pipefail
racine=$(cd "$(dirname "$0")/../.." && pwd)
cache=${ZM_WINDOWS_CACHE:-$HOME/.cache/zeltra-memo-windows}
deps="$cache/deps"
triplet=x86_64-w64-mingw32
chaine="$racine/cmake/windows/mingw-w64-posix.cmake"
mkdir -p "$deps/.versions"

travail=$(mktemp -d "$cache/deps-travail.XXXXXX")
trap 'rm -rf "$travail"' EXIT

# The version apt-get source would fetch: the candidate of the source package.
version_debian() {
  apt-cache showsrc --only-source "$1" 2>/dev/null | awk '/^Version:/ { print $2 }' | sort -V | tail -n1
}

# A library whose build below changed carries a revision in its stamp, so
# that it is built again.
declare -A REVISIONS=([sqlite3]=2)
version_tampon() {
  echo "$(version_debian "$1")${REVISIONS[$1]:+ r${REVISIONS[$1]}}"
}

# fait PAQUET: true when the stamp of PAQUET names the version at hand.
fait() {
  [ -f "$deps/.versions/$1" ] && [ "$(cat "$deps/.versions/$1")" = "$(version_tampon "$1")" ]
}

# source PAQUET: unpacks its Debian source under the work folder, prints its path.
source_debian() {
  local dossier="$travail/$1"
  mkdir -p "$dossier"
  (cd "$dossier" && apt-get source -qq "$1" >/dev/null 2>&1)
  find "$dossier" -mindepth 1 -maxdepth 1 -type d | head -n1
}

# cmake_statique SOURCE OPTIONS...: configures, builds and installs into deps.
cmake_statique() {
  local source=$1
  shift
  local construction="$source/construction-windows"
  # Logs beside each source: the libraries build side by side.
  local journal="$source/construction-windows.log"
  cmake -S "$source" -B "$construction" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$chaine" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps" -DCMAKE_PREFIX_PATH="$deps" \
    -DCMAKE_FIND_ROOT_PATH="$deps" -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "$@" \
    >"$journal" 2>&1 || { tail -40 "$journal"; return 1; }
  nice -n 10 cmake --build "$construction" -j"$(nproc)" >>"$journal" 2>&1 ||
    { tail -60 "$journal"; return 1; }
  cmake --install "$construction" >/dev/null
}

tamponner() {
  version_tampon "$1" >"$deps/.versions/$1"
  echo "deps: $1 $(cat "$deps/.versions/$1")"
}

construire_sqlite3() {
  local source
  source=$(source_debian sqlite3)
  # Only the library: the amalgamation is made by the host's tclsh, then
  # compiled once for Windows (the shell and Tcl binding are not needed).
  (cd "$source" && ./configure --disable-tcl >/dev/null && make -s sqlite3.c >/dev/null 2>&1) ||
    { echo "sqlite3: amalgamation failed" >&2; return 1; }
  local options=(-O2 -DSQLITE_ENABLE_COLUMN_METADATA=1 -DSQLITE_ENABLE_FTS5=1
    -DSQLITE_ENABLE_JSON1=1 -DSQLITE_ENABLE_RTREE=1 -DSQLITE_THREADSAFE=1)
  ${triplet}-gcc-posix "${options[@]}" -c "$source/sqlite3.c" -o "$travail/sqlite3.o"
  rm -f "$deps/lib/libsqlite3.a"
  mkdir -p "$deps/include" "$deps/lib/pkgconfig"
  ${triplet}-gcc-ar-posix rcs "$deps/lib/libsqlite3.a" "$travail/sqlite3.o"
  cp "$source/sqlite3.h" "$source/sqlite3ext.h" "$deps/include/"
  local version
  version=$(sed -n 's/^#define SQLITE_VERSION *"\(.*\)"/\1/p' "$source/sqlite3.h")
  cat >"$deps/lib/pkgconfig/sqlite3.pc" <<FIN
prefix=$deps
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: SQLite
Description: SQL database engine
Version: $version
Libs: -L\${libdir} -lsqlite3
Cflags: -I\${includedir}
FIN
}

construire_pcre2() {
  local source
  source=$(source_debian pcre2)
  cmake_statique "$source" -DPCRE2_BUILD_PCRE2_8=ON -DPCRE2_BUILD_PCRE2_16=OFF \
    -DPCRE2_BUILD_PCRE2_32=OFF -DPCRE2_BUILD_PCRE2GREP=OFF -DPCRE2_BUILD_TESTS=OFF \
    -DPCRE2_SUPPORT_JIT=ON -DPCRE2_SUPPORT_LIBBZ2=OFF -DPCRE2_SUPPORT_LIBZ=OFF \
    -DPCRE2_SUPPORT_LIBEDIT=OFF -DPCRE2_SUPPORT_LIBREADLINE=OFF
  # A static PCRE2 on Windows must be told so, or its header declares every
  # function as imported from a DLL.
  local pc="$deps/lib/pkgconfig/libpcre2-8.pc"
  if ! grep -q 'PCRE2_STATIC' "$pc"; then
    sed -i 's/^Cflags:\(.*\)$/Cflags:\1 -DPCRE2_STATIC/' "$pc"
  fi
}

construire_fmtlib() {
  cmake_statique "$(source_debian fmtlib)" -DFMT_TEST=OFF -DFMT_DOC=OFF
}

construire_spdlog() {
  cmake_statique "$(source_debian spdlog)" -DSPDLOG_FMT_EXTERNAL=ON -DSPDLOG_BUILD_EXAMPLE=OFF \
    -DSPDLOG_BUILD_TESTS=OFF -DSPDLOG_BUILD_BENCH=OFF -DSPDLOG_BUILD_SHARED=OFF
}

construire_sqlitecpp() {
  cmake_statique "$(source_debian sqlitecpp)" -DSQLITECPP_INTERNAL_SQLITE=OFF \
    -DSQLITECPP_RUN_CPPLINT=OFF -DSQLITECPP_RUN_CPPCHECK=OFF -DSQLITECPP_BUILD_TESTS=OFF \
    -DSQLITECPP_BUILD_EXAMPLES=OFF -DSQLite3_INCLUDE_DIR="$deps/include" \
    -DSQLite3_LIBRARY="$deps/lib/libsqlite3.a"
}

# Repetition rules only: no GLib, C++ bindings, ICU calendars or Berkeley DB.
# The time zones come built in, Windows having no zoneinfo of its own.
construire_libical3() {
  cmake_statique "$(source_debian libical3)" -DSTATIC_ONLY=ON -DICAL_GLIB=OFF -DICAL_GLIB_VAPI=OFF \
    -DGOBJECT_INTROSPECTION=OFF -DICAL_BUILD_DOCS=OFF -DENABLE_GTK_DOC=OFF -DWITH_CXX_BINDINGS=OFF \
    -DLIBICAL_BUILD_TESTING=OFF -DUSE_BUILTIN_TZDATA=ON -DCMAKE_DISABLE_FIND_PACKAGE_ICU=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_BDB=ON -DCMAKE_DISABLE_FIND_PACKAGE_Doxygen=ON
}

construire_nlohmann-json3() {
  cmake_statique "$(source_debian nlohmann-json3)" -DJSON_BuildTests=OFF -DJSON_Install=ON
}

construire_cli11() {
  cmake_statique "$(source_debian cli11)" -DCLI11_BUILD_TESTS=OFF -DCLI11_BUILD_EXAMPLES=OFF \
    -DCLI11_BUILD_DOCS=OFF
}

construire_googletest() {
  cmake_statique "$(source_debian googletest)" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
}

# PortAudio and libsndfile are opened at run time: only their headers.
construire_portaudio19() {
  mkdir -p "$deps/include"
  cp "$(source_debian portaudio19)/include/portaudio.h" "$deps/include/"
}

construire_libsndfile() {
  mkdir -p "$deps/include"
  cp "$(source_debian libsndfile)/include/sndfile.h" "$deps/include/"
}

# The services' libraries build at the same time, in a prefix of their own.
bash "$racine/scripts/windows/services.sh" &
services=$!

# chaine PAQUET...: builds, in order, those whose stamp names another version.
chaine() {
  local paquet
  for paquet in "$@"; do
    if ! fait "$paquet"; then
      "construire_$paquet"
      tamponner "$paquet"
    fi
  done
}

# Half the time goes to CMake's configuration checks, one compiler run at a
# time: independent chains side by side keep both cores busy. SQLite
# before SQLiteCpp, fmt before spdlog.
chaines=()
for c in "sqlite3 sqlitecpp" "fmtlib spdlog" "pcre2" "googletest" "libical3" \
  "nlohmann-json3 cli11 portaudio19 libsndfile"; do
  # shellcheck disable=SC2086 # one word per package
  chaine $c &
  chaines+=($!)
done
echec=0
for pid in "${chaines[@]}" "$services"; do
  wait "$pid" || echec=1
done
[ "$echec" = 0 ] || { echo "deps: a library failed to build, see above" >&2; exit 1; }
