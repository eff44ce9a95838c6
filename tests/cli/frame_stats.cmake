# Runs level "0" headless with --frame-stats: the frame costs keep their line, and the draw calls
# per frame follow on their own, in order (median <= p99 <= max) and above none, since the level
# draws its world and its HUD every frame. Invoked by CTest with -DGAME=<path to the game executable>
# and -DCACHE=<the tests' shared art and sound cache>.

execute_process(
  COMMAND ${GAME} --headless --scene 0 --frames 30 --window 844x390 --frame-stats
          --settings ${CMAKE_CURRENT_BINARY_DIR}/frame-stats-settings --cache ${CACHE}
  OUTPUT_VARIABLE stdout RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the headless run exited with ${rc}:\n${stdout}")
endif()
if(NOT stdout MATCHES "frame-stats: frames 30, median [0-9.]+ ms, p99 [0-9.]+ ms, max [0-9.]+ ms, mean [0-9.]+ ms\n")
  message(FATAL_ERROR "no frame-cost line for 30 frames:\n${stdout}")
endif()
string(REGEX MATCH "draw-calls: per frame median ([0-9]+), p99 ([0-9]+), max ([0-9]+)\n" _ "${stdout}")
if(NOT CMAKE_MATCH_0)
  message(FATAL_ERROR "no draw-calls line:\n${stdout}")
endif()
set(median ${CMAKE_MATCH_1})
set(p99 ${CMAKE_MATCH_2})
set(max ${CMAKE_MATCH_3})
if(median LESS 1 OR p99 LESS median OR max LESS p99)
  message(FATAL_ERROR "draw calls out of order or none: median ${median}, p99 ${p99}, max ${max}")
endif()
message(STATUS "draw calls per frame: median ${median}, p99 ${p99}, max ${max}")
