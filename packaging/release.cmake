# Assembles the release from a built Windows tree: OUT_DIR/multiline/ (what `cmake --install`
# places) and OUT_DIR/multiline-VERSION.zip holding that folder. The release target runs it for
# build/package; the package test runs it into a scratch folder and unpacks the zip.
#   cmake -DBINARY_DIR=build/windows -DOUT_DIR=build/package -DVERSION=x.y.z -P release.cmake
cmake_minimum_required(VERSION 3.25)
foreach(v BINARY_DIR OUT_DIR VERSION)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "${v} not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${OUT_DIR}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BINARY_DIR}" --prefix "${OUT_DIR}/multiline"
                        --strip
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "installing into ${OUT_DIR}/multiline failed: ${rc}")
endif()

set(zip "${OUT_DIR}/multiline-${VERSION}.zip")
find_program(ZIP zip)
if(ZIP)
  # -X: no extra Unix attributes, so the archive holds what a Windows user sees.
  execute_process(COMMAND "${ZIP}" -q -r -X "${zip}" multiline WORKING_DIRECTORY "${OUT_DIR}"
                  RESULT_VARIABLE rc)
else()
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf "${zip}" --format=zip multiline
                  WORKING_DIRECTORY "${OUT_DIR}" RESULT_VARIABLE rc)
endif()
if(NOT rc STREQUAL "0" OR NOT EXISTS "${zip}")
  message(FATAL_ERROR "making ${zip} failed: ${rc}")
endif()
message(STATUS "release: ${zip}")
