# Checks the floors of testsets/ (run by the build, cmake -P): every source
# and header of a folder includes from its own folder, from the folders its
# library links and from nothing else of the tool, so that no folder reaches
# one above it and no circle forms; and only the registry
# (programs/registry.cc) includes the programs' own folders. A file directly
# in testsets/ (main.cc) stands above every floor.
#   ROOT      testsets/
#   RULES     FOLDER=USED,USED|FOLDER=...
#   PROGRAMS  the programs' folders, comma-separated
#   OUT       the file touched once every include is allowed
cmake_minimum_required(VERSION 3.20)
get_filename_component(ROOT "${ROOT}" ABSOLUTE)
string(REPLACE "|" ";" rules "${RULES}")
set(floors)
foreach(rule ${rules})
  string(REGEX MATCH "^([a-z_]+)=(.*)$" matched "${rule}")
  set(floor ${CMAKE_MATCH_1})
  string(REPLACE "," ";" uses "${CMAKE_MATCH_2}")
  set(allowed_${floor} ${floor} ${uses})
  list(APPEND floors ${floor})
endforeach()
string(REPLACE "," ";" programs "${PROGRAMS}")

set(refusals)
file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/*.h ${ROOT}/*.cc)
foreach(file ${files})
  string(REGEX MATCH "^[^/]+/" folder "${file}")
  string(REGEX REPLACE "/$" "" folder "${folder}")
  file(STRINGS ${ROOT}/${file} includes REGEX "^#include \"[^\"]+\"")
  foreach(line ${includes})
    string(REGEX MATCH "\"([^/\"]+)/([^/\"]+)/?" matched "${line}")
    set(top ${CMAKE_MATCH_1})
    set(below ${CMAKE_MATCH_2})
    if(top STREQUAL "testsets" AND NOT folder STREQUAL "")
      if(NOT below IN_LIST floors)
        list(APPEND refusals "testsets/${file}: ${line}: testsets/${below}/ is no floor")
      elseif(NOT below IN_LIST allowed_${folder})
        list(JOIN allowed_${folder} "/, " allowed)
        list(APPEND refusals "testsets/${file}: ${line}: testsets/${folder}/ may include from ${allowed}/ alone")
      endif()
    elseif(top IN_LIST programs AND NOT file STREQUAL "programs/registry.cc")
      list(APPEND refusals
        "testsets/${file}: ${line}: the programs' folders are the registry's alone (programs/registry.cc)")
    endif()
  endforeach()
endforeach()

if(refusals)
  list(JOIN refusals "\n  " text)
  message(FATAL_ERROR "testsets: an include crosses the floors:\n  ${text}")
endif()
file(TOUCH ${OUT})
