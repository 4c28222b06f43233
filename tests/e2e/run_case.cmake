# Runs one end-to-end case against the built program.
#
# A case folder holds one step, or step folders (step1, step2, ...) run in order in the same
# work folder. A step may hold:
#   args          the command-line arguments, one per line (absent: no arguments)
#   folder        a name for the work folder (e.g. Japanese), instead of "run"
#   JWC_TEMP.TXT, multiline.dat, multiline.pre
#                 copied into the work folder before the run
#   remove        file names to delete from the work folder before the run
#   expect/       files that must exist afterwards with exactly these bytes
#   absent        file names that must not exist afterwards
#   notice        texts the run must tell the user, one a line; its standard error holds them
#                 (the suite sets MULTILINE_NOTICE_TO_STDERR, so Windows shows no message box)
#   window        the step opens the settings window: natively the program ends at once (exit
#                 0) without writing anything; such cases are not run under an emulator, where
#                 the settings window tests drive the window itself
#   readonly_files
#                 file names made read-only (no write permission: the read-only attribute
#                 under Wine) before the run
#   readonly      the work folder lets its files be written but allows no new file while the
#                 step runs. Root ignores folder permissions, so a native run as root is made as
#                 the unprivileged user "nobody" (setpriv); Wine running as root is not held
#                 back by them, and the step then only checks the replies.
# The program is copied (not linked) into the work folder and started there.
cmake_minimum_required(VERSION 3.25)

foreach(v PROGRAM CASE_DIR WORK_DIR)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "${v} not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

file(GLOB steps LIST_DIRECTORIES true "${CASE_DIR}/step*")
list(SORT steps)
if(NOT steps)
  set(steps "${CASE_DIR}")
endif()

set(run_dir "${WORK_DIR}/run")
if(EXISTS "${CASE_DIR}/folder")
  file(STRINGS "${CASE_DIR}/folder" folder_name ENCODING UTF-8 LIMIT_COUNT 1)
  set(run_dir "${WORK_DIR}/${folder_name}")
endif()
file(MAKE_DIRECTORY "${run_dir}")
get_filename_component(program_name "${PROGRAM}" NAME)
file(COPY_FILE "${PROGRAM}" "${run_dir}/${program_name}")

set(failures 0)
foreach(step IN LISTS steps)
  get_filename_component(step_name "${step}" NAME)
  if(EXISTS "${step}/remove")
    file(STRINGS "${step}/remove" names)
    foreach(n IN LISTS names)
      file(REMOVE "${run_dir}/${n}")
    endforeach()
  endif()
  foreach(f JWC_TEMP.TXT multiline.dat multiline.pre)
    if(EXISTS "${step}/${f}")
      file(COPY_FILE "${step}/${f}" "${run_dir}/${f}")
    endif()
  endforeach()
  if(EXISTS "${step}/readonly_files")
    file(STRINGS "${step}/readonly_files" names)
    foreach(n IN LISTS names)
      file(CHMOD "${run_dir}/${n}" PERMISSIONS OWNER_READ GROUP_READ WORLD_READ)
    endforeach()
  endif()
  set(args "")
  if(EXISTS "${step}/args")
    file(STRINGS "${step}/args" args ENCODING UTF-8)
  endif()
  set(cmd "${run_dir}/${program_name}" ${args})
  if(EMULATOR)
    list(PREPEND cmd ${EMULATOR})
  endif()
  set(readonly_step FALSE)
  if(EXISTS "${step}/readonly")
    set(readonly_step TRUE)
    set(as_user "")
    execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(uid STREQUAL "0" AND NOT EMULATOR)
      find_program(SETPRIV setpriv REQUIRED)
      set(as_user ${SETPRIV} --reuid=65534 --regid=65534 --clear-groups)
    elseif(uid STREQUAL "0")
      message(STATUS "[${step_name}] Wine runs as root: the folder's permissions do not hold it")
    endif()
    foreach(f JWC_TEMP.TXT multiline.dat multiline.pre)
      if(EXISTS "${run_dir}/${f}")
        file(CHMOD "${run_dir}/${f}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ GROUP_WRITE
             WORLD_READ WORLD_WRITE)
      endif()
    endforeach()
    file(CHMOD "${run_dir}" PERMISSIONS OWNER_READ OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
         WORLD_READ WORLD_EXECUTE)
    if(NOT EMULATOR)
      # The folder must really refuse a new file to the user the program runs as.
      execute_process(COMMAND ${as_user} ${CMAKE_COMMAND} -E touch "${run_dir}/probe"
                      RESULT_VARIABLE probe_rc OUTPUT_QUIET ERROR_QUIET)
      if(probe_rc STREQUAL "0")
        file(REMOVE "${run_dir}/probe")
        message(SEND_ERROR "[${step_name}] the folder still lets a new file be created")
        math(EXPR failures "${failures} + 1")
      endif()
    endif()
    list(PREPEND cmd ${as_user})
  endif()
  if(EXISTS "${step}/window" AND EMULATOR)
    message(FATAL_ERROR "[${step_name}] settings window steps run natively only")
  endif()
  execute_process(COMMAND ${cmd} WORKING_DIRECTORY "${run_dir}" TIMEOUT 60
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message(STATUS "[${step_name}] ${args} -> exit ${rc}")
  if(readonly_step)
    file(CHMOD "${run_dir}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
         GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
  if(NOT rc STREQUAL "0")
    message(SEND_ERROR "[${step_name}] program exited with ${rc}: ${err}")
    math(EXPR failures "${failures} + 1")
  endif()
  if(EXISTS "${step}/notice")
    file(STRINGS "${step}/notice" notice_parts ENCODING UTF-8)
    foreach(part IN LISTS notice_parts)
      string(FIND "${err}" "${part}" at)
      if(at LESS 0)
        message(SEND_ERROR "[${step_name}] the run did not tell \"${part}\": ${err}")
        math(EXPR failures "${failures} + 1")
      endif()
    endforeach()
  endif()
  file(GLOB expected_files RELATIVE "${step}/expect" "${step}/expect/*")
  foreach(f IN LISTS expected_files)
    if(NOT EXISTS "${run_dir}/${f}")
      message(SEND_ERROR "[${step_name}] ${f} was not written")
      math(EXPR failures "${failures} + 1")
      continue()
    endif()
    file(READ "${step}/expect/${f}" want HEX)
    file(READ "${run_dir}/${f}" got HEX)
    if(NOT want STREQUAL got)
      file(READ "${run_dir}/${f}" got_text)
      message(SEND_ERROR "[${step_name}] ${f} differs from the expected bytes. Got:\n${got_text}")
      math(EXPR failures "${failures} + 1")
    endif()
  endforeach()
  if(EXISTS "${step}/absent")
    file(STRINGS "${step}/absent" names)
    foreach(n IN LISTS names)
      if(EXISTS "${run_dir}/${n}")
        message(SEND_ERROR "[${step_name}] ${n} must not exist")
        math(EXPR failures "${failures} + 1")
      endif()
    endforeach()
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} check(s) failed")
endif()
