# Cross-compiling for 64-bit Windows with Debian's mingw-w64 compilers, the
# posix-thread flavour: std::thread and std::mutex need it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZM_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZM_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZM_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ZM_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${ZM_MINGW_TRIPLET}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${ZM_MINGW_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries and packages come from the mingw sysroot and from the prefixes
# given on the command line (the built dependencies, Qt); programs from the host.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${ZM_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test executables run under wine when one is there.
# Debian's wine64 package alone puts its loader outside PATH.
find_program(ZM_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(ZM_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZM_WINE})
endif()
