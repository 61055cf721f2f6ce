# dotwright_add_assets(TARGET [MANIFEST FILE]): the headers a dotwright.toml
# names (FILE, dotwright.toml by default, from the current source folder),
# made by dotwright-cli --build in the current build folder, added to the
# target's sources and include folders. The command's depfile names the
# manifest and every picture, so a change to one remakes the headers, and
# dotwright-cli writes only those whose bytes changed: nothing else is
# built again.
function(dotwright_add_assets target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "MANIFEST" "")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "dotwright_add_assets: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_MANIFEST)
    set(arg_MANIFEST dotwright.toml)
  endif()
  get_filename_component(manifest "${arg_MANIFEST}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  set(outdir "${CMAKE_CURRENT_BINARY_DIR}/dotwright/${target}")
  # The outputs must be known when the build is written: a changed manifest
  # configures again.
  execute_process(COMMAND "${DOTWRIGHT_CLI}" --list-outputs --outdir "${outdir}" "${manifest}"
                  OUTPUT_VARIABLE listed ERROR_VARIABLE error RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dotwright_add_assets: ${error}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${manifest}")
  string(REGEX REPLACE "\n$" "" listed "${listed}")
  string(REPLACE "\n" ";" outputs "${listed}")
  set(depfile "${outdir}/${target}.d")
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND "${DOTWRIGHT_CLI}" --build --outdir "${outdir}" --depfile "${depfile}" "${manifest}"
    DEPENDS "${manifest}" "${DOTWRIGHT_CLI}"
    DEPFILE "${depfile}"
    COMMENT "Making the headers of ${arg_MANIFEST}"
    VERBATIM)
  target_sources(${target} PRIVATE ${outputs})
  set(folders "${outdir}")
  foreach(output IN LISTS outputs)
    get_filename_component(folder "${output}" DIRECTORY)
    list(APPEND folders "${folder}")
  endforeach()
  list(REMOVE_DUPLICATES folders)
  target_include_directories(${target} PRIVATE ${folders})
endfunction()
