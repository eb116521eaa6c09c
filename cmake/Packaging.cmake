# A Debian package of the three programs and their data: `cpack -G DEB` in the build folder
# writes varelo_<version>_<arch>.deb there. The programs find their data folder relative to
# themselves (<bin>/../share/varelo), so the package needs no configured prefix.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varelo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Varelo developers")
set(CPACK_PACKAGE_CONTACT "Varelo developers <dev@varelo.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "PC software of the Logger power-quality recorder")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The release build carries debug information; the package ships the programs without it.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_NAME varelo)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Varelo developers <dev@varelo.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# CPack puts the summary above this text and indents it as the control file wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Varelo programs measurement jobs into the Logger over a serial port, reads its
recorded measurements out into measurement files, keeps its clock, name and
firmware, shows its values online and evaluates measurements against EN50160
limit values, with printed reports and ASCII, SQLite and VSE exports.

The package holds the desktop program (varelo), the same work on the command
line (varelo-cli) and a simulated Logger on a pseudo-terminal (logger-sim).")
# The Qt and SQLite libraries come from dpkg-shlibdeps. The icons are SVG, drawn by Qt's SVG
# plugins, which no program links and shlibdeps cannot see. The printouts name fonts that these
# packages provide with the same metrics, and the Chinese texts need a CJK font.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, fonts-liberation2, fonts-wqy-microhei")
# Qt's own dialog texts in the chosen language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
# The MIME, desktop and icon caches are rebuilt by the packages that own them.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/debian/triggers)

install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/varelo)
# A native package's changelog, in Debian's format and compressed as the policy asks.
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog
               @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/debian/changelog.gz
  COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/debian/changelog > ${CMAKE_BINARY_DIR}/debian/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog
  VERBATIM)
add_custom_target(varelo_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/debian/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/varelo)

include(CPack)
