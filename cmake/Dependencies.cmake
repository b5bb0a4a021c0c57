# Every outside library comes from the system (Debian packages, see
# scripts/install-deps.sh); nothing is downloaded at configure time.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLiteCpp REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
find_package(CLI11 REQUIRED)
find_package(Qt6 6.2 REQUIRED COMPONENTS Widgets Test)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(CURL 7.85 REQUIRED)
# Downloads: archives unpacked safely and their SHA-256 digests.
find_package(LibArchive 3.6 REQUIRED)
find_package(OpenSSL 3 REQUIRED COMPONENTS Crypto)
if(UNIX)
  # The freedesktop Secret Service client, for the keys kept in the keyring.
  pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)
endif()
