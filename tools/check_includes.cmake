# Which way includes go, checked by the build whenever a source changes:
#   - the base (foundation) includes only itself and the platform's lead-byte
#     test: the option variables, shared flags and front-end services it reads
#     are its own, and what it needs of the game comes through hooks;
#   - below the front end, no front-end header: its services header is the
#     base's;
#   - outside the front end and the platform, the only platform header is the
#     lead-byte test, which needs no link to the platform;
#   - the platform includes no header of the game.
# Run as a script: cmake -DSOURCE_DIR=... -DSTAMP=... -P check_includes.cmake
set(subsystems foundation data world objects player monsters effects game persist town screens autopick)
set(problems "")
foreach(sub IN LISTS subsystems ITEMS frontend platform)
  file(GLOB_RECURSE files ${SOURCE_DIR}/src/${sub}/*.cpp ${SOURCE_DIR}/src/${sub}/*.h)
  foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^#include \"[a-z_]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
      string(REGEX REPLACE "/.*" "" layer "${header}")
      set(wrong "")
      if(sub STREQUAL "platform")
        if(NOT layer STREQUAL "platform")
          set(wrong "the platform includes no header of the game")
        endif()
      elseif(sub STREQUAL "foundation" AND NOT layer STREQUAL "foundation"
             AND NOT header STREQUAL "platform/sjis_lead.h")
        set(wrong "the base includes only itself and platform/sjis_lead.h")
      elseif(NOT sub STREQUAL "frontend")
        if(layer STREQUAL "frontend")
          set(wrong "below the front end no front-end header is included")
        elseif(layer STREQUAL "platform" AND NOT header STREQUAL "platform/sjis_lead.h")
          set(wrong "only the front end includes platform headers")
        endif()
      endif()
      if(wrong)
        file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
        string(APPEND problems "  ${shown}: ${header}: ${wrong}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(problems)
  message(FATAL_ERROR "Includes that go the wrong way:\n${problems}")
endif()
file(TOUCH ${STAMP})
