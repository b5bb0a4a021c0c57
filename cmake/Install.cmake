# Install rules gathered in one place.
include(GNUInstallDirs)
install(TARGETS zeltra-memo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET zeltra-memo-bureau)
  install(TARGETS zeltra-memo-bureau RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The icons, where the program looks for them from its own place
# (<prefix>/share/zeltra-memo/icons), and in the desktop's icon theme.
file(GLOB zm_icones ${PROJECT_SOURCE_DIR}/share/icons/zeltra-memo*.png ${PROJECT_SOURCE_DIR}/share/icons/zeltra-memo.ico)
install(FILES ${zm_icones} DESTINATION ${CMAKE_INSTALL_DATADIR}/${PROJECT_NAME}/icons)
foreach(taille 16 24 32 48 64 128 256 512)
  install(FILES ${PROJECT_SOURCE_DIR}/share/icons/zeltra-memo-${taille}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${taille}x${taille}/apps
    RENAME zeltra-memo.png)
endforeach()

# The alert sound played when the desktop's sound theme has none (and always
# on Windows), where the program looks for it from its own place
# (<prefix>/share/zeltra-memo/sounds). Made by scripts/generer-son-alerte.sh.
install(FILES ${PROJECT_SOURCE_DIR}/share/sounds/zeltra-memo-alerte.wav
  DESTINATION ${CMAKE_INSTALL_DATADIR}/${PROJECT_NAME}/sounds)

# The services module goes where the programs look for it from their own
# place (<prefix>/<libdir>/zeltra-memo, beside libvosk; beside them on Windows).
if(TARGET zm_services AND WIN32)
  install(TARGETS zm_services LIBRARY DESTINATION ${CMAKE_INSTALL_BINDIR})
elseif(TARGET zm_services)
  install(TARGETS zm_services LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/${PROJECT_NAME})
endif()

# The desktop's menu entry and the software centres' description.
install(FILES ${PROJECT_SOURCE_DIR}/share/applications/zeltra-memo.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/share/metainfo/com.zeltra_tech.zeltra_memo.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page and the shell completions, once they are written.
set(zm_manuel ${PROJECT_SOURCE_DIR}/share/man/zeltra-memo.1)
if(UNIX AND EXISTS ${zm_manuel})
  # Compressed the way man and Debian expect: maximum level, no name or time
  # in the header, so the same page always gives the same bytes.
  find_program(ZM_GZIP gzip REQUIRED)
  set(zm_manuel_gz ${CMAKE_CURRENT_BINARY_DIR}/zeltra-memo.1.gz)
  add_custom_command(OUTPUT ${zm_manuel_gz}
    COMMAND ${ZM_GZIP} -9nc ${zm_manuel} > ${zm_manuel_gz}
    DEPENDS ${zm_manuel} VERBATIM)
  add_custom_target(zm_manuel ALL DEPENDS ${zm_manuel_gz})
  install(FILES ${zm_manuel_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
set(zm_completion_bash ${PROJECT_SOURCE_DIR}/share/completion/zeltra-memo.bash)
if(EXISTS ${zm_completion_bash})
  install(FILES ${zm_completion_bash} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
    RENAME zeltra-memo)
endif()
set(zm_completion_zsh ${PROJECT_SOURCE_DIR}/share/completion/_zeltra-memo)
if(EXISTS ${zm_completion_zsh})
  install(FILES ${zm_completion_zsh} DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
endif()

# Windows: the runtime beside the programs, their icon, the windowed note.
if(WIN32)
  include(${PROJECT_SOURCE_DIR}/packaging/windows/Deploiement.cmake)
endif()
