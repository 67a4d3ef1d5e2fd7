# The Debian package of the Linux program: `cpack -G DEB` in the build tree
# makes tobrin_<version>_amd64.deb, installed under /usr. scripts/make-package
# makes it from the `package` preset, the release build hardened as Debian
# builds its own.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tobrin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "Tobrin developers <developers@tobrin.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "player for Flash courseware discs")
# Lines of at most 80 characters, as Debian's package tools show them.
set(CPACK_PACKAGE_DESCRIPTION
    "Tobrin plays the movies of a Flash courseware CD-ROM, or of its disc\n\
image, with the Ruffle emulator in a web view, and answers the calls the\n\
movies make to their host.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_STRIP_FILES ON)
# The libraries come from what the program and its web process extension are
# linked with, as dpkg-shlibdeps reads them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the program starts or reads but does not link, which shlibdeps cannot
# see: xdg-open opens a folder a movie asks for; the shared MIME database
# tells a document a link opens from a program it refuses. (WebKit's web
# process comes with libwebkit2gtk; the device fonts, parts of Debian's fonts
# made at build time, and Ruffle travel in the package, so no font package
# is needed.)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils, shared-mime-info")
# What the web view plays a movie's sound and video with. A movie plays
# without any of it, silent, with its H.264 video blank, so these are
# Recommends, as Debian's media players have the codecs: apt installs them
# unless told not to. H.264 is decoded by GStreamer's libav plugin and parsed
# by plugins-bad's parsers; sound goes through a GStreamer sink (pulsesink
# is in plugins-good, which libwebkit2gtk depends on today; alsasink is the
# other) to the sound server; WebGL is drawn in software by Mesa.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "gstreamer1.0-libav, gstreamer1.0-plugins-bad, \
gstreamer1.0-plugins-good | gstreamer1.0-audiosink, pipewire-pulse | pulseaudio, libgl1-mesa-dri")

# What Debian looks for beside the program: the licences of everything the
# package carries, the changelog (a native package's is changelog.gz) and
# the manual page, the last two compressed as Debian compresses them.
set(package_doc_stage ${CMAKE_BINARY_DIR}/package-docs)
find_program(TOBRIN_GZIP gzip REQUIRED)
set(package_docs)
foreach(source packaging/changelog res/linux/tobrin.1)
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${package_doc_stage}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/${source} ${package_doc_stage}/${name}
    COMMAND ${TOBRIN_GZIP} -9nf ${package_doc_stage}/${name}
    DEPENDS ${PROJECT_SOURCE_DIR}/${source} VERBATIM)
  list(APPEND package_docs ${package_doc_stage}/${name}.gz)
endforeach()
add_custom_target(package_docs ALL DEPENDS ${package_docs})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${package_doc_stage}/changelog.gz
        DESTINATION share/doc/tobrin)
install(FILES ${package_doc_stage}/tobrin.1.gz DESTINATION share/man/man1)
# The course disc's type, which the desktop entry lists: a course disc put in
# the drive offers the program. shared-mime-info's and desktop-file-utils'
# file triggers on share/mime/packages and share/applications bring their
# databases up to date when the package comes and goes: no script of ours.
install(FILES ${PROJECT_SOURCE_DIR}/res/linux/org.tobrin.Tobrin.xml DESTINATION share/mime/packages)

# The changelog's latest entry names the version the package is made with.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog)
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog latest_entry LIMIT_COUNT 1)
string(REPLACE "." "\\." version_pattern ${PROJECT_VERSION})
if(NOT latest_entry MATCHES "^tobrin \\(${version_pattern}\\) ")
  message(FATAL_ERROR "packaging/changelog has no entry for ${PROJECT_VERSION} on top: ${latest_entry}")
endif()
include(CPack)
