# The Debian package, built by `make deb` (cpack -G DEB in the build folder):
# pilezo2_<version>_<arch>.deb installing under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pilezo2)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Pilezo2 developers")
set(CPACK_PACKAGE_CONTACT "The Pilezo2 developers <pilezo2@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "falling-block puzzle game, solo or over the network")
# Debian wants the extended description in lines of at most 80 characters.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Pilezo2 is a falling-block puzzle game with French texts. The seven four-cell"
  "pieces fall into a well of ten columns; complete rows disappear and score, and"
  "the fall speeds up with the level. Play alone for the top-ten table, or in"
  "network matches of two to eight players where the rows you clear go to an"
  "opponent's well. Games are found on the local network or through a public game"
  "directory, whose server program is included.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# The systemd unit names the program by its installed path: install with the final
# prefix, under a DESTDIR.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://pilezo2.github.io/")
# The libraries come from dpkg-shlibdeps; what the program opens at run time without
# linking it is named here: the "Courier New" face (Liberation Mono stands in for it)
# and Qt's platform plugins.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
