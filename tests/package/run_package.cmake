# The release package as a Jw_cad user gets it: installed into a fresh folder, each batch file
# run with Wine's cmd in that folder the way the host runs it, beside a prepared JWC_TEMP.TXT.
#   BINARY_DIR  the Windows build to install from     EMULATOR  scripts/wine-run
#   PROBE       package_probe.exe                      CASES     tests/e2e/cases
#   README      packaging/README-ja.txt                VERSION   the project version
#   WORK_DIR    scratch folder
cmake_minimum_required(VERSION 3.25)
foreach(v BINARY_DIR EMULATOR PROBE CASES README VERSION WORK_DIR)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "${v} not set")
  endif()
endforeach()

set(failures 0)
macro(fail text)
  message(SEND_ERROR "${text}")
  math(EXPR failures "${failures} + 1")
endmacro()

file(REMOVE_RECURSE "${WORK_DIR}")
set(pkg "${WORK_DIR}/multiline")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BINARY_DIR}" --prefix "${pkg}"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "installing the package failed: ${rc}")
endif()

# Exactly the files a user copies.
file(GLOB files RELATIVE "${pkg}" "${pkg}/*")
list(SORT files)
set(want README-ja.txt multiline-0.bat multiline-1.bat multiline-2.bat multiline-4.bat
    multiline.exe)
if(NOT files STREQUAL want)
  fail("package holds ${files}, not ${want}")
endif()

# The read-me is the source read-me, byte for byte, with the version in its placeholder.
file(READ "${README}" src HEX)
file(READ "${pkg}/README-ja.txt" got HEX)
string(HEX "@ML_VERSION@" placeholder)
string(HEX "${VERSION}" version_hex)
string(FIND "${src}" "${placeholder}" at)
string(REPLACE "${placeholder}" "${version_hex}" expected "${src}")
if(at LESS 0 OR NOT got STREQUAL expected)
  fail("README-ja.txt does not name version ${VERSION} (or differs otherwise)")
endif()

# Version information in the executable.
execute_process(COMMAND ${EMULATOR} "${PROBE}" version multiline.exe "${VERSION}"
                WORKING_DIRECTORY "${pkg}" TIMEOUT 60 RESULT_VARIABLE rc ERROR_VARIABLE err)
message(STATUS "version information -> ${rc}")
if(NOT rc STREQUAL "0")
  fail("version information: ${rc} ${err}")
endif()

# Runs one batch file on the inputs of an end-to-end case folder and compares its expect/ files.
function(run_batch bat case)
  foreach(f JWC_TEMP.TXT multiline.dat multiline.pre)
    if(EXISTS "${case}/${f}")
      file(COPY_FILE "${case}/${f}" "${pkg}/${f}")
    endif()
  endforeach()
  execute_process(COMMAND ${EMULATOR} cmd /c ${bat} WORKING_DIRECTORY "${pkg}" TIMEOUT 60
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message(STATUS "cmd /c ${bat} -> ${rc}")
  if(NOT rc STREQUAL "0")
    fail("${bat} ended with ${rc}: ${out} ${err}")
  endif()
  file(GLOB expected RELATIVE "${case}/expect" "${case}/expect/*")
  foreach(f IN LISTS expected)
    file(READ "${case}/expect/${f}" want HEX)
    set(got "")
    if(EXISTS "${pkg}/${f}")
      file(READ "${pkg}/${f}" got HEX)
    endif()
    if(NOT want STREQUAL got)
      fail("${bat}: ${f} differs from ${case}/expect/${f}")
    endif()
  endforeach()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

run_batch(multiline-1.bat "${CASES}/mode1_five_points")
run_batch(multiline-2.bat "${CASES}/mode2_then_mode4/step1")
run_batch(multiline-4.bat "${CASES}/mode2_then_mode4/step2")

# The settings batch file opens the settings window and writes no reply.
file(COPY_FILE "${CASES}/mode1_five_points/JWC_TEMP.TXT" "${pkg}/JWC_TEMP.TXT")
execute_process(COMMAND ${EMULATOR} "${PROBE}" window multiline-0.bat
                WORKING_DIRECTORY "${pkg}" TIMEOUT 90 RESULT_VARIABLE rc ERROR_VARIABLE err)
message(STATUS "cmd /c multiline-0.bat, settings window -> ${rc}")
if(NOT rc STREQUAL "0")
  fail("multiline-0.bat: ${rc} ${err}")
endif()
file(READ "${CASES}/mode1_five_points/JWC_TEMP.TXT" want HEX)
file(READ "${pkg}/JWC_TEMP.TXT" got HEX)
if(NOT want STREQUAL got)
  fail("multiline-0.bat: JWC_TEMP.TXT was changed")
endif()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} package check(s) failed")
endif()
