add_library(dw_decoder STATIC ${CMAKE_CURRENT_LIST_DIR}/PictureDecoder.cpp)
target_include_directories(dw_decoder PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(dw_decoder PUBLIC Qt6::Gui PRIVATE dotwright_warnings)
