# One library per folder, and its test executable registered with CTest.
#
#   vexolt_library(NAME SOURCES a.cpp b.cpp DEPS other_lib ...)
#   vexolt_tests(NAME SOURCES a_test.cpp DEPS lib ...)
#
# Include paths are relative to the repository root ("engine/dib.h").
#
#   vexolt_leak_suppressions(TARGET)
#
# In the sanitizer build, gives an executable tests/leak_suppressions.cpp,
# the one list of leaks the leak checker ignores: every test executable gets
# it, and so must every program that a test runs.

function(vexolt_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

function(vexolt_leak_suppressions target)
  if(VEXOLT_SANITIZE)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/leak_suppressions.cpp)
  endif()
endfunction()

function(vexolt_tests name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  vexolt_leak_suppressions(${name})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    VEXOLT_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VEXOLT_BINARY_DIR="${PROJECT_BINARY_DIR}")
  include(GoogleTest)
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_BINARY_DIR} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]"
               TIMEOUT 120)
endfunction()
