# The Debian package, made by CPack from the install rules:
#   cmake --build <dir> --target package
# The maintainer and the home page are read from the product identity, so the
# package never tells another name or address than the program does.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()
include(GNUInstallDirs)

set(zm_marque ${PROJECT_SOURCE_DIR}/src/branding/Marque.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${zm_marque})
file(STRINGS ${zm_marque} zm_ligne_editeur REGEX "PUBLISHER_NAME = \"")
file(STRINGS ${zm_marque} zm_ligne_site REGEX "PUBLISHER_URL = \"")
file(STRINGS ${zm_marque} zm_ligne_page REGEX "\\{\"fr\", \"")
string(REGEX REPLACE ".*PUBLISHER_NAME = \"([^\"]+)\".*" "\\1" zm_editeur "${zm_ligne_editeur}")
string(REGEX REPLACE ".*PUBLISHER_URL = \"https?://(www\\.)?([^/\"]+).*" "\\2" zm_domaine "${zm_ligne_site}")
string(REGEX REPLACE ".*\\{\"fr\", \"([^\"]+)\".*" "\\1" zm_page "${zm_ligne_page}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR ${zm_editeur})
set(CPACK_PACKAGE_CONTACT "${zm_editeur} <support@${zm_domaine}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "sticky-note reminders on the desktop, in plain sentences")
# No straight double quotes: CPack's control file writer splits the text at them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Zeltra Memo keeps one yellow sticky note on the desktop. Write a sentence\n"
  "such as “call the bank tomorrow at 3pm” and it becomes a reminder: when it\n"
  "falls due the note comes forward and shows it until it is marked done or\n"
  "snoozed. A sentence without a time stays on the note as a plain note.\n"
  "\n"
  "Sentences in French, English and Spanish are understood offline. An AI\n"
  "provider (remote, or a local server the program installs itself) can be\n"
  "added for the rest. Dictation transcribes speech locally. A command line\n"
  "creates, lists, completes, exports and backs up the same reminders.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Debug sections stay in the build tree; the package ships stripped files.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${zm_page})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What dpkg-shlibdeps cannot see, as the program opens it at run time: Qt's
# xcb platform plugin for the note, the X11 client library for its focus,
# PortAudio and libsndfile for dictation, arecord as dictation's fallback,
# xdg-open for the product pages, Qt's Wayland platform for a session
# without XWayland, libcanberra with its PulseAudio backend and the
# freedesktop sound theme for the alert sound (without them the note rings
# silently, or with the sound it ships).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libx11-6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "libportaudio2, libsndfile1, alsa-utils, xdg-utils, qt6-wayland, libcanberra0, libcanberra-pulse, sound-theme-freedesktop")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
# The desktop database and the icon cache are refreshed by the triggers of
# desktop-file-utils and of the icon theme packages: no maintainer scripts.

# The package's own documents: a copyright file and a changelog for
# /usr/share/doc, as every Debian package carries.
set(ZM_DATE_VERSION "Wed, 16 Dec 2026 00:00:00 +0000")
set(zm_doc ${CMAKE_BINARY_DIR}/paquet/doc)
file(WRITE ${zm_doc}/copyright
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: ${PROJECT_NAME}\n"
  "Upstream-Contact: ${CPACK_PACKAGE_CONTACT}\n"
  "Source: ${zm_page}\n"
  "\n"
  "Files: *\n"
  "Copyright: 2026 ${zm_editeur}\n"
  "License: proprietary\n"
  " All rights reserved by ${zm_editeur}.\n")
file(WRITE ${zm_doc}/changelog
  "${PROJECT_NAME} (${PROJECT_VERSION}) unstable; urgency=medium\n"
  "\n"
  "  * Release ${PROJECT_VERSION}.\n"
  "\n"
  " -- ${CPACK_PACKAGE_CONTACT}  ${ZM_DATE_VERSION}\n")
find_program(ZM_GZIP gzip REQUIRED)
execute_process(COMMAND ${ZM_GZIP} -9nf ${zm_doc}/changelog COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${zm_doc}/copyright ${zm_doc}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The lintian tags the package keeps, each with its reason, shipped so that
# anyone checking the package sees them explained.
file(WRITE ${CMAKE_BINARY_DIR}/paquet/lintian/${PROJECT_NAME}
  "# The note's executable, which `zeltra-memo run` replaces itself with from\n"
  "# the same folder: users never type its name; zeltra-memo(1) tells of `run`.\n"
  "${PROJECT_NAME}: no-manual-page [usr/bin/zeltra-memo-bureau]\n")
install(FILES ${CMAKE_BINARY_DIR}/paquet/lintian/${PROJECT_NAME}
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides)

include(CPack)
