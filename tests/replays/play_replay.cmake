# Plays one replay headless twice, each time with fresh settings: every outcome the file expects
# must hold, and both runs must end in the same state hash. Invoked by CTest with
# -DGAME=<game executable> -DREPLAY=<replay file> -DSETTINGS=<scratch settings folder>
# -DCACHE=<the tests' shared art and sound cache>, and -DONCE=ON to play it only once (the
# sanitizer build, where the replay is there for memory safety: the native build compares the
# hashes).

function(play out)
  file(REMOVE_RECURSE "${SETTINGS}")
  execute_process(
    COMMAND "${GAME}" --replay "${REPLAY}" --headless --settings "${SETTINGS}" --cache "${CACHE}" --state-hash
    OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${REPLAY} exited with ${rc}:\n${stderr}${stdout}")
  endif()
  string(REGEX MATCH "state-hash: ([0-9a-f]+)\n?$" _ "${stdout}")
  if(NOT CMAKE_MATCH_1)
    message(FATAL_ERROR "no state-hash as the last line:\n${stdout}")
  endif()
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

play(first)
if(ONCE)
  file(REMOVE_RECURSE "${SETTINGS}")
  message(STATUS "${REPLAY}: every expected outcome held, state hash ${first}")
  return()
endif()
play(second)
file(REMOVE_RECURSE "${SETTINGS}")
if(NOT first STREQUAL second)
  message(FATAL_ERROR "${REPLAY} ended in two states: ${first} vs ${second}")
endif()
message(STATUS "${REPLAY}: every expected outcome held, state hash ${first} both times")
