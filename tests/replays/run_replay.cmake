# Runs one scenario through tulmerok-replay and compares the trace byte for byte with the
# expected one. On a difference it names the first line that differs.
foreach(var REPLAY ASSETS SCENARIO EXPECTED ACTUAL)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_replay.cmake needs -D${var}=...")
  endif()
endforeach()

execute_process(
  COMMAND ${REPLAY} --assets ${ASSETS} ${SCENARIO}
  OUTPUT_FILE ${ACTUAL}
  ERROR_VARIABLE err
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "tulmerok-replay failed (${status}): ${err}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${EXPECTED} ${ACTUAL}
                RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  file(STRINGS ${EXPECTED} want)
  file(STRINGS ${ACTUAL} got)
  list(LENGTH want nwant)
  list(LENGTH got ngot)
  set(line 0)
  while(line LESS nwant AND line LESS ngot)
    list(GET want ${line} w)
    list(GET got ${line} g)
    if(NOT w STREQUAL g)
      break()
    endif()
    math(EXPR line "${line} + 1")
  endwhile()
  math(EXPR shown "${line} + 1")
  message(FATAL_ERROR
    "trace of ${SCENARIO} differs from ${EXPECTED} at line ${shown} "
    "(expected ${nwant} lines, got ${ngot}); the trace is in ${ACTUAL}. If the change is "
    "meant, rerun tests/replays/regenerate.sh and say why in the commit.")
endif()
