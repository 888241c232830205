# Runs the probe under the preloaded counter with a window from frame 5 and checks what it reports.
# Called with PROBE, LIBRARY and OUT.
get_filename_component(dir "${OUT}" DIRECTORY)
file(REMOVE_RECURSE "${dir}")
file(MAKE_DIRECTORY "${dir}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env "LD_PRELOAD=${LIBRARY}" "ALLOC_COUNT_OUT=${OUT}"
  ALLOC_COUNT_FROM_FRAME=5 ${PROBE} RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the probe ended with ${code}")
endif()
file(READ "${OUT}" report)
message("${report}")
# Frame 7's malloc, the calloc after frame 5 and frame 8's operator new: not frame 2's, nor the one after
# the last frame, nor the other thread's, which is counted apart.
foreach(expected "frames=10 " "from_frame=5 " "main_thread_allocations=3 " " malloc=1 " " calloc=1 "
    " operator_new=1 " "other_thread_allocations=1 ")
  string(FIND "${report}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the report has no '${expected}'")
  endif()
endforeach()
if(NOT report MATCHES "allocation 0: calloc of 40 bytes after frame 5\n")
  message(FATAL_ERROR "the first backtrace is not that of the calloc after frame 5")
endif()
if(NOT report MATCHES "allocation 1: malloc of 24 bytes in frame 7\n")
  message(FATAL_ERROR "the second backtrace is not that of frame 7's malloc")
endif()
