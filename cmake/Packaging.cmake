# `cpack` or `cmake --build <dir> --target package` makes project1_<version>_<arch>.deb in <dir>
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME project1)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "project1")
set(CPACK_PACKAGE_CONTACT "The project1 maintainers <project1@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tongue-in-cheek questionnaire for chess-engine authors")
# wrapped as Debian wants it; CPack puts the summary above it
set(CPACK_PACKAGE_DESCRIPTION [[Give your chess engine's name and Elo rating, tick which of 29
statements about its flaws and missing features hold true, and learn how
lousy it is in Quib Points, with a verdict to match.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# at least the Qt it was built with; Liberation stands in for the windows' "Arial"
set(qt_minimum "${Qt6_VERSION_MAJOR}.${Qt6_VERSION_MINOR}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libqt6widgets6 (>= ${qt_minimum})"
  "libqt6gui6 (>= ${qt_minimum})"
  "libqt6core6 (>= ${qt_minimum})"
  "fonts-liberation")
list(JOIN CPACK_DEBIAN_PACKAGE_DEPENDS ", " CPACK_DEBIAN_PACKAGE_DEPENDS)

# keeps builds and git out of `package_source`
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build/" "/\\\\.cache/")

include(CPack)
