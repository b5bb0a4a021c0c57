# Install rules gathered in one place.
include(GNUInstallDirs)
install(TARGETS zeltra-memo zeltra-memo-bureau RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The icons, where the program looks for them from its own place
# (<prefix>/share/zeltra-memo/icons), and in the desktop's icon theme.
file(GLOB zm_icones ${PROJECT_SOURCE_DIR}/share/icons/zeltra-memo*.png ${PROJECT_SOURCE_DIR}/share/icons/zeltra-memo.ico)
install(FILES ${zm_icones} DESTINATION ${CMAKE_INSTALL_DATADIR}/${PROJECT_NAME}/icons)
foreach(taille 16 24 32 48 64 128 256 512)
  install(FILES ${PROJECT_SOURCE_DIR}/share/icons/zeltra-memo-${taille}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${taille}x${taille}/apps
    RENAME zeltra-memo.png)
endforeach()
