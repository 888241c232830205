# A bounded run of scene_fuzz: one seed per shipped data file ("PATH\nTEXT"), then SECONDS of mutations.
#   cmake -DFUZZER=... -DASSETS=... -DDICT=... -DWORK=... -DSECONDS=N -P RunSceneFuzz.cmake
file(REMOVE_RECURSE ${WORK}/seeds)
file(MAKE_DIRECTORY ${WORK}/seeds ${WORK}/corpus)
file(GLOB_RECURSE data RELATIVE ${ASSETS} ${ASSETS}/*.json)
set(n 0)
foreach(rel IN LISTS data)
  file(READ ${ASSETS}/${rel} text)
  file(WRITE ${WORK}/seeds/${n} "${rel}\n${text}")
  math(EXPR n "${n} + 1")
endforeach()
execute_process(
  COMMAND ${FUZZER} -seed=1 -max_total_time=${SECONDS} -timeout=120 -max_len=131072 -dict=${DICT}
          ${WORK}/corpus ${WORK}/seeds
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "scene_fuzz found a fault (exit ${code}); the input is in ${WORK}")
endif()
