# qirn_reflect_headers(<target> PACKAGE /Script/<Module> HEADERS <headers...>)
# Runs the header tool on every given header that declares UCLASS, USTRUCT or UENUM and adds the
# generated .gen.cpp files to <target>; the .generated.h files land in a folder on its include path.
# Each header is a configure dependency, so a header that gains reflected types is picked up.
# Every link that uses <target> is told to keep each generated file (through the anchor symbol the
# tool writes into it), so types found only by name stay registered in static libraries too.
function(qirn_reflect_headers target)
  cmake_parse_arguments(ARG "" "PACKAGE" "HEADERS" ${ARGN})
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/Generated/${target})
  file(MAKE_DIRECTORY ${out_dir})
  set(generated)
  foreach(header IN LISTS ARG_HEADERS)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${header})
    file(STRINGS ${header} reflected REGEX "^[ \t]*(UCLASS|USTRUCT|UENUM)[ \t]*\\(")
    if(NOT reflected)
      continue()
    endif()
    get_filename_component(base ${header} NAME_WE)
    add_custom_command(
      OUTPUT ${out_dir}/${base}.generated.h ${out_dir}/${base}.gen.cpp
      COMMAND HeaderTool --package ${ARG_PACKAGE} --output ${out_dir} ${header}
      DEPENDS ${header} HeaderTool
      COMMENT "HeaderTool ${base}.h"
      VERBATIM)
    list(APPEND generated ${out_dir}/${base}.gen.cpp)
    string(MAKE_C_IDENTIFIER "${ARG_PACKAGE}" package_id)
    string(MAKE_C_IDENTIFIER "${base}" base_id)
    target_link_options(${target} INTERFACE "LINKER:--undefined=QIRN_Reflected${package_id}_${base_id}")
  endforeach()
  target_sources(${target} PRIVATE ${generated})
  target_include_directories(${target} PUBLIC ${out_dir})
endfunction()
