# Each folder of the program is a room with a target of its own, and may
# include only the rooms it names. The check runs as part of building the
# room's target, so a wrong include fails the build.
#
#   tavorine_room(<target> <folder> [CORE] MAY_INCLUDE <room or room/Header.h>...)
#
# A CORE room is plain C++: it includes no toolkit or system library's
# headers either.
set(TAVORINE_ROOM_CHECK ${CMAKE_CURRENT_LIST_DIR}/CheckRoomIncludes.cmake)

function(tavorine_room target folder)
  cmake_parse_arguments(PARSE_ARGV 2 room "CORE" "" "MAY_INCLUDE")
  file(GLOB files CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/${folder}/*.h ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  string(REPLACE ";" "," allowed "${folder};${room_MAY_INCLUDE}")
  string(REPLACE "/" "_" name "${folder}")
  set(stamp ${CMAKE_BINARY_DIR}/rooms/${name}.checked)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/rooms)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DROOM=${folder}
            -DALLOWED=${allowed} -DCORE=${room_CORE} -P ${TAVORINE_ROOM_CHECK}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${files} ${TAVORINE_ROOM_CHECK}
    COMMENT "Checking what ${folder}/ includes"
    VERBATIM)
  add_custom_target(${name}_room_check DEPENDS ${stamp})
  add_dependencies(${target} ${name}_room_check)
endfunction()
