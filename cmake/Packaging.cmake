# SPDX-License-Identifier: GPL-3.0-or-later
# Installing the two programs with what makes them a desktop program (menu entry, icons, file types,
# AppStream data), and the Debian package built from that (scripts/package).
set(CMAKE_INSTALL_DOCDIR share/doc/halvix CACHE PATH "")
include(GNUInstallDirs)

set(HALVIX_APP_ID org.example.Halvix)
set(pkg ${PROJECT_SOURCE_DIR}/packaging)

install(TARGETS halvix halvix-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${pkg}/${HALVIX_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${pkg}/${HALVIX_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${pkg}/halvix-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
  RENAME ${HALVIX_APP_ID}.xml)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/Resources/hicolor/${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${HALVIX_APP_ID}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/Resources/svg/app.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${HALVIX_APP_ID}.svg)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
  PATTERN regenerate EXCLUDE)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME halvix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Halvix developers")
set(CPACK_PACKAGE_CONTACT "Halvix developers <halvix@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "analyser for sonic reflection tests of anchor bolts and cables")
set(CPACK_PACKAGE_DESCRIPTION
  "Halvix opens the test data of sonic reflection tests on anchor bolts, anchor cables and columns,
shows and analyses the waves of each test point, computes the grouting compactness and the quality
class from the marks an engineer sets, and writes the report (print, PDF, Word) and the result table
(Excel). A small viewer shows low-strain pile data; halvix-cli does the same work from scripts.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://halvix.example.org/")
# The shared libraries (Qt, FFTW, libxlsxwriter, KArchive, ...) come from dpkg-shlibdeps; these are
# what the program needs besides them: the CJK faces it draws and prints with, xdg-open for the
# finished files, and Qt's own Chinese texts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, fonts-wqy-microhei, xdg-utils, qttranslations5-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libqt5svg5")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libreoffice-writer, libreoffice-calc")
include(CPack)
