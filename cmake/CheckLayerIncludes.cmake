# cmake -DLAYER=<folder> -DALLOWED=<a|b|...> -DDIRS=<dir|dir...> [-DSTAMP=<file>] -P CheckLayerIncludes.cmake
#
# Fails when a source or header under DIRS includes a folder its layer may not
# use. An include names its folder by its first component ("career/bus.h" is
# career), except the engine's window back ends, "platform/sdl", which only the
# runner may use. A layer may always include its own folder.
cmake_minimum_required(VERSION 3.25)

# Lists arrive joined with "|", so they pass through a build command whole.
string(REPLACE "|" ";" ALLOWED "${ALLOWED}")
string(REPLACE "|" ";" DIRS "${DIRS}")

set(problems "")
foreach(dir IN LISTS DIRS)
  file(GLOB_RECURSE files "${dir}/*.h" "${dir}/*.cpp")
  foreach(file IN LISTS files)
    # One list entry per line: the characters CMake's lists treat specially go first.
    file(READ "${file}" text)
    string(REGEX REPLACE "[][;\\]" "_" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      if(NOT line MATCHES "^[ \t]*#[ \t]*(include|if.*__has_include[ \t]*\\()[ \t]*\"([a-z_]+)/([a-z_]+)")
        continue()
      endif()
      set(folder "${CMAKE_MATCH_2}")
      if(folder STREQUAL "platform" AND CMAKE_MATCH_3 STREQUAL "sdl")
        set(folder "platform/sdl")
      endif()
      if(folder STREQUAL LAYER OR folder IN_LIST ALLOWED)
        continue()
      endif()
      # Only the game's and the engine's own folders are layers; anything else is not ours to judge.
      if(NOT folder MATCHES "^(platform|platform/sdl|shell|ui|analytics|vehicle|world|career|drivingschool|modes|menu|scenes|app|support)$")
        continue()
      endif()
      string(REPLACE ";" ", " uses "${ALLOWED}")
      string(APPEND problems "${file}:${number}: ${LAYER} may not include ${folder}/ (it may use: ${uses})\n")
    endforeach()
  endforeach()
endforeach()

if(problems)
  # Unformatted, one line each, so an editor can jump to them.
  message(NOTICE "${problems}")
  message(FATAL_ERROR "Includes above go against the direction of the game's layers (docs/architecture.md)")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
