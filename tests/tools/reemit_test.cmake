# Runs the reemit tool on fixture files and checks its output byte for byte, then its error
# exits: each error must leave standard output empty, end with a non-zero status and say why on
# standard error.
cmake_minimum_required(VERSION 3.25)

foreach(v PROGRAM FIXTURES WORK_DIR)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "${v} not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(failures 0)

# run(<name> <expected exit> <expected output file or "-"> <stderr text or "-"> args...)
function(run name want_rc want_out want_err)
  set(cmd "${PROGRAM}" ${ARGN})
  if(EMULATOR)
    list(PREPEND cmd ${EMULATOR})
  endif()
  set(out "${WORK_DIR}/${name}.out")
  execute_process(COMMAND ${cmd} WORKING_DIRECTORY "${WORK_DIR}" TIMEOUT 60
                  RESULT_VARIABLE rc OUTPUT_FILE "${out}" ERROR_VARIABLE err)
  set(ok TRUE)
  if(NOT rc STREQUAL want_rc)
    message(SEND_ERROR "[${name}] exit ${rc}, expected ${want_rc}; stderr: ${err}")
    set(ok FALSE)
  endif()
  if(want_out STREQUAL "-")
    file(SIZE "${out}" size)
    if(NOT size EQUAL 0)
      message(SEND_ERROR "[${name}] wrote ${size} bytes to standard output")
      set(ok FALSE)
    endif()
  else()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${out}" "${want_out}"
                    RESULT_VARIABLE differ)
    if(differ)
      message(SEND_ERROR "[${name}] output ${out} differs from ${want_out}")
      set(ok FALSE)
    endif()
  endif()
  if(NOT want_err STREQUAL "-")
    string(FIND "${err}" "${want_err}" at)
    if(at EQUAL -1)
      message(SEND_ERROR "[${name}] standard error lacks '${want_err}': ${err}")
      set(ok FALSE)
    endif()
    if(NOT EMULATOR)  # Wine may add messages of its own
      string(REGEX MATCHALL "\n" breaks "${err}")
      list(LENGTH breaks n)
      if(NOT n EQUAL 1)
        message(SEND_ERROR "[${name}] standard error is not one line: ${err}")
        set(ok FALSE)
      endif()
    endif()
  endif()
  if(ok)
    message(STATUS "[${name}] ok")
  endif()
endfunction()

# Inputs are copied into the work folder: paths without folders work under Wine as well.
file(COPY_FILE "${FIXTURES}/every_kind.txt" "${WORK_DIR}/every_kind.txt")
file(COPY_FILE "${FIXTURES}/ansi_cp932.txt" "${WORK_DIR}/ansi_cp932.txt")
file(WRITE "${WORK_DIR}/empty.txt" "")
file(WRITE "${WORK_DIR}/empty.expected" "lg0\r\nly0\r\n")  # an empty store: the closing layer only
file(COPY_FILE "${FIXTURES}/bad_utf8.txt" "${WORK_DIR}/bad_utf8.txt")

run(every_kind 0 "${FIXTURES}/every_kind.reply" "-" every_kind.txt)
run(every_kind_defaults_given 0 "${FIXTURES}/every_kind.reply" "-"
    every_kind.txt 16 16 -1 -1 -1 -1 -1 0)
run(ansi_overrides 0 "${FIXTURES}/ansi_cp932_overrides.reply" "-"
    ansi_cp932.txt 0 16 3 -1 -1 5 -1 0)
run(empty_file 0 "${WORK_DIR}/empty.expected" "-" empty.txt)
run(missing_file 1 "-" "no such file" missing.txt)
# A bad byte in a file marked UTF-8 costs its own line's text only: the circle before it is read.
run(bad_utf8_file 0 "${FIXTURES}/bad_utf8.reply" "-" bad_utf8.txt)
run(no_arguments 2 "-" "usage")
run(not_an_integer 2 "-" "not an integer" every_kind.txt 16 x)
run(too_large 2 "-" "not an integer" every_kind.txt 99999999999)
run(too_many 2 "-" "usage" every_kind.txt 1 2 3 4 5 6 7 8 9)
