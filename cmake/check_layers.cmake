# Fails when a source file includes a header of a layer it may not use: the
# layers point one way, from the program's top down to the platform.
#   cmake -DROOT=<source dir> -P check_layers.cmake
#
# A file belongs to the longest folder of the table its path starts with; a
# header directly in platform/ belongs to the folder of its name
# (platform/user.h to platform/user/), platform/types.h to platform/ itself.
# Test code may include anything: files under a tests/ folder (and the
# folders bench/, fuzz/, tests/, which no layer holds), *_test.cpp, fixtures
# and test support headers.
cmake_minimum_required(VERSION 3.25)

# The program from the top down: the main window over the features (the
# picture also uses the other two), the shared state under them, the readers
# of common image formats, then the engine, the settings file and the
# resources; the platform below all, from the test driver and the choosers
# down to the Qt side, drawing and files.
#
# Layer                May include, besides itself
set(layers
  "app                 picture settings/dialogs animation program images engine settings resources platform/commdlg platform/user platform/encoding platform/gdi platform/kernel platform"
  "tools               images engine settings platform/encoding platform/gdi platform/kernel platform"
  "picture             settings/dialogs animation program images engine settings resources platform/commdlg platform/user platform/encoding platform/gdi platform/kernel platform"
  "settings/dialogs    program images engine settings resources platform/commdlg platform/user platform/encoding platform/gdi platform/kernel platform"
  "animation           program engine settings resources platform/commdlg platform/user platform/encoding platform/gdi platform/kernel platform"
  "program             engine settings resources platform/commdlg platform/user platform/encoding platform/gdi platform/kernel platform"
  "settings            engine platform/encoding platform/gdi platform/kernel platform"
  "images              engine platform/encoding platform/gdi platform/kernel platform"
  "engine              platform/encoding platform/gdi platform/kernel platform"
  "resources           platform/user platform"
  "platform/testing    platform/commdlg platform/user platform/qt/testing platform/qt platform/encoding platform/gdi platform/kernel platform"
  "platform/sample     platform/user platform/encoding platform/gdi platform"
  "platform/commdlg    platform/user platform/qt platform/encoding platform/gdi platform"
  "platform/user       platform/qt platform/encoding platform/gdi platform/kernel platform"
  "platform/qt/testing platform/qt platform"
  "platform/qt         platform"
  "platform/gdi        platform/encoding platform/kernel platform"
  "platform/kernel     platform"
  "platform/encoding   platform"
  "platform")

set(names)
foreach(row ${layers})
  string(REGEX REPLACE "[ \t]+" ";" row "${row}")
  list(POP_FRONT row name)
  list(APPEND names ${name})
  set(allowed_${name} ${row})
endforeach()

# The layer of a path relative to ROOT, or its first folder when no layer
# holds it (an include of such a folder is then never allowed).
function(layer_of path out)
  if(path MATCHES "^platform/([a-z]+)\\.h$")
    if("platform/${CMAKE_MATCH_1}" IN_LIST names)
      set(path "platform/${CMAKE_MATCH_1}/")
    endif()
  endif()
  set(best "")
  foreach(name ${names})
    string(LENGTH "${name}" length)
    string(LENGTH "${best}" best_length)
    if(path MATCHES "^${name}/" AND length GREATER best_length)
      set(best ${name})
    endif()
  endforeach()
  if(best STREQUAL "")
    string(REGEX REPLACE "/.*" "" best "${path}")
  endif()
  set(${out} ${best} PARENT_SCOPE)
endfunction()

set(folders)
foreach(name ${names})
  string(REGEX REPLACE "/.*" "" folder "${name}")
  list(APPEND folders ${folder})
endforeach()
list(REMOVE_DUPLICATES folders)

set(offenders)
foreach(folder ${folders})
  file(GLOB_RECURSE found RELATIVE "${ROOT}" "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  list(APPEND files ${found})
endforeach()
foreach(file ${files})
  if(file MATCHES "(^|/)tests/" OR file MATCHES "(_test\\.cpp|fixtures?\\.h|test_support\\.h)$")
    continue()
  endif()
  layer_of("${file}" layer)
  file(STRINGS "${ROOT}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*" "\\1" header "${line}")
    layer_of("${header}" target)
    if(NOT target STREQUAL layer AND NOT target IN_LIST allowed_${layer})
      list(APPEND offenders "${file} (${layer}) includes ${header} (${target})")
    endif()
  endforeach()
endforeach()
if(offenders)
  foreach(offender ${offenders})
    message(NOTICE "${offender}")
  endforeach()
  list(LENGTH offenders count)
  message(FATAL_ERROR "${count} includes of a layer that is not below (the table is in ${CMAKE_CURRENT_LIST_FILE})")
endif()
