# The picture decoder: Qt's image readers, our own readers, and Magick++ for
# the formats Qt lacks when DOTWRIGHT_WITH_MAGICK is on and pkg-config finds
# Magick++. Magick++ lives in a plugin the decoder opens on first use, so
# nothing that links the decoder loads ImageMagick at start-up.
add_library(dw_decoder STATIC ${CMAKE_CURRENT_LIST_DIR}/PictureDecoder.cpp ${CMAKE_CURRENT_LIST_DIR}/PictureFormat.cpp
                              ${CMAKE_CURRENT_LIST_DIR}/BmpRle.cpp ${CMAKE_CURRENT_LIST_DIR}/IffPicture.cpp)
target_include_directories(dw_decoder PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(dw_decoder PUBLIC Qt6::Gui PRIVATE dw_files ${CMAKE_DL_LIBS} dotwright_warnings)

if(DOTWRIGHT_WITH_MAGICK)
  find_package(PkgConfig QUIET)
  if(PkgConfig_FOUND)
    pkg_check_modules(MAGICKPP QUIET IMPORTED_TARGET Magick++)
  endif()
  if(MAGICKPP_FOUND)
    message(STATUS "Picture decoder: Magick++ ${MAGICKPP_VERSION}")
    add_library(dotwright_magick MODULE ${CMAKE_CURRENT_LIST_DIR}/MagickPlugin.cpp)
    set_target_properties(dotwright_magick PROPERTIES OUTPUT_NAME dotwright-magick CXX_VISIBILITY_PRESET hidden
                                                      LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/plugins)
    target_include_directories(dotwright_magick PRIVATE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(dotwright_magick PRIVATE PkgConfig::MAGICKPP Qt6::Gui dotwright_warnings)
    # ImageMagick's parallel loops: held to one thread.
    find_package(OpenMP QUIET COMPONENTS CXX)
    if(OpenMP_CXX_FOUND)
      target_link_libraries(dotwright_magick PRIVATE OpenMP::OpenMP_CXX)
      target_compile_definitions(dotwright_magick PRIVATE DOTWRIGHT_LIMIT_OPENMP=1)
    endif()
    install(TARGETS dotwright_magick LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/dotwright)

    target_sources(dw_decoder PRIVATE ${CMAKE_CURRENT_LIST_DIR}/MagickLoader.cpp)
    target_link_libraries(dw_decoder PRIVATE ${CMAKE_DL_LIBS})
    target_compile_definitions(dw_decoder PRIVATE
      DOTWRIGHT_MAGICK_PLUGIN_INSTALLED="${CMAKE_INSTALL_LIBDIR}/dotwright/libdotwright-magick.so"
      DOTWRIGHT_MAGICK_PLUGIN_BUILT="$<TARGET_FILE:dotwright_magick>")
    # Whatever decodes may need the plugin: it is built with them.
    add_dependencies(dw_decoder dotwright_magick)
    # PUBLIC so that the tests know which formats to expect.
    target_compile_definitions(dw_decoder PUBLIC DOTWRIGHT_HAVE_MAGICK=1)
  else()
    message(STATUS "Picture decoder: Magick++ not found, Qt's readers only")
  endif()
endif()
