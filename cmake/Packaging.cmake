# The Debian package, built from the build folder with `cpack -G DEB`. The
# shared libraries the programs link give their packages through
# dpkg-shlibdeps; the Qt image plugins are loaded at run time, so they are
# named here.
set(CPACK_PACKAGE_NAME dotwright)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Dotwright developers <dotwright@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn pictures into 1-bpp C arrays for Gamebuino and Arduboy screens")
set(CPACK_PACKAGE_DESCRIPTION
    "Dotwright turns pictures into 1-bit-per-pixel bitmaps for small monochrome screens and writes
them as C array source, reads such source back, saves 1-bpp BMP files and converts batches.
dotwright-cli writes the same code from build scripts.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-image-formats-plugins")
include(CPack)
