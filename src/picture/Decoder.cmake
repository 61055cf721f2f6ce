# The picture decoder, plain C++: our own readers, and the plugins of Qt's
# readers and of Magick++ (src/import), each opened on first use, so that
# nothing that links the decoder loads Qt or ImageMagick at start-up.
add_library(dw_decoder STATIC ${CMAKE_CURRENT_LIST_DIR}/PictureDecoder.cpp ${CMAKE_CURRENT_LIST_DIR}/PictureFormat.cpp
                              ${CMAKE_CURRENT_LIST_DIR}/CutShort.cpp
                              ${CMAKE_CURRENT_LIST_DIR}/BmpPicture.cpp ${CMAKE_CURRENT_LIST_DIR}/IffPicture.cpp
                              ${CMAKE_CURRENT_LIST_DIR}/GifPicture.cpp ${CMAKE_CURRENT_LIST_DIR}/PluginLoader.cpp)
target_include_directories(dw_decoder PUBLIC ${PROJECT_SOURCE_DIR}/src)
find_package(GIF 5 REQUIRED)
target_link_libraries(dw_decoder PUBLIC dw_picture PRIVATE dw_bitmap dw_files GIF::GIF ${CMAKE_DL_LIBS} dotwright_warnings)
target_compile_definitions(dw_decoder PRIVATE
  DOTWRIGHT_PLUGINS_FROM_PROGRAM="${DOTWRIGHT_PLUGINS_FROM_PROGRAM}"
  DOTWRIGHT_PLUGINS_IN_BUILD_TREE="${DOTWRIGHT_PLUGINS_IN_BUILD_TREE}"
  DOTWRIGHT_QT_READER_PLUGIN="$<TARGET_FILE_NAME:dotwright_qt_reader>")
# Whatever decodes may need the plugins: they are built with it.
add_dependencies(dw_decoder dotwright_qt_reader)

if(MAGICKPP_FOUND)
  target_sources(dw_decoder PRIVATE ${CMAKE_CURRENT_LIST_DIR}/MagickLoader.cpp)
  target_compile_definitions(dw_decoder PRIVATE DOTWRIGHT_MAGICK_PLUGIN="$<TARGET_FILE_NAME:dotwright_magick>")
  add_dependencies(dw_decoder dotwright_magick)
  # PUBLIC so that the tests know which formats to expect.
  target_compile_definitions(dw_decoder PUBLIC DOTWRIGHT_HAVE_MAGICK=1)
endif()
