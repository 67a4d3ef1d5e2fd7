# The Debian package of the Linux program: `cpack -G DEB` in the build tree
# makes tobrin_<version>_amd64.deb, installed under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tobrin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "Tobrin developers <tobrin@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "player for Flash courseware discs")
set(CPACK_PACKAGE_DESCRIPTION
    "Tobrin plays the movies of a Flash courseware CD-ROM, or of its disc image, with the Ruffle\n\
emulator in a web view, and answers the calls the movies make to their host.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_STRIP_FILES ON)
# The libraries come from what the program and its web process extension are
# linked with, as dpkg-shlibdeps reads them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the program starts but does not link, which shlibdeps cannot see:
# xdg-open opens a folder a movie asks for. (WebKit's web process and
# GStreamer come with libwebkit2gtk, which the program links; the device font
# and Ruffle travel in the package.)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils")
include(CPack)
