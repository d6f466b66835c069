# qirn_engine_module(Name [DEPS module...] [LIBS library...] [REFLECT /Script/Package])
# Builds the module in the calling folder from Private/**/*.cpp, with Public/ as its public include
# folder and Private/ as its own; <NAME>_API is defined empty, as in a static build.
# REFLECT runs the header tool on every header under Public/ and Private/ for the given script
# package, and links the module whole into its users, as a loaded module is: the registration
# records of types found only by name, the package record and the module registrant all stay.
function(qirn_engine_module name)
  cmake_parse_arguments(ARG "" "REFLECT" "DEPS;LIBS" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS OR ARG_KEYWORDS_MISSING_VALUES)
    message(FATAL_ERROR "qirn_engine_module(${name}): unexpected ${ARG_UNPARSED_ARGUMENTS} ${ARG_KEYWORDS_MISSING_VALUES}")
  endif()
  set(code ${name})
  if(ARG_REFLECT)
    set(code ${name}Module)
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/Private/*.cpp)
  add_library(${code} STATIC ${srcs})
  target_include_directories(${code} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/Public
                                     PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/Private)
  string(TOUPPER ${name} api)
  target_compile_definitions(${code} PUBLIC ${api}_API=)
  target_link_libraries(${code} PUBLIC ${ARG_DEPS} ${ARG_LIBS})
  if(ARG_REFLECT)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/Public/*.h
                                                ${CMAKE_CURRENT_SOURCE_DIR}/Private/*.h)
    qirn_reflect_headers(${code} PACKAGE ${ARG_REFLECT} HEADERS ${headers})
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${code}>")
  endif()
endfunction()

# qirn_test(Name SOURCES... LIBS lib...)
# A GoogleTest executable whose cases are registered with CTest one by one.
function(qirn_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                       PROPERTIES ENVIRONMENT "QIRN_ROOT=${QIRN_ROOT}")
endfunction()
