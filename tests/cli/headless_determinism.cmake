# Runs the game headless three times: the same seed and delta must print the same state hash,
# another seed a different one. Invoked by CTest with -DGAME=<path to the game executable> and
# -DCACHE=<the tests' shared art and sound cache>.

function(run_hash seed out)
  execute_process(
    COMMAND ${GAME} --headless --scene 0 --frames 120 --seed ${seed} --dt 0.0166667
            --settings ${CMAKE_CURRENT_BINARY_DIR}/determinism-settings --cache ${CACHE} --state-hash
    OUTPUT_VARIABLE stdout RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the headless run exited with ${rc}:\n${stdout}")
  endif()
  string(REGEX MATCH "state-hash: ([0-9a-f]+)\n?$" _ "${stdout}")
  if(NOT CMAKE_MATCH_1)
    message(FATAL_ERROR "no state-hash as the last line:\n${stdout}")
  endif()
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

run_hash(7 first)
run_hash(7 second)
run_hash(8 other)
if(NOT first STREQUAL second)
  message(FATAL_ERROR "same seed, different hashes: ${first} vs ${second}")
endif()
if(first STREQUAL other)
  message(FATAL_ERROR "different seeds gave the same hash ${first}")
endif()
message(STATUS "state hash ${first} reproduced")
