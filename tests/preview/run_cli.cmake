# The preview program itself: a table picture on standard output, and a bad table number as
# one line on standard error with a non-zero status.
foreach(v PREVIEW SETTINGS)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "${v} not set")
  endif()
endforeach()

execute_process(COMMAND ${PREVIEW} --table 1 ${SETTINGS} --scale 1
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc STREQUAL "0" OR NOT out MATCHES "^<svg " OR NOT out MATCHES "data-row=\"2\"")
  message(FATAL_ERROR "preview --table 1: exit ${rc}, ${err}\n${out}")
endif()

execute_process(COMMAND ${PREVIEW} --table 41 ${SETTINGS}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX MATCHALL "\n" breaks "${err}")
list(LENGTH breaks nbreaks)
if(rc STREQUAL "0" OR NOT rc MATCHES "^[0-9]+$" OR NOT out STREQUAL "" OR NOT nbreaks EQUAL 1)
  message(FATAL_ERROR "preview --table 41: exit ${rc}, stderr '${err}', stdout '${out}'")
endif()
