# SPDX-License-Identifier: MIT
# A configure with a value that does not fit the build record must stop, and say which setting
# to change. SETTINGS holds the -D arguments separated by "|", EPOCH (optional) the
# SOURCE_DATE_EPOCH to use, EXPECT a regular expression that the message must match.
include("${CMAKE_CURRENT_LIST_DIR}/nested_build.cmake")

string(REPLACE "|" ";" settings "${SETTINGS}")
if(DEFINED EPOCH)
  set(ENV{SOURCE_DATE_EPOCH} "${EPOCH}")
endif()
morva_time_nested_configure("${WORK_DIR}" status output ${settings})
file(REMOVE_RECURSE "${WORK_DIR}")
if(status EQUAL 0)
  message(FATAL_ERROR "configure with ${SETTINGS} succeeded; it should have stopped")
endif()
# A value's control characters are shown escaped: a raw escape character would let a setting
# rewrite the terminal that shows the message.
string(ASCII 27 escape)
string(FIND "${output}" "${escape}" raw_escape)
if(NOT raw_escape EQUAL -1)
  message(FATAL_ERROR "configure stopped, but its message holds a raw escape character:\n${output}")
endif()
string(REGEX REPLACE "[ \t\r\n]+" " " flat "${output}")
if(NOT flat MATCHES "${EXPECT}")
  message(FATAL_ERROR "configure stopped, but its message does not match \"${EXPECT}\":\n${output}")
endif()
