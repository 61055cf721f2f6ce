# The picture decoder: Qt's image readers, and Magick++ for the formats Qt
# lacks when DOTWRIGHT_WITH_MAGICK is on and pkg-config finds Magick++.
add_library(dw_decoder STATIC ${CMAKE_CURRENT_LIST_DIR}/PictureDecoder.cpp ${CMAKE_CURRENT_LIST_DIR}/PictureFormat.cpp
                              ${CMAKE_CURRENT_LIST_DIR}/BmpRle.cpp ${CMAKE_CURRENT_LIST_DIR}/IffPicture.cpp)
target_include_directories(dw_decoder PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(dw_decoder PUBLIC Qt6::Gui PRIVATE dw_files dotwright_warnings)

if(DOTWRIGHT_WITH_MAGICK)
  find_package(PkgConfig QUIET)
  if(PkgConfig_FOUND)
    pkg_check_modules(MAGICKPP QUIET IMPORTED_TARGET Magick++)
  endif()
  if(MAGICKPP_FOUND)
    message(STATUS "Picture decoder: Magick++ ${MAGICKPP_VERSION}")
    target_sources(dw_decoder PRIVATE ${CMAKE_CURRENT_LIST_DIR}/MagickDecoder.cpp)
    target_link_libraries(dw_decoder PRIVATE PkgConfig::MAGICKPP)
    # PUBLIC so that the tests know which formats to expect.
    target_compile_definitions(dw_decoder PUBLIC DOTWRIGHT_HAVE_MAGICK=1)
    # ImageMagick's parallel loops: held to one thread.
    find_package(OpenMP QUIET COMPONENTS CXX)
    if(OpenMP_CXX_FOUND)
      target_link_libraries(dw_decoder PRIVATE OpenMP::OpenMP_CXX)
      target_compile_definitions(dw_decoder PRIVATE DOTWRIGHT_LIMIT_OPENMP=1)
    endif()
  else()
    message(STATUS "Picture decoder: Magick++ not found, Qt's readers only")
  endif()
endif()
