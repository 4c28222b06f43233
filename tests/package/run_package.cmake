# The release package as a Jw_cad user gets it: the zip, unpacked into a fresh folder, each batch
# file run with Wine's cmd in that folder the way the host runs it, beside a prepared
# JWC_TEMP.TXT; the example tables taken into use; the manual loaded in Chromium.
#   BINARY_DIR  the Windows build to package           EMULATOR  scripts/wine-run
#   PROBE       package_probe.exe                       CASES     tests/e2e/cases
#   README      packaging/README-ja.txt                 VERSION   the project version
#   TEMPLATE    packaging/README-ja.html.in             CHROMIUM  the browser
#   CURB        tests/package/curb                      WORK_DIR  scratch folder
cmake_minimum_required(VERSION 3.25)
foreach(v BINARY_DIR EMULATOR PROBE CASES README VERSION TEMPLATE CHROMIUM CURB WORK_DIR)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "${v} not set")
  endif()
endforeach()

set(failures 0)
macro(fail text)
  message(SEND_ERROR "${text}")
  math(EXPR failures "${failures} + 1")
endmacro()

# The release exactly as `make package` makes it, then its zip unpacked into a fresh folder.
file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(COMMAND ${CMAKE_COMMAND} -DBINARY_DIR=${BINARY_DIR} -DOUT_DIR=${WORK_DIR}/release
                        -DVERSION=${VERSION} -P ${CMAKE_CURRENT_LIST_DIR}/../../packaging/release.cmake
                RESULT_VARIABLE rc OUTPUT_QUIET)
set(zip "${WORK_DIR}/release/multiline-${VERSION}.zip")
if(NOT rc STREQUAL "0" OR NOT EXISTS "${zip}")
  message(FATAL_ERROR "making the release failed: ${rc}")
endif()
function(unpack into)
  file(MAKE_DIRECTORY "${into}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf "${zip}" WORKING_DIRECTORY "${into}"
                  RESULT_VARIABLE rc)
  if(NOT rc STREQUAL "0")
    message(FATAL_ERROR "unpacking ${zip} failed: ${rc}")
  endif()
endfunction()
unpack("${WORK_DIR}/user")
set(pkg "${WORK_DIR}/user/multiline")

# Exactly the files a user copies.
# Exactly the files a user copies; the example tables in their own folder, and no settings file
# or repeat snapshot that could replace the user's when the zip is unpacked over an installation.
file(GLOB_RECURSE files RELATIVE "${pkg}" "${pkg}/*")
list(SORT files)
set(want LICENSE.txt README-ja.html README-ja.txt examples/multiline.dat multiline-0.bat
    multiline-1.bat multiline-2.bat multiline-3.bat multiline-3r.bat multiline-4.bat multiline.exe)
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

# The licence is the repository's LICENSE with CR LF line ends.
file(READ "${CMAKE_CURRENT_LIST_DIR}/../../LICENSE" licence HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\1;" licence_bytes "${licence}")
set(licence_crlf "")
foreach(b IN LISTS licence_bytes)
  if(b STREQUAL "0a")
    string(APPEND licence_crlf "0d")
  endif()
  string(APPEND licence_crlf "${b}")
endforeach()
file(READ "${pkg}/LICENSE.txt" got HEX)
if(NOT got STREQUAL licence_crlf)
  fail("LICENSE.txt is not the repository's LICENSE with CR LF line ends")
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

# The first run of a new user: a fresh folder draws nothing (every table is empty), then the
# example tables are taken into use as the read-me says, and the same path draws table 1, the
# sidewalk with curbs on both sides: four lines whose corners, a left turn of radius 3000 on the
# path and then a right turn, are arcs about the same two centres (17000, 3000) and
# (23000, 12000), as curb/expect/JWC_TEMP.TXT holds them.
function(run_curb what)
  file(COPY_FILE "${CURB}/JWC_TEMP.TXT" "${pkg}/JWC_TEMP.TXT")
  execute_process(COMMAND ${EMULATOR} cmd /c multiline-2.bat WORKING_DIRECTORY "${pkg}"
                  TIMEOUT 60 RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message(STATUS "cmd /c multiline-2.bat, ${what} -> ${rc}")
  if(NOT rc STREQUAL "0")
    fail("multiline-2.bat (${what}) ended with ${rc}: ${out} ${err}")
  endif()
  # The bytes (file(READ) without HEX would drop the carriage returns) and the lines.
  file(READ "${pkg}/JWC_TEMP.TXT" reply HEX)
  file(STRINGS "${pkg}/JWC_TEMP.TXT" lines)
  set(reply "${reply}" PARENT_SCOPE)
  set(lines "${lines}" PARENT_SCOPE)
  set(told "${err}" PARENT_SCOPE)
  set(failures ${failures} PARENT_SCOPE)
endfunction()

# A fresh folder draws nothing and says so, naming the batch file of the settings window (the
# suite sends the notice to standard error instead of a message box).
run_curb("fresh folder")
string(HEX "lg0\r\nly3\r\n" nothing)
if(NOT reply STREQUAL nothing)
  fail("a fresh folder drew something: ${lines}")
endif()
if(NOT told MATCHES "multiline-0\\.bat")
  fail("a fresh folder drew nothing without a word: ${told}")
endif()

file(COPY_FILE "${pkg}/examples/multiline.dat" "${pkg}/multiline.dat")
run_curb("example tables")
file(READ "${CURB}/expect/JWC_TEMP.TXT" want HEX)
if(NOT reply STREQUAL want)
  fail("multiline-2.bat with the example tables drew ${lines}, not ${CURB}/expect/JWC_TEMP.TXT")
endif()
if(told MATCHES "multiline-0\\.bat")
  fail("multiline-2.bat with the example tables told: ${told}")
endif()
list(FILTER lines INCLUDE REGEX "^ci ")
list(LENGTH lines arc_count)
if(NOT arc_count EQUAL 8)
  fail("the sidewalk has ${arc_count} corner arcs, not two for each of its four lines")
endif()

# Unpacking the release again over the installation keeps the user's settings and snapshot.
file(READ "${pkg}/multiline.dat" settings_before HEX)
file(READ "${pkg}/multiline.pre" snapshot_before HEX)
file(WRITE "${pkg}/examples/multiline.dat" "changed by the user")
unpack("${WORK_DIR}/user")
file(READ "${pkg}/multiline.dat" settings_after HEX)
file(READ "${pkg}/multiline.pre" snapshot_after HEX)
file(READ "${pkg}/examples/multiline.dat" examples_after HEX)
file(READ "${CMAKE_CURRENT_LIST_DIR}/../../packaging/examples/multiline.dat" examples_want HEX)
if(NOT settings_before STREQUAL settings_after OR NOT snapshot_before STREQUAL snapshot_after)
  fail("unpacking the release over an installation changed multiline.dat or multiline.pre")
endif()
if(NOT examples_after STREQUAL examples_want)
  fail("unpacking the release again did not renew examples/multiline.dat")
endif()

# The manual of the package loads in Chromium with every picture.
file(READ "${TEMPLATE}" template)
string(REGEX MATCHALL "@IMG:[^@]+@" pictures "${template}")
list(LENGTH pictures images)
execute_process(COMMAND ${CMAKE_COMMAND} -DCHROMIUM=${CHROMIUM} -DHTML=${pkg}/README-ja.html
                        -DIMAGES=${images} -DWORK_DIR=${WORK_DIR}/chromium
                        -DSHOT=${WORK_DIR}/README-ja.png
                        -P ${CMAKE_CURRENT_LIST_DIR}/page_in_chromium.cmake
                TIMEOUT 300 RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "README-ja.html in Chromium -> ${rc}")
if(NOT rc STREQUAL "0")
  fail("README-ja.html: ${out} ${err}")
endif()

run_batch(multiline-1.bat "${CASES}/mode1_five_points")
run_batch(multiline-2.bat "${CASES}/mode2_then_mode4/step1")
run_batch(multiline-4.bat "${CASES}/mode2_then_mode4/step2")
run_batch(multiline-3.bat "${CASES}/mode3_selection")
run_batch(multiline-3r.bat "${CASES}/mode3r_selection")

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
