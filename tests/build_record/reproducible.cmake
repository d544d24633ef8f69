# SPDX-License-Identifier: MIT
# Two builds of the same source in two directories, with the same SOURCE_DATE_EPOCH and the same
# settings, must make byte-identical records, with the time taken from SOURCE_DATE_EPOCH.
# build_dir would name each build's own directory, so both name the same one through
# MORVA_TIME_BUILD_DIR; everything else (user, host, revision) is found the same way by both.
include("${CMAKE_CURRENT_LIST_DIR}/nested_build.cmake")

set(ENV{SOURCE_DATE_EPOCH} 1614239100)  # 2021-02-25 07:45:00 UTC
set(settings -DMORVA_TIME_BUILD_DIR=/build/morva-time/lib/libmorva-time)
morva_time_nested_build("${WORK_DIR}/first" "${WORK_DIR}/first.record" ${settings})
morva_time_nested_build("${WORK_DIR}/second" "${WORK_DIR}/second.record" ${settings})

execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files
  "${WORK_DIR}/first.record" "${WORK_DIR}/second.record" RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "the records of ${WORK_DIR}/first and ${WORK_DIR}/second differ")
endif()

morva_time_expect_field("${WORK_DIR}/first.record" build_date 186 32 "2021-02-25 07:45:00 UTC")
morva_time_record_text("${WORK_DIR}/first.record" 10 128 release)
if(NOT release MATCHES "^20210225\\.074500\\.")
  message(FATAL_ERROR "release \"${release}\" does not begin with the SOURCE_DATE_EPOCH stamp")
endif()
morva_time_expect_field("${WORK_DIR}/first.record" build_dir 1538 256
  "/build/morva-time/lib/libmorva-time")
file(REMOVE_RECURSE "${WORK_DIR}/first" "${WORK_DIR}/second")
