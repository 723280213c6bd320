# The layer check on a small tree: it must name exactly the includes that
# point up or sideways, and let test code include anything.
#   cmake -DCHECK=<check_layers.cmake> -DTREE=<tree> -P check_layers_test.cmake
#
# layers/ holds one file per case: program/state.h includes the main window
# (up); program/state_test.cpp does the same as a test; animation/clock.cpp
# includes a header of picture/ (sideways); platform/qt/native.cpp includes
# the window half's public header (up inside platform/); picture/view.cpp and
# platform/user/window.cpp include only what lies below them.
cmake_minimum_required(VERSION 3.25)

set(expected
  "animation/clock.cpp (animation) includes picture/view.h (picture)"
  "platform/qt/native.cpp (platform/qt) includes platform/user.h (platform/user)"
  "program/state.h (program) includes app/main_window.h (app)")

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${TREE} -P ${CHECK}
                RESULT_VARIABLE result ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "The check passed a tree with includes that point up:\n${output}")
endif()
string(REPLACE "\n" ";" lines "${output}")
list(FILTER lines INCLUDE REGEX "^[^ ]+ \\([^)]+\\) includes ")
list(SORT lines)
if(NOT lines STREQUAL expected)
  list(JOIN expected "\n" want)
  message(FATAL_ERROR "Expected the check to name:\n${want}\nIt said:\n${output}")
endif()
