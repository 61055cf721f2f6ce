# One place for the warning flags every target of ours builds with.
option(DOTWRIGHT_WERROR "Treat warnings as errors" ON)
add_library(dotwright_warnings INTERFACE)
target_compile_options(dotwright_warnings INTERFACE -Wall -Wextra -Wshadow -Wconversion -Wsign-conversion
                                                    -Wold-style-cast -Wpedantic)
if(DOTWRIGHT_WERROR)
  target_compile_options(dotwright_warnings INTERFACE -Werror)
endif()
