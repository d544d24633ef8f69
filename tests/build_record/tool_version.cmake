# SPDX-License-Identifier: MIT
# morva-date --version shows the tool's version and the build record of the library it loads:
# the identification string without its "@(#)" marker, a blank line and the banner. The record
# is read independently, from the built library by record-dump.
include("${CMAKE_CURRENT_LIST_DIR}/nested_build.cmake")

execute_process(COMMAND "${DUMP}" "${LIBRARY}" "${WORK_DIR}/tool.record" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "record-dump ${LIBRARY} failed")
endif()
morva_time_record_text("${WORK_DIR}/tool.record" 218 260 what)
morva_time_record_text("${WORK_DIR}/tool.record" 478 512 banner)
file(REMOVE "${WORK_DIR}/tool.record")
if(NOT what MATCHES "^@\\(#\\)LIBMORVA-TIME release ")
  message(FATAL_ERROR "unexpected what_string \"${what}\"")
endif()
string(SUBSTRING "${what}" 4 -1 what)

foreach(option --version -V)
  execute_process(COMMAND "${TOOL}" ${option} RESULT_VARIABLE status OUTPUT_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "morva-date ${option} exited with ${status}")
  endif()
  set(expected "morva-date ${VERSION}\n${what}\n\n${banner}")
  if(NOT out STREQUAL expected)
    message(FATAL_ERROR "morva-date ${option} printed\n${out}\nexpected\n${expected}")
  endif()
endforeach()
