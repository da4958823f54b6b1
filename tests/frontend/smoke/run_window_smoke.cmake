# Runs the window smoke program on a virtual display. Called by CTest with
# -DXVFB_RUN=... -DSMOKE=... -DOUT=...
if(NOT XVFB_RUN)
  message(FATAL_ERROR "xvfb-run is missing: tools/setup installs it (packages xvfb and xauth)")
endif()
file(REMOVE ${OUT})
execute_process(
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1600x1200x24" ${SMOKE} ${OUT}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "qv_window_smoke failed (exit ${rc})")
endif()
if(NOT EXISTS ${OUT})
  message(FATAL_ERROR "qv_window_smoke left no ${OUT}")
endif()
