# Fails when a C++ file of the tree is not as clang-format (.clang-format at
# the root) writes it.
#   cmake -DROOT=<source dir> -DCLANG_FORMAT=<program> -P check_format.cmake
file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/*.cpp ${ROOT}/*.h)
list(FILTER sources EXCLUDE REGEX "^(build[^/]*|\\.git)/")
execute_process(COMMAND ${CLANG_FORMAT} --dry-run -Werror ${sources}
                WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE result ERROR_VARIABLE report)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${report}Format these files with: clang-format -i FILE")
endif()
