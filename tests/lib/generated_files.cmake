# The generated files of lib/ against their generators: each generator runs in
# a folder of its own, and what it writes must equal the shipped files, so
# that an edit by hand or a changed generator cannot drift apart silently.
#
# Included by the top CMakeLists.txt to add the tests; CTest runs this same
# file as a script with -DPYTHON= -DGENERATOR= -DOUTPUTS= -DLIB= -DWORK=, where
# OUTPUTS lists files and folders below lib/ (a folder: every file in it).
if(CMAKE_SCRIPT_MODE_FILE)
  file(REMOVE_RECURSE ${WORK})
  file(MAKE_DIRECTORY ${WORK}/lib/edit)
  # The generators write below lib/ of the folder they run in.
  execute_process(COMMAND ${PYTHON} ${GENERATOR} WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${GENERATOR} failed (exit ${rc})")
  endif()
  set(names "")
  foreach(out IN LISTS OUTPUTS)
    if(IS_DIRECTORY ${LIB}/${out})
      file(GLOB shipped RELATIVE ${LIB} ${LIB}/${out}/*)
      file(GLOB made RELATIVE ${WORK}/lib ${WORK}/lib/${out}/*)
      list(REMOVE_ITEM shipped ${out}/.gitkeep)
      list(SORT shipped)
      list(SORT made)
      if(NOT shipped STREQUAL made)
        message(FATAL_ERROR "lib/${out} does not hold the files ${GENERATOR} writes: run it from the top "
                            "of the tree.\n shipped: ${shipped}\n written: ${made}")
      endif()
      list(APPEND names ${made})
    else()
      list(APPEND names ${out})
    endif()
  endforeach()
  foreach(name IN LISTS names)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/lib/${name} ${LIB}/${name}
                    RESULT_VARIABLE differs)
    if(NOT differs EQUAL 0)
      execute_process(COMMAND diff -u ${LIB}/${name} ${WORK}/lib/${name} COMMAND head -n 40)
      message(FATAL_ERROR "lib/${name} is not what ${GENERATOR} writes: change the generator "
                          "and run it from the top of the tree instead of editing the file.")
    endif()
  endforeach()
  file(REMOVE_RECURSE ${WORK})
  return()
endif()

find_package(Python3 REQUIRED COMPONENTS Interpreter)
foreach(row "Towns|make_town_file.py|edit/t_info.txt" "Quests|make_quest_file.py|edit/q_info.txt"
            "Wilderness|make_wilderness_file.py|edit/w_info.txt"
            "Tiles|make_tiles.py|xtra/graf;pref/graf.prf"
            "Sounds|make_sounds.py|xtra/sound;xtra/music")
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 test)
  list(GET fields 1 generator)
  list(SUBLIST fields 2 -1 outputs)
  string(REPLACE ";" "\\;" outputs "${outputs}")
  add_test(NAME lib.generated.${test}
    COMMAND ${CMAKE_COMMAND} -DPYTHON=${Python3_EXECUTABLE} -DGENERATOR=${CMAKE_SOURCE_DIR}/tools/${generator}
            -DOUTPUTS=${outputs} -DLIB=${QV_LIB_DIR} -DWORK=${CMAKE_BINARY_DIR}/generated/${test}
            -P ${CMAKE_CURRENT_LIST_FILE})
endforeach()
