# SPDX-License-Identifier: MIT
# The build identification record (src/build_record.cc) is filled from values gathered here, at
# configure time, and written into build_record_values.h in the binary directory. Re-running the
# configure step (cmake, or a build after a CMakeLists.txt changed) gathers them afresh; a build
# that only recompiles sources keeps the record it has.
#
# Every value can be set from the command line. Those left empty are found from the build
# environment. With SOURCE_DATE_EPOCH set in the environment, the build time comes from it, so
# two builds of the same source with the same settings make the same record.

set(MORVA_TIME_RELEASE_LETTER "R" CACHE STRING "Letter of the release name in the build record")
set(MORVA_TIME_IMAGE_TYPE "Development Image" CACHE STRING
  "Kind of image named in the build record, such as \"Development Image\"")
set(MORVA_TIME_BUILD_SERIAL "0" CACHE STRING "Serial number of the build (digits)")
set(MORVA_TIME_SOURCE_REVISION "" CACHE STRING
  "Number of the source revision (digits); empty: the commit count of the git checkout, or 0")
set(MORVA_TIME_BUILD_USER "" CACHE STRING
  "Account named as the builder (at most 15 characters); empty: the account running cmake")
set(MORVA_TIME_BUILD_HOST "" CACHE STRING
  "Short name of the build host (at most 31 characters, no dot); empty: this host's name")
set(MORVA_TIME_BUILD_FQDN "" CACHE STRING
  "Full name of the build host with its domain; empty: this host's full name")
set(MORVA_TIME_BUILD_DIR "" CACHE STRING
  "Directory named as where the library was built (absolute, ending in /libmorva-time); empty: the real one")
set(MORVA_TIME_BANNER_LINE3 "Copyright (c) 2026 The morva-time developers." CACHE STRING
  "Third line of the build record's banner: the notice of rights")
set(MORVA_TIME_BANNER_LINE4 "Released under the MIT License; see the LICENSE file." CACHE STRING
  "Fourth line of the build record's banner: the notice of rights")

# A value as a message shows it: a backslash doubled, tab, line feed and carriage return as
# \t, \n and \r, and every other control character as \xHH, so that a stray escape sequence
# in a setting cannot rewrite the terminal that shows the message, and can be seen for what it is.
function(morva_time_record_shown out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  string(REPLACE "\r" "\\r" text "${text}")
  foreach(code RANGE 1 31)
    string(ASCII ${code} char)
    math(EXPR high "${code} / 16")
    math(EXPR low "${code} % 16")
    string(SUBSTRING "0123456789abcdef" ${low} 1 low)
    string(REPLACE "${char}" "\\x${high}${low}" text "${text}")
  endforeach()
  string(ASCII 127 delete)
  string(REPLACE "${delete}" "\\x7f" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Stops the configure step when text is not printable ASCII or would not leave room for at
# least one NUL in a field of width bytes. Nothing is ever cut short: the message names the
# settings that change the value.
function(morva_time_record_check field text width settings)
  morva_time_record_shown(shown "${text}")
  if(NOT text MATCHES "^[ -~]*$")
    message(FATAL_ERROR
      "Build record: ${field} \"${shown}\" holds characters other than printable ASCII. "
      "Set ${settings} to plain ASCII text.")
  endif()
  string(LENGTH "${text}" length)
  math(EXPR most "${width} - 1")
  if(length GREATER most)
    message(FATAL_ERROR
      "Build record: ${field} \"${shown}\" is ${length} characters long; its field holds at "
      "most ${most}. Set ${settings} to a shorter value.")
  endif()
endfunction()

# Makes text safe inside a C string literal; line feeds become \n.
function(morva_time_record_c_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# True when full is the short host name itself or that name followed by a domain.
function(morva_time_record_names_host out short full)
  set(${out} FALSE PARENT_SCOPE)
  string(LENGTH "${short}" short_length)
  string(LENGTH "${full}" full_length)
  if(short STREQUAL "")
    return()
  elseif(full STREQUAL short)
    set(${out} TRUE PARENT_SCOPE)
  elseif(full_length GREATER short_length)
    math(EXPR head_length "${short_length} + 1")
    string(SUBSTRING "${full}" 0 ${head_length} head)
    if(head STREQUAL "${short}.")
      set(${out} TRUE PARENT_SCOPE)
    endif()
  endif()
endfunction()

function(morva_time_build_record target)
  set(name "libmorva-time")
  string(TOUPPER "${name}" label)

  # Release letter and numbers.
  if(NOT MORVA_TIME_RELEASE_LETTER MATCHES "^[A-Za-z]$")
    morva_time_record_shown(shown "${MORVA_TIME_RELEASE_LETTER}")
    message(FATAL_ERROR "Build record: MORVA_TIME_RELEASE_LETTER \"${shown}\" "
      "must be a single ASCII letter.")
  endif()
  set(major "${PROJECT_VERSION_MAJOR}")
  set(minor "${PROJECT_VERSION_MINOR}")
  if(minor STREQUAL "")
    set(minor 0)
  endif()
  if(major GREATER 255 OR minor GREATER 255)
    message(FATAL_ERROR "Build record: release ${major}.${minor} does not fit the record's "
      "one-byte release numbers; the project version's major and minor numbers must be 0 to 255.")
  endif()

  # The build time, read once so that the release stamp and build_date cannot straddle a second.
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(epoch "$ENV{SOURCE_DATE_EPOCH}")
    if(NOT epoch MATCHES "^[0-9]+$")
      morva_time_record_shown(shown "${epoch}")
      message(FATAL_ERROR "Build record: SOURCE_DATE_EPOCH \"${shown}\" is not a count of seconds.")
    endif()
  else()
    string(TIMESTAMP epoch "%s" UTC)
  endif()
  set(saved_epoch_defined FALSE)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(saved_epoch_defined TRUE)
    set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
  string(TIMESTAMP stamp "%Y%m%d.%H%M%S" UTC)
  string(TIMESTAMP build_date "%Y-%m-%d %H:%M:%S UTC" UTC)
  if(saved_epoch_defined)
    set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")
  else()
    unset(ENV{SOURCE_DATE_EPOCH})
  endif()
  if(NOT build_date MATCHES "^[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9] UTC$")
    message(FATAL_ERROR "Build record: the build time ${epoch} (SOURCE_DATE_EPOCH or the clock) "
      "gives \"${build_date}\", which is not a date of years 0000 to 9999.")
  endif()

  # The account: the login name the environment gives, else the one the system knows.
  set(user "${MORVA_TIME_BUILD_USER}")
  if(user STREQUAL "")
    set(user "$ENV{USER}")
  endif()
  if(user STREQUAL "")
    set(user "$ENV{LOGNAME}")
  endif()
  if(user STREQUAL "")
    execute_process(COMMAND id -un OUTPUT_VARIABLE user RESULT_VARIABLE status
      OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT status EQUAL 0)
      set(user "")
    endif()
  endif()
  if(user STREQUAL "")
    set(user "unknown")
  endif()

  # The host: the short name is the host name up to its first dot. The full name is the one the
  # resolver gives when it is that same host, so that it always begins with the short name.
  cmake_host_system_information(RESULT host_name QUERY HOSTNAME)
  cmake_host_system_information(RESULT host_fqdn QUERY FQDN)
  string(REGEX REPLACE "\\..*$" "" detected_host "${host_name}")
  if(detected_host STREQUAL "")
    set(detected_host "localhost")
  endif()
  morva_time_record_names_host(fqdn_fits "${detected_host}" "${host_fqdn}")
  if(fqdn_fits)
    set(detected_fqdn "${host_fqdn}")
  elseif(host_name STREQUAL "")
    set(detected_fqdn "${detected_host}")
  else()
    set(detected_fqdn "${host_name}")
  endif()
  if(MORVA_TIME_BUILD_HOST STREQUAL "")
    set(host "${detected_host}")
    set(fqdn "${detected_fqdn}")
  else()
    set(host "${MORVA_TIME_BUILD_HOST}")
    set(fqdn "${MORVA_TIME_BUILD_HOST}")
  endif()
  if(NOT MORVA_TIME_BUILD_FQDN STREQUAL "")
    set(fqdn "${MORVA_TIME_BUILD_FQDN}")
  endif()
  morva_time_record_names_host(fqdn_fits "${host}" "${fqdn}")
  if(host MATCHES "\\." OR NOT fqdn_fits)
    morva_time_record_shown(shown_host "${host}")
    morva_time_record_shown(shown_fqdn "${fqdn}")
    message(FATAL_ERROR "Build record: host name \"${shown_host}\" and full name \"${shown_fqdn}\" disagree: "
      "the host name has no dot and the full name begins with it. "
      "Set MORVA_TIME_BUILD_HOST and MORVA_TIME_BUILD_FQDN.")
  endif()

  # The directory where the library's objects are made.
  if(MORVA_TIME_BUILD_DIR STREQUAL "")
    set(dir "${CMAKE_CURRENT_BINARY_DIR}")
  else()
    set(dir "${MORVA_TIME_BUILD_DIR}")
  endif()
  if(NOT dir MATCHES "^/" OR NOT dir MATCHES "/${name}$")
    morva_time_record_shown(shown "${dir}")
    message(FATAL_ERROR "Build record: build directory \"${shown}\" must be an absolute path whose "
      "last component is ${name}. Set MORVA_TIME_BUILD_DIR.")
  endif()

  # The source revision: the number of commits of a git checkout, else 0.
  set(revision "${MORVA_TIME_SOURCE_REVISION}")
  if(revision STREQUAL "")
    set(revision 0)
    find_package(Git QUIET)
    if(GIT_FOUND)
      execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${PROJECT_SOURCE_DIR}" rev-list --count HEAD
        OUTPUT_VARIABLE counted RESULT_VARIABLE status
        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(status EQUAL 0 AND counted MATCHES "^[0-9]+$")
        set(revision "${counted}")
      endif()
    endif()
  endif()
  if(NOT revision MATCHES "^[0-9]+$")
    morva_time_record_shown(shown "${revision}")
    message(FATAL_ERROR "Build record: MORVA_TIME_SOURCE_REVISION \"${shown}\" must be digits.")
  endif()
  if(NOT MORVA_TIME_BUILD_SERIAL MATCHES "^[0-9]+$")
    morva_time_record_shown(shown "${MORVA_TIME_BUILD_SERIAL}")
    message(FATAL_ERROR "Build record: MORVA_TIME_BUILD_SERIAL \"${shown}\" "
      "must be digits.")
  endif()

  set(release "${stamp}.${MORVA_TIME_BUILD_SERIAL}_${user}.r${revision}")
  set(what_string "@(#)${label} release ${release} built by ${user} on ${build_date}")
  set(banner "${label} release ${release}\nBuilt by ${user} on ${build_date}\n")
  string(APPEND banner "${MORVA_TIME_BANNER_LINE3}\n${MORVA_TIME_BANNER_LINE4}\n")
  set(host_what_string "@(#)${fqdn}:${dir}")

  # The separate fields first, so that the message names the setting to change.
  morva_time_record_check(image_type "${MORVA_TIME_IMAGE_TYPE}" 32 MORVA_TIME_IMAGE_TYPE)
  morva_time_record_check(build_user "${user}" 16 MORVA_TIME_BUILD_USER)
  morva_time_record_check(build_host "${host}" 32 MORVA_TIME_BUILD_HOST)
  morva_time_record_check("full host name" "${fqdn}" 516 MORVA_TIME_BUILD_FQDN)
  morva_time_record_check(build_dir "${dir}" 256 MORVA_TIME_BUILD_DIR)
  morva_time_record_check("banner line 3" "${MORVA_TIME_BANNER_LINE3}" 512 MORVA_TIME_BANNER_LINE3)
  morva_time_record_check("banner line 4" "${MORVA_TIME_BANNER_LINE4}" 512 MORVA_TIME_BANNER_LINE4)
  morva_time_record_check(release "${release}" 128
    "MORVA_TIME_BUILD_SERIAL, MORVA_TIME_BUILD_USER or MORVA_TIME_SOURCE_REVISION")
  morva_time_record_check(what_string "${what_string}" 260
    "MORVA_TIME_BUILD_SERIAL, MORVA_TIME_BUILD_USER or MORVA_TIME_SOURCE_REVISION")
  # The banner's line feeds are not printable, so its length is checked without them.
  string(REPLACE "\n" " " banner_flat "${banner}")
  morva_time_record_check(banner "${banner_flat}" 512
    "MORVA_TIME_BANNER_LINE3 or MORVA_TIME_BANNER_LINE4")
  morva_time_record_check(host_what_string "${host_what_string}" 516
    "MORVA_TIME_BUILD_FQDN or MORVA_TIME_BUILD_DIR")

  set(MORVA_TIME_RECORD_LETTER "${MORVA_TIME_RELEASE_LETTER}")
  set(MORVA_TIME_RECORD_MAJOR "${major}")
  set(MORVA_TIME_RECORD_MINOR "${minor}")
  foreach(field release image_type user build_date what_string banner host host_what_string dir
      label)
    if(field STREQUAL "image_type")
      morva_time_record_c_string(c_${field} "${MORVA_TIME_IMAGE_TYPE}")
    else()
      morva_time_record_c_string(c_${field} "${${field}}")
    endif()
  endforeach()

  set(generated "${CMAKE_CURRENT_BINARY_DIR}/generated")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/build_record_values.h.in"
    "${generated}/build_record_values.h" @ONLY)
  target_include_directories(${target} PRIVATE "${generated}")
  message(STATUS "Build record: ${label} release ${release} built by ${user} on ${build_date}")
endfunction()
