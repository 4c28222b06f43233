# Loads the manual README-ja.html in headless Chromium: every picture must load (a small script
# added to a copy of the page reports each img's naturalWidth once the page has loaded), the
# page must refer to nothing outside itself, and the page is rendered to a PNG for people to
# look at.
#   CHROMIUM  the browser      HTML  the page      IMAGES  how many pictures it must show
#   WORK_DIR  scratch folder   SHOT  the rendering (PNG)
cmake_minimum_required(VERSION 3.25)
foreach(v CHROMIUM HTML IMAGES WORK_DIR SHOT)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "${v} not set")
  endif()
endforeach()
if(NOT EXISTS "${CHROMIUM}")
  message(FATAL_ERROR "no Chromium at '${CHROMIUM}': run scripts/setup-deps")
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

# One file: nothing fetched from elsewhere (pictures as data: URIs, links within the page).
# (A semicolon would split CMake's list of matches: it is read as a comma here.)
file(READ "${HTML}" page)
string(REPLACE ";" "," plain "${page}")
string(REGEX MATCHALL "(src|href)=\"[^\"]*\"" refs "${plain}")
foreach(ref IN LISTS refs)
  if(NOT ref MATCHES "^(src|href)=\"(data:image/png,base64,|#)")
    string(SUBSTRING "${ref}" 0 80 shown)
    message(FATAL_ERROR "the page refers to something outside itself: ${shown}")
  endif()
endforeach()

set(probe [=[
<script>
window.addEventListener("load", function () {
  var imgs = document.images, bad = [];
  for (var i = 0; i < imgs.length; ++i)
    if (!imgs[i].complete || imgs[i].naturalWidth === 0) bad.push(imgs[i].alt);
  var out = document.createElement("pre");
  out.id = "probe";
  out.textContent = "PROBE images=" + imgs.length + " broken=" + bad.length + " height=" +
    document.documentElement.scrollHeight + " end" + (bad.length ? " [" + bad.join("|") + "]" : "");
  document.body.appendChild(out);
});
</script>
</body>]=])
string(FIND "${page}" "</body>" at)
if(at LESS 0)
  message(FATAL_ERROR "the page has no </body>")
endif()
string(REPLACE "</body>" "${probe}" probed "${page}")
file(WRITE "${WORK_DIR}/probe.html" "${probed}")

set(width 1000)
set(flags --headless --no-sandbox --disable-gpu --disable-quic --no-first-run
          --disable-background-networking --disable-component-update --disable-sync
          --disable-dev-shm-usage --hide-scrollbars)
execute_process(COMMAND "${CHROMIUM}" ${flags} --window-size=${width},1000 --user-data-dir=${WORK_DIR}/profile-dom
                        --dump-dom "file://${WORK_DIR}/probe.html"
                TIMEOUT 120 RESULT_VARIABLE rc OUTPUT_VARIABLE dom ERROR_VARIABLE err)
string(REGEX MATCH "PROBE images=([0-9]+) broken=([0-9]+) height=([0-9]+) end([^<]*)" found "${dom}")
if(NOT found)
  message(FATAL_ERROR "Chromium did not report the loaded page (${rc}): ${err}")
endif()
set(count ${CMAKE_MATCH_1})
set(broken ${CMAKE_MATCH_2})
set(height ${CMAKE_MATCH_3})
set(names "${CMAKE_MATCH_4}")
message(STATUS "Chromium: ${count} pictures, ${broken} missing, page ${width} x ${height}")
if(NOT broken EQUAL 0)
  message(FATAL_ERROR "pictures that did not load:${names}")
endif()
if(NOT count EQUAL IMAGES)
  message(FATAL_ERROR "the page shows ${count} pictures, not ${IMAGES}")
endif()

# The whole page in one picture.
file(REMOVE "${SHOT}")
execute_process(COMMAND "${CHROMIUM}" ${flags} --window-size=${width},${height}
                        --user-data-dir=${WORK_DIR}/profile-shot --screenshot=${SHOT}
                        "file://${HTML}"
                TIMEOUT 120 RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT EXISTS "${SHOT}")
  message(FATAL_ERROR "Chromium wrote no rendering (${rc}): ${err}")
endif()
file(READ "${SHOT}" head LIMIT 8 HEX)
file(SIZE "${SHOT}" size)
if(NOT head STREQUAL "89504e470d0a1a0a" OR size LESS 20000)
  message(FATAL_ERROR "the rendering ${SHOT} is no PNG of a page (${size} bytes)")
endif()
message(STATUS "rendering: ${SHOT}")
