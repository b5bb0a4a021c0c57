# Install rules gathered in one place.
include(GNUInstallDirs)
install(TARGETS zeltra-memo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
