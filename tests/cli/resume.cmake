# A game played by one run of the runner is continued by the next process: the walkthrough
# played in three runs on one --store, each after the first continuing from the title page.
# The second run's replay ends at the first run's state hash; the record the second leaves
# replays, in a fresh process, to the hash it ended with; the third plays to the final page,
# after which nothing is offered. -DRUNNER, -DSCENARIO (the walkthrough), -DWORKDIR.
file(REMOVE_RECURSE "${WORKDIR}")
file(MAKE_DIRECTORY "${WORKDIR}")
set(store "${WORKDIR}/device")

function(run_ file outvar errvar)
  execute_process(COMMAND "${RUNNER}" ${ARGN} "${file}" --print-hash --store "${store}" --verbose
    WORKING_DIRECTORY "${WORKDIR}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${file}: exit ${rc}\n${out}${err}")
  endif()
  if(NOT out MATCHES "state-hash: ([0-9a-f]+)\n$")
    message(FATAL_ERROR "${file}: no state-hash:\n${out}")
  endif()
  set(${outvar} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  set(${errvar} "${err}" PARENT_SCOPE)
endfunction()

function(saved_record outvar)
  file(READ "${store}.savedGame" json)
  string(JSON record GET "${json}" record)
  set(${outvar} "${record}" PARENT_SCOPE)
endfunction()

# The walkthrough cut with the panel open and in the third room.
file(READ "${SCENARIO}" all)
string(FIND "${all}" "expect-frame panel 2\n" cut1)
string(FIND "${all}" "expect-label f2\n" cut2)
math(EXPR cut1 "${cut1} + 21")
math(EXPR cut2 "${cut2} + 16")
math(EXPR len2 "${cut2} - ${cut1}")
string(SUBSTRING "${all}" 0 ${cut1} part1)
string(SUBSTRING "${all}" ${cut1} ${len2} part2)
string(SUBSTRING "${all}" ${cut2} -1 part3)
set(continue "wait 14200\nexpect-visible continue_btn true\ntap continue_btn\n")
file(WRITE "${WORKDIR}/part1.scn" "${part1}")
file(WRITE "${WORKDIR}/part2.scn"
  "${continue}expect-frame panel 2\nexpect gametimePause true\ntap pauseBg.pause_btn\n${part2}")
file(WRITE "${WORKDIR}/part3.scn"
  "${continue}expect-label f2\nexpect gametimePause true\ntap pauseBg.pause_btn\n${part3}expect-label finalpages\n")
file(WRITE "${WORKDIR}/nothing.scn" "wait 14200\nexpect-visible continue_btn false\n")

run_("${WORKDIR}/part1.scn" first ignored run)
run_("${WORKDIR}/part2.scn" second err run)
if(NOT err MATCHES "continued the saved game: [0-9]+ entries replayed to state hash ${first}\n")
  message(FATAL_ERROR "the second run did not come back to the first's state ${first}:\n${err}")
endif()
saved_record(record)
file(WRITE "${WORKDIR}/saved.record" "${record}")
run_("${WORKDIR}/saved.record" replayed ignored replay)
if(NOT replayed STREQUAL second)
  message(FATAL_ERROR "the second run ended at ${second}, its saved game replays to ${replayed}")
endif()
run_("${WORKDIR}/part3.scn" third err run)
if(NOT err MATCHES "the game is over: its saved game is dropped")
  message(FATAL_ERROR "the final page did not drop the saved game:\n${err}")
endif()
saved_record(record)
if(NOT record STREQUAL "")
  message(FATAL_ERROR "a saved game is left after the final page")
endif()
run_("${WORKDIR}/nothing.scn" ignored ignored run)

message("continued twice, the first run's ${first} and the second's ${second} replayed")
