# find_package(Dotwright): DotwrightConfig.cmake and its version file, both
# installed and in the build tree (whose config names the dotwright-cli
# built there), giving dotwright_add_assets().
include(CMakePackageConfigHelpers)
set(DOTWRIGHT_CONFIG_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Dotwright)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/DotwrightConfigVersion.cmake COMPATIBILITY SameMinorVersion)
configure_package_config_file(cmake/DotwrightConfig.cmake.in ${PROJECT_BINARY_DIR}/install/DotwrightConfig.cmake
                              INSTALL_DESTINATION ${DOTWRIGHT_CONFIG_DESTINATION} PATH_VARS CMAKE_INSTALL_BINDIR)
install(FILES ${PROJECT_BINARY_DIR}/install/DotwrightConfig.cmake ${PROJECT_BINARY_DIR}/DotwrightConfigVersion.cmake
              cmake/DotwrightAssets.cmake DESTINATION ${DOTWRIGHT_CONFIG_DESTINATION})
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/DotwrightConfig.cmake
     CONTENT "# find_package(Dotwright) of this build tree.
set(DOTWRIGHT_CLI \"$<TARGET_FILE:dotwright-cli>\")
include(\"${PROJECT_SOURCE_DIR}/cmake/DotwrightAssets.cmake\")
")
