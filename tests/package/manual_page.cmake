# The manual as the package builds it: packaging/make_manual.py turns the template and the
# pictures of docs/ into one page, which must then load in Chromium with every picture
# (page_in_chromium.cmake). A picture missing from docs/ must stop the build of the page.
#   PYTHON  GENERATOR  make_manual.py   TEMPLATE  README-ja.html.in   DOCS  docs/
#   VERSION   CHROMIUM   WORK_DIR
cmake_minimum_required(VERSION 3.25)
foreach(v PYTHON GENERATOR TEMPLATE DOCS VERSION CHROMIUM WORK_DIR)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "${v} not set")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/no-pictures")

execute_process(COMMAND "${PYTHON}" "${GENERATOR}" "${TEMPLATE}" "${WORK_DIR}/no-pictures"
                        "${VERSION}" "${WORK_DIR}/broken.html"
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc STREQUAL "0" OR EXISTS "${WORK_DIR}/broken.html")
  message(FATAL_ERROR "make_manual.py built a page without its pictures")
endif()

set(html "${WORK_DIR}/README-ja.html")
execute_process(COMMAND "${PYTHON}" "${GENERATOR}" "${TEMPLATE}" "${DOCS}" "${VERSION}" "${html}"
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "make_manual.py failed: ${err}")
endif()
file(READ "${html}" page)
string(FIND "${page}" "${VERSION}" at)
if(at LESS 0)
  message(FATAL_ERROR "the manual does not name version ${VERSION}")
endif()

# Every picture the template names must show.
file(READ "${TEMPLATE}" template)
string(REGEX MATCHALL "@IMG:[^@]+@" pictures "${template}")
list(LENGTH pictures IMAGES)

set(HTML "${html}")
set(SHOT "${WORK_DIR}/README-ja.png")
set(WORK_DIR "${WORK_DIR}/chromium")
include("${CMAKE_CURRENT_LIST_DIR}/page_in_chromium.cmake")
