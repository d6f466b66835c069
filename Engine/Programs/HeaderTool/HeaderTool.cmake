# qirn_reflect_headers(<target> PACKAGE /Script/<Module> HEADERS <headers...>)
# Runs the header tool on every given header and adds the generated .gen.cpp files to <target>;
# the .generated.h files land in a folder on its include path. The tool writes both files for every
# header, empty ones for a header without reflected types, so the build never reads a header itself:
# an edited header re-runs the tool on that header only, never CMake.
function(qirn_reflect_headers target)
  cmake_parse_arguments(ARG "" "PACKAGE" "HEADERS" ${ARGN})
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/Generated/${target})
  file(MAKE_DIRECTORY ${out_dir})
  set(generated)
  set(bases)
  foreach(header IN LISTS ARG_HEADERS)
    get_filename_component(base ${header} NAME_WE)
    if(base IN_LIST bases)
      message(FATAL_ERROR "${header}: another header of ${target} is also named ${base}.h; "
                          "their generated files would collide")
    endif()
    list(APPEND bases ${base})
    add_custom_command(
      OUTPUT ${out_dir}/${base}.generated.h ${out_dir}/${base}.gen.cpp
      COMMAND HeaderTool --package ${ARG_PACKAGE} --output ${out_dir} ${header}
      DEPENDS ${header} HeaderTool
      COMMENT "HeaderTool ${base}.h"
      VERBATIM)
    list(APPEND generated ${out_dir}/${base}.gen.cpp)
  endforeach()
  target_sources(${target} PRIVATE ${generated})
  target_include_directories(${target} PUBLIC ${out_dir})
endfunction()
