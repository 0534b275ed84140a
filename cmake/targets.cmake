set(QTA_PROGRAM_DIR ${PROJECT_BINARY_DIR}/programs)

# Builds every .EXE and .RTM into QTA_PROGRAM_DIR.
add_custom_target(programs)

# The source root is on no include path. A target exports a directory that holds a link to its
# own folder alone, so an #include of a folder that is not among its USES does not compile.
function(qta_export_folder name)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(exported ${PROJECT_BINARY_DIR}/layers/${name})
  cmake_path(GET folder PARENT_PATH parent)
  file(MAKE_DIRECTORY ${exported}/${parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${exported}/${folder} SYMBOLIC)
  target_include_directories(${name} PUBLIC ${exported})
endfunction()

# qta_library(<name> [USES <library>...])
#
# The current folder as a library, without its programs/ subfolder.
function(qta_library name)
  cmake_parse_arguments(ARG "" "" "USES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} *.cpp)
  list(FILTER sources EXCLUDE REGEX "^programs/")

  add_library(${name} STATIC ${sources})
  qta_export_folder(${name})
  target_link_libraries(${name} PUBLIC ${ARG_USES})
endfunction()

# qta_program(<NAME.EXE or NAME.RTM> <entry source> USES <library>...)
function(qta_program file source)
  cmake_parse_arguments(ARG "" "" "USES" ${ARGN})
  if(file MATCHES "\\.RTM$")
    add_library(${file} MODULE ${source})
    set_target_properties(${file} PROPERTIES PREFIX "" SUFFIX "" LIBRARY_OUTPUT_DIRECTORY ${QTA_PROGRAM_DIR})
    # clang leaves the sanitizers' own symbols to the executable.
    target_link_options(${file} PRIVATE $<$<CXX_COMPILER_ID:GNU>:LINKER:--no-undefined>)
  else()
    add_executable(${file} ${source})
    set_target_properties(${file} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QTA_PROGRAM_DIR})
  endif()
  target_link_libraries(${file} PRIVATE ${ARG_USES})
  add_dependencies(programs ${file})
endfunction()

# qta_tests(<name> USES <library>... [NEEDS <target>...])
#
# The *.cpp files of the current folder as the test program <name>_tests. NEEDS names
# programs that the tests run.
function(qta_tests name)
  cmake_parse_arguments(ARG "" "" "USES;NEEDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS *.cpp)
  add_executable(${name}_tests ${sources})
  qta_export_folder(${name}_tests)
  set_target_properties(${name}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
  target_link_libraries(${name}_tests PRIVATE ${ARG_USES} harness GTest::gmock GTest::gtest_main)
  if(ARG_NEEDS)
    add_dependencies(${name}_tests ${ARG_NEEDS})
  endif()
  gtest_discover_tests(${name}_tests TEST_PREFIX ${name}. DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 600)
endfunction()
