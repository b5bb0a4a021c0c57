# Windows: what the programs need beside them to start, in the build tree
# (so the tests run under wine from there) and in the installed folder that
# the installer packs: Qt's libraries and plugins, the compiler's runtime,
# qt.conf, a font for the offscreen platform, and the programs' icon.
#
# Included at the end of the configuration, once every target exists.

set(zm_paquetage ${CMAKE_CURRENT_LIST_DIR})

# The icon and version of both programs, as Explorer and the start menu show them.
enable_language(RC)
set(ZM_ICONE_ICO ${PROJECT_SOURCE_DIR}/share/icons/zeltra-memo.ico)
configure_file(${zm_paquetage}/zeltra-memo.rc.in ${CMAKE_BINARY_DIR}/packaging/zeltra-memo.rc @ONLY)
foreach(programme zeltra-memo zeltra-memo-bureau)
  if(TARGET ${programme})
    target_sources(${programme} PRIVATE ${CMAKE_BINARY_DIR}/packaging/zeltra-memo.rc)
  endif()
endforeach()
# The note is a windowed program: started from Explorer or at login it must
# not open a console window.
if(TARGET zeltra-memo-bureau)
  set_target_properties(zeltra-memo-bureau PROPERTIES WIN32_EXECUTABLE ON)
endif()

# Pairs "source|destination relative to the program's folder".
set(zm_runtime "")
set(zm_runtime_construction "")

# The compiler's runtime: Qt is linked against it, and so is every program.
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
    OUTPUT_VARIABLE chemin OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${chemin}")
    # libwinpthread lives in the sysroot, where the compiler does not look.
    find_file(chemin_${dll} ${dll} PATHS /usr/x86_64-w64-mingw32/lib /usr/${ZM_MINGW_TRIPLET}/lib NO_DEFAULT_PATH)
    set(chemin ${chemin_${dll}})
  endif()
  if(NOT EXISTS "${chemin}")
    message(FATAL_ERROR "${dll} of the mingw-w64 compiler not found")
  endif()
  list(APPEND zm_runtime "${chemin}|${dll}")
endforeach()

# Dictation's sound libraries, opened at run time when present
# (scripts/windows/audio.sh builds them); without them the microphone says so.
foreach(dll libportaudio-2.dll libsndfile-1.dll)
  if(EXISTS ${ZM_WINDOWS_DEPS}/bin/${dll})
    list(APPEND zm_runtime "${ZM_WINDOWS_DEPS}/bin/${dll}|${dll}")
  endif()
endforeach()

if(TARGET Qt6::Core)
  set(zm_qt ${QT6_INSTALL_PREFIX})
  foreach(module Core Gui Widgets)
    list(APPEND zm_runtime "${zm_qt}/${QT6_INSTALL_BINS}/Qt6${module}.dll|Qt6${module}.dll")
  endforeach()
  # The Windows platform for the real program, offscreen for headless runs,
  # the native styles, and the image formats the icons may need.
  set(zm_plugins ${zm_qt}/${QT6_INSTALL_PLUGINS})
  list(APPEND zm_runtime
    "${zm_plugins}/platforms/qwindows.dll|platforms/qwindows.dll"
    "${zm_plugins}/platforms/qoffscreen.dll|platforms/qoffscreen.dll")
  file(GLOB zm_plugins_autres RELATIVE ${zm_plugins} ${zm_plugins}/styles/*.dll ${zm_plugins}/imageformats/*.dll)
  foreach(plugin ${zm_plugins_autres})
    list(APPEND zm_runtime "${zm_plugins}/${plugin}|${plugin}")
  endforeach()
  # Tests only: Qt Test is never shipped.
  if(EXISTS ${zm_qt}/${QT6_INSTALL_BINS}/Qt6Test.dll)
    list(APPEND zm_runtime_construction "${zm_qt}/${QT6_INSTALL_BINS}/Qt6Test.dll|Qt6Test.dll")
  endif()
  # Plugins beside the program, libraries (and the offscreen platform's
  # fonts, in lib/fonts) below it: Qt reads this from the program's folder.
  list(APPEND zm_runtime "${zm_paquetage}/qt.conf|qt.conf")
  find_file(ZM_POLICE_OFFSCREEN DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH
    NO_CMAKE_FIND_ROOT_PATH)
  if(ZM_POLICE_OFFSCREEN)
    list(APPEND zm_runtime "${ZM_POLICE_OFFSCREEN}|lib/fonts/DejaVuSans.ttf")
  endif()
endif()

# In the build tree: every folder that holds a program gets the runtime,
# linked rather than copied where the file system allows.
function(zm_dossiers_programmes dossier resultat)
  get_property(cibles DIRECTORY ${dossier} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(cible ${cibles})
    get_target_property(type ${cible} TYPE)
    if(type STREQUAL "EXECUTABLE")
      get_property(binaire DIRECTORY ${dossier} PROPERTY BINARY_DIR)
      list(APPEND ${resultat} ${binaire})
      break()
    endif()
  endforeach()
  get_property(sous DIRECTORY ${dossier} PROPERTY SUBDIRECTORIES)
  foreach(s ${sous})
    zm_dossiers_programmes(${s} ${resultat})
  endforeach()
  set(${resultat} ${${resultat}} PARENT_SCOPE)
endfunction()
set(zm_dossiers "")
zm_dossiers_programmes(${PROJECT_SOURCE_DIR} zm_dossiers)
file(WRITE ${CMAKE_BINARY_DIR}/packaging/runtime-windows.cmake
  "set(FICHIERS [==[${zm_runtime};${zm_runtime_construction}]==])\nset(DOSSIERS [==[${zm_dossiers}]==])\n")
add_custom_target(zm_runtime_windows ALL
  COMMAND ${CMAKE_COMMAND} -DLISTE=${CMAKE_BINARY_DIR}/packaging/runtime-windows.cmake -P ${zm_paquetage}/deposer.cmake
  COMMENT "Runtime beside the Windows programs" VERBATIM)

# Installed beside the programs.
foreach(paire ${zm_runtime})
  string(REPLACE "|" ";" paire "${paire}")
  list(GET paire 0 source)
  list(GET paire 1 destination)
  get_filename_component(sous_dossier ${destination} DIRECTORY)
  install(FILES ${source} DESTINATION ${CMAKE_INSTALL_BINDIR}/${sous_dossier})
endforeach()
