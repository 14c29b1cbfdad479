# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, made by `cpack -G DEB` in the build directory. Included
# from the top-level CMakeLists, so that CPack's configuration lands there.
set(CPACK_PACKAGE_NAME glimmerby)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Glimmerby developers <maintainers@users.noreply.c-seed-e1856d6c.example>"
    CACHE STRING "The package's maintainer, as the Maintainer field names one")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "screen saver with a scrolling banner and messages for the owner")
# The long description; CPack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Glimmerby covers the screen with a random colour, runs another screen saver
underneath (the desktop's own xscreensaver savers among them) and scrolls a
strip of text over both: a random quote, a fixed quote or the owner's
personal message. A passer-by can leave a message for the owner, and
quitting and reading the messages can be guarded by a password.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies are the libraries the programs link (Qt 6 with its X
# platform plugin, SQLite, SQLiteCpp, libsodium, xcb), found by
# dpkg-shlibdeps, and the font that stands in for "MS Sans Serif", whose
# widths the windows' controls were made for. The desktop's savers, its
# file opener and wine (for the owner's Windows screen savers) are welcome;
# xscreensaver brings the settings program of those savers, and wine32 (of
# the i386 architecture) runs 32-bit Windows savers. The X server's own
# fonts draw the lock's password box; fonts-urw-base35 gives them Helvetica.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xscreensaver-data, xdg-utils, wine, fonts-urw-base35")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver, xscreensaver-data-extra, xscreensaver-gl, xscreensaver-gl-extra, wine32")
# What the package puts in /etc is the administrator's to change.
file(WRITE ${CMAKE_BINARY_DIR}/packaging/conffiles "/etc/xdg/autostart/glimmerby-idle.desktop\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/packaging/conffiles)
string(TIMESTAMP GLIMMERBY_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
include(CPack)
