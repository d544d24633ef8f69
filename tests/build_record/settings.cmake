# SPDX-License-Identifier: MIT
# Every setting of the build record reaches its field exactly, at the longest length each field
# takes, and quotes, backslashes and blanks come through as themselves.
include("${CMAKE_CURRENT_LIST_DIR}/nested_build.cmake")

set(user "abcdefghijklmno")                  # 15 characters: the most build_user holds
set(host "h234567890123456789012345678901")  # 31 characters: the most build_host holds
set(fqdn "${host}.example.org")
set(dir "/srv/a b/q\"u\\o/libmorva-time")
set(image "Test \"Image\" with \\ and blanks.")  # 31 characters
set(line3 "Copyright (c) 2021 Example \"Makers\"")
set(line4 "Licensed \\ under test terms.")
foreach(pair "user:15" "host:31" "image:31")
  string(REPLACE ":" ";" pair "${pair}")
  list(GET pair 0 var)
  list(GET pair 1 want)
  string(LENGTH "${${var}}" length)
  if(NOT length EQUAL want)
    message(FATAL_ERROR "test input ${var} is ${length} characters, meant to be ${want}")
  endif()
endforeach()

set(ENV{SOURCE_DATE_EPOCH} 0)
set(record "${WORK_DIR}/settings.record")
morva_time_nested_build("${WORK_DIR}/settings" "${record}"
  -DMORVA_TIME_RELEASE_LETTER=Q
  -DMORVA_TIME_BUILD_SERIAL=42
  -DMORVA_TIME_SOURCE_REVISION=1234
  "-DMORVA_TIME_BUILD_USER=${user}"
  "-DMORVA_TIME_BUILD_HOST=${host}"
  "-DMORVA_TIME_BUILD_FQDN=${fqdn}"
  "-DMORVA_TIME_BUILD_DIR=${dir}"
  "-DMORVA_TIME_IMAGE_TYPE=${image}"
  "-DMORVA_TIME_BANNER_LINE3=${line3}"
  "-DMORVA_TIME_BANNER_LINE4=${line4}")

file(READ "${record}" letter OFFSET 4 LIMIT 1 HEX)
if(NOT letter STREQUAL "51")  # 'Q'
  message(FATAL_ERROR "release letter byte is 0x${letter}, expected 0x51 ('Q')")
endif()
set(release "19700101.000000.42_${user}.r1234")
set(date "1970-01-01 00:00:00 UTC")
morva_time_expect_field("${record}" release 10 128 "${release}")
morva_time_expect_field("${record}" image_type 138 32 "${image}")
morva_time_expect_field("${record}" build_user 170 16 "${user}")
morva_time_expect_field("${record}" build_date 186 32 "${date}")
morva_time_expect_field("${record}" what_string 218 260
  "@(#)LIBMORVA-TIME release ${release} built by ${user} on ${date}")
morva_time_expect_field("${record}" banner 478 512
  "LIBMORVA-TIME release ${release}\nBuilt by ${user} on ${date}\n${line3}\n${line4}\n")
morva_time_expect_field("${record}" host_what_string 990 516 "@(#)${fqdn}:${dir}")
morva_time_expect_field("${record}" build_host 1506 32 "${host}")
morva_time_expect_field("${record}" build_dir 1538 256 "${dir}")
morva_time_expect_field("${record}" label 1794 65 "LIBMORVA-TIME")
file(REMOVE_RECURSE "${WORK_DIR}/settings")
