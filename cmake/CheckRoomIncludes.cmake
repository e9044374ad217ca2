# cmake -DSOURCE_DIR=<root> -DROOM=<folder> -DALLOWED=<a,b/C.h,...> [-DCORE=ON]
#       -P CheckRoomIncludes.cmake
# Fails, naming each offending line, when a file of the room includes a
# project header from a room it may not use, or, in a core room, a toolkit's.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" allowed "${ALLOWED}")
# Headers that live in the compiler's own search path, so that only this
# check keeps them out of the core.
set(toolkits "Q[A-Za-z0-9]*|qt[a-z]*/|X11/|xcb/|fluidsynth|SDL|alsa/|dbus/|glib|gio/|gtk|wayland-")

file(GLOB files ${SOURCE_DIR}/${ROOM}/*.h ${SOURCE_DIR}/${ROOM}/*.cpp)
set(problems "")
foreach(file IN LISTS files)
  file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(header ${CMAKE_MATCH_1})
      if(NOT header MATCHES "/")
        list(APPEND problems "${shown}: \"${header}\" is not named from the project's root")
        continue()
      endif()
      # A header's room is its folder: idle/core/ is a room of its own within idle/.
      string(REGEX REPLACE "/[^/]*$" "" room ${header})
      if(NOT room IN_LIST allowed AND NOT header IN_LIST allowed)
        list(APPEND problems "${shown}: ${ROOM}/ may not include ${header}")
      endif()
    elseif(CORE AND line MATCHES "^[ \t]*#[ \t]*include[ \t]*<((${toolkits})[^>]*)>")
      list(APPEND problems "${shown}: ${ROOM}/ is plain C++ and may not include <${CMAKE_MATCH_1}>")
    endif()
  endforeach()
endforeach()

if(problems)
  list(JOIN problems "\n" report)
  message(FATAL_ERROR "${report}")
endif()
