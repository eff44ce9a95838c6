# Makes a replay again with level-plan and compares it with the one in tests/replays: the plan
# and the replays it made stay in step (a change of the level, its enemies or the player that the
# replay survives by chance still shows here). Invoked by CTest with -DPLAN=<level-plan>
# -DLEVEL=<level> -DMODE=<mode> -DREPLAY=<replay file>.

execute_process(COMMAND "${PLAN}" "${LEVEL}" "${MODE}" OUTPUT_VARIABLE made ERROR_VARIABLE stderr RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "level-plan ${LEVEL} ${MODE} exited with ${rc}:\n${stderr}")
endif()
file(READ "${REPLAY}" kept)
if(NOT made STREQUAL kept)
  message(FATAL_ERROR "${REPLAY} is not what level-plan ${LEVEL} ${MODE} makes now: make it again with\n"
                      "  build/bin/level-plan ${LEVEL} ${MODE} > ${REPLAY}\nand check that it still plays")
endif()
message(STATUS "${REPLAY} is what level-plan ${LEVEL} ${MODE} makes")
