# Installing (cmake --install BUILD --prefix DIR) and packaging (cpack, which
# scripts/package.sh runs): a zip on Windows, a .deb on Debian.
include(GNUInstallDirs)

set(DATCODEC_PROGRAMS datcodec)
if(TARGET datcodec-gui)
  list(APPEND DATCODEC_PROGRAMS datcodec-gui)
endif()

if(WIN32)
  # One folder that a user unpacks and runs from: the programs and the texts
  # side by side, the short one with Windows line ends for Notepad.
  install(TARGETS ${DATCODEC_PROGRAMS} RUNTIME DESTINATION .)
  file(READ ${PROJECT_SOURCE_DIR}/docs/copyright DATCODEC_TERMS)
  file(READ ${PROJECT_SOURCE_DIR}/docs/README-windows.txt.in readme)
  # The terms are put in first, so that the line ends of all lines are changed.
  string(CONFIGURE "${readme}" readme @ONLY)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/README.txt CONTENT "${readme}" NEWLINE_STYLE CRLF)
  install(FILES README.md ${CMAKE_BINARY_DIR}/README.txt DESTINATION .)
else()
  install(TARGETS ${DATCODEC_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES README.md docs/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

set(CPACK_PACKAGE_NAME datcodec)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "converter between binary .dat game-client tables and UTF-16 text files")
set(CPACK_PACKAGE_DESCRIPTION
    "Decodes the binary .dat tables of a game client into editable UTF-16 text files, one tab-separated line per record, and encodes the edited text back; a command (datcodec) and a window (datcodec-gui).")
set(DATCODEC_MAINTAINER "datcodec developers <datcodec@example.org>" CACHE STRING "Maintainer named in the packages")
set(CPACK_PACKAGE_CONTACT "${DATCODEC_MAINTAINER}")
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME datcodec-${PROJECT_VERSION}-windows-x64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${DATCODEC_MAINTAINER}")
  # The libraries the programs link (ICU, Qt, the C++ runtime) are found by
  # dpkg-shlibdeps; Qt's platform plugins are loaded at run time, so the
  # window needs them named.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  if(TARGET datcodec-gui)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
  endif()
endif()
include(CPack)
