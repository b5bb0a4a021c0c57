# Project-wide language level, warnings and build cache, carried by one
# INTERFACE target that every library and executable links.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

add_library(zm_options INTERFACE)
target_compile_features(zm_options INTERFACE cxx_std_20)
target_include_directories(zm_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
if(MSVC)
  target_compile_options(zm_options INTERFACE /W4 /utf-8)
  if(ZM_WARNINGS_AS_ERRORS)
    target_compile_options(zm_options INTERFACE /WX)
  endif()
else()
  target_compile_options(zm_options INTERFACE -Wall -Wextra)
  # GCC 12 at -O3 warns on "text" + std::string inside libstdc++'s own
  # inlined code (GCC bug 105329, fixed in 13): a false alarm, not ours.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(zm_options INTERFACE -Wno-restrict)
  endif()
  if(ZM_WARNINGS_AS_ERRORS)
    target_compile_options(zm_options INTERFACE -Werror)
  endif()
endif()

# Unused functions and data are left out of the executables: smaller files,
# fewer pages mapped at every start.
if(NOT MSVC)
  target_compile_options(zm_options INTERFACE -ffunction-sections -fdata-sections)
  target_link_options(zm_options INTERFACE -Wl,--gc-sections)
endif()

# mingw's runtime (libstdc++, libgcc, winpthread) linked into every program
# of a build without Qt: nothing to ship beside the command line and the
# tests. Qt's DLLs bring that runtime shared, so a build with them keeps it so.
if(WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT ZM_GUI)
  target_link_options(zm_options INTERFACE -static)
endif()
