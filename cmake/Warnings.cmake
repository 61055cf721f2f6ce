# One place for the warning flags every target of ours builds with.
add_library(dotwright_warnings INTERFACE)
target_compile_options(dotwright_warnings INTERFACE -Wall -Wextra)
