# The generated files of lib/edit against their generators: each generator runs
# in a folder of its own, and what it writes must equal the shipped file, so
# that an edit by hand or a changed generator cannot drift apart silently.
#
# Included by the top CMakeLists.txt to add the tests; CTest runs this same
# file as a script with -DPYTHON= -DGENERATOR= -DNAME= -DSHIPPED= -DWORK=.
if(CMAKE_SCRIPT_MODE_FILE)
  file(REMOVE_RECURSE ${WORK})
  file(MAKE_DIRECTORY ${WORK}/lib/edit)
  # The generators write lib/edit/ below the folder they run in.
  execute_process(COMMAND ${PYTHON} ${GENERATOR} WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${GENERATOR} failed (exit ${rc})")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/lib/edit/${NAME} ${SHIPPED}
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    execute_process(COMMAND diff -u ${SHIPPED} ${WORK}/lib/edit/${NAME} COMMAND head -n 40)
    message(FATAL_ERROR "lib/edit/${NAME} is not what ${GENERATOR} writes: change the generator "
                        "and run it from the top of the tree instead of editing the file.")
  endif()
  file(REMOVE_RECURSE ${WORK})
  return()
endif()

find_package(Python3 REQUIRED COMPONENTS Interpreter)
foreach(row "Towns;make_town_file.py;t_info.txt" "Quests;make_quest_file.py;q_info.txt"
            "Wilderness;make_wilderness_file.py;w_info.txt")
  list(GET row 0 test)
  list(GET row 1 generator)
  list(GET row 2 file)
  add_test(NAME lib.generated.${test}
    COMMAND ${CMAKE_COMMAND} -DPYTHON=${Python3_EXECUTABLE} -DGENERATOR=${CMAKE_SOURCE_DIR}/tools/${generator}
            -DNAME=${file} -DSHIPPED=${QV_LIB_DIR}/edit/${file} -DWORK=${CMAKE_BINARY_DIR}/generated/${test}
            -P ${CMAKE_CURRENT_LIST_FILE})
endforeach()
