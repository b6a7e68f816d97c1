# The game plays an attack from a script of taps and keeps it as a replay; hearthwall-sim then
# plays the kept file in a process of its own, at its own frame rate, and must end it exactly as
# the game did (exit 0). The same file with another recorded end must fail (exit 3).
set(dir ${WORK}/replay-across-processes)
file(REMOVE_RECURSE ${dir})
file(MAKE_DIRECTORY ${dir}/data ${dir}/artefacts)
configure_file(${DATA}/AttackTown.xml ${dir}/data/Config.xml COPYONLY)
execute_process(COMMAND ${GAME} --input ${DATA}/AttackAndReplay.txt --offscreen --data ${dir}/data
  WORKING_DIRECTORY ${dir} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the game failed (${rc}):\n${out}\n${err}")
endif()
file(GLOB kept ${dir}/data/Replays/*.xml)
list(LENGTH kept count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "the game kept ${count} replays, not 1: ${kept}")
endif()

execute_process(COMMAND ${SIM} --replay ${kept} RESULT_VARIABLE rc OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "hearthwall-sim --replay failed (${rc}):\n${out}\n${err}")
endif()
string(FIND "${out}" "\"mode\": \"attack\"" found)
if(found EQUAL -1)
  message(FATAL_ERROR "not an attack:\n${out}")
endif()
message(STATUS "${out}")

file(READ ${kept} text)
string(REGEX REPLACE "hash=\"[0-9a-f]+\"" "hash=\"0123456789abcdef\"" text "${text}")
file(WRITE ${dir}/other-end.xml "${text}")
execute_process(COMMAND ${SIM} --replay ${dir}/other-end.xml RESULT_VARIABLE rc
  OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(FIND "${err}" "did not end as the battle did" found)
if(NOT rc EQUAL 3 OR found EQUAL -1)
  message(FATAL_ERROR "a replay with another recorded end was not refused (${rc}):\n${err}")
endif()

# The kept attack as an attack script: the same army and drops against two generated towns.
execute_process(COMMAND ${SIM} --attack ${kept} --seed 3 --runs 2 RESULT_VARIABLE rc
  OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX MATCHALL "\"mode\": \"attack\"" attacks "${out}")
list(LENGTH attacks played)
string(FIND "${out}" "\"summary\": true" summary)
if(NOT rc EQUAL 0 OR NOT played EQUAL 2 OR summary EQUAL -1)
  message(FATAL_ERROR "hearthwall-sim --attack did not play two attacks (${rc}):\n${out}\n${err}")
endif()

# A file that is no replay plays nothing and says why (exit 1).
file(WRITE ${dir}/not-a-replay.xml "<Map/>")
execute_process(COMMAND ${SIM} --replay ${dir}/not-a-replay.xml RESULT_VARIABLE rc
  OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(FIND "${err}" "does not read: the root element is not <Replay>" found)
if(NOT rc EQUAL 1 OR found EQUAL -1 OR NOT out STREQUAL "")
  message(FATAL_ERROR "a file that is no replay was not refused (${rc}):\n${out}\n${err}")
endif()
