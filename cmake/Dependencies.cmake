# Every outside library comes from the system (Debian packages, see
# scripts/install-deps.sh); nothing is downloaded at configure time. A Windows
# build cross-compiled here finds them in the cache that
# scripts/windows/dependances.sh and scripts/windows/qt.sh fill.
if(WIN32 AND CMAKE_CROSSCOMPILING)
  if(DEFINED ENV{ZM_WINDOWS_CACHE})
    set(cache_windows "$ENV{ZM_WINDOWS_CACHE}")
  else()
    set(cache_windows "$ENV{HOME}/.cache/zeltra-memo-windows")
  endif()
  set(ZM_WINDOWS_DEPS "${cache_windows}/deps" CACHE PATH "Prefix of the libraries built for Windows")
  if(DEFINED ENV{ZM_QT_WINDOWS})
    set(qt_windows "$ENV{ZM_QT_WINDOWS}")
  else()
    set(qt_windows "${cache_windows}/qt-6.4.2")
  endif()
  set(ZM_QT_WINDOWS "${qt_windows}" CACHE PATH "Prefix of Qt built for Windows")
  list(APPEND CMAKE_PREFIX_PATH "${ZM_WINDOWS_DEPS}")
  list(APPEND CMAKE_FIND_ROOT_PATH "${ZM_WINDOWS_DEPS}")
  if(ZM_GUI)
    list(APPEND CMAKE_PREFIX_PATH "${ZM_QT_WINDOWS}")
    list(APPEND CMAKE_FIND_ROOT_PATH "${ZM_QT_WINDOWS}")
  endif()
  # The host's .pc files describe Linux libraries: only the prefix's are read.
  set(ENV{PKG_CONFIG_LIBDIR} "${ZM_WINDOWS_DEPS}/lib/pkgconfig:${ZM_WINDOWS_DEPS}/share/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
endif()

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLiteCpp REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
# Repetition rules (RRULE) are expanded by libical.
pkg_check_modules(LIBICAL REQUIRED IMPORTED_TARGET libical)
find_package(CLI11 REQUIRED)
if(ZM_GUI)
  find_package(Qt6 6.2 REQUIRED COMPONENTS Widgets Test)
  # The desktop's notifications go over the session bus on Linux.
  if(UNIX)
    find_package(Qt6 6.2 REQUIRED COMPONENTS DBus)
  endif()
endif()
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
if(UNIX)
  find_package(CURL 7.85 REQUIRED)
  # Downloads: archives unpacked safely and their SHA-256 digests.
  find_package(LibArchive 3.6 REQUIRED)
  find_package(OpenSSL 3 REQUIRED COMPONENTS Crypto)
  # The freedesktop Secret Service client, for the keys kept in the keyring.
  pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)
else()
  # The services module and its tests are left out while these are missing
  # (scripts/windows/services.sh builds them); the rest builds without them.
  find_package(CURL 7.85 QUIET)
  find_package(LibArchive 3.6 QUIET)
  find_package(ZLIB QUIET)
  # scripts/windows/services.sh builds libarchive static: its users link zlib
  # after it and must not import its symbols from a DLL.
  if(TARGET LibArchive::LibArchive AND TARGET ZLIB::ZLIB)
    set_target_properties(LibArchive::LibArchive PROPERTIES
      INTERFACE_COMPILE_DEFINITIONS LIBARCHIVE_STATIC INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
  endif()
endif()
