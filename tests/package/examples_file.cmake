# The example tables of the package are what make_examples writes through the program's own
# settings writer today, byte for byte: regenerate packaging/examples/multiline.dat with
#   build/native/make_examples packaging/examples/multiline.dat
#   PROGRAM  make_examples      EXPECTED  packaging/examples/multiline.dat      WORK_DIR  scratch
cmake_minimum_required(VERSION 3.25)
foreach(v PROGRAM EXPECTED WORK_DIR)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "${v} not set")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
execute_process(COMMAND "${PROGRAM}" "${WORK_DIR}/multiline.dat" RESULT_VARIABLE rc)
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "make_examples ended with ${rc}")
endif()
file(READ "${WORK_DIR}/multiline.dat" got HEX)
file(READ "${EXPECTED}" want HEX)
if(NOT got STREQUAL want)
  message(FATAL_ERROR "${EXPECTED} differs from what make_examples writes now; regenerate it")
endif()
