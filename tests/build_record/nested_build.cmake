# SPDX-License-Identifier: MIT
# Helpers for the scripts that configure and build the library on its own, in a directory of
# their own, with given settings. They run in script mode (cmake -P) and expect SOURCE_DIR,
# GENERATOR, MAKE_PROGRAM, C_COMPILER, CXX_COMPILER and DUMP (the record-dump program).

# Configures dir with the given -D settings; result gets the exit status, output the messages.
function(morva_time_nested_configure dir result output)
  file(REMOVE_RECURSE "${dir}")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${dir}" -G "${GENERATOR}"
            "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}"
            "-DCMAKE_C_COMPILER=${C_COMPILER}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}"
            -DCMAKE_BUILD_TYPE=Debug -DMORVA_TIME_BUILD_TESTS=OFF -DMORVA_TIME_BUILD_TOOLS=OFF
            ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${result} "${status}" PARENT_SCOPE)
  set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

# Configures and builds the library in dir and writes its filled record to record_file.
function(morva_time_nested_build dir record_file)
  morva_time_nested_configure("${dir}" status output ${ARGN})
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "configure of ${dir} failed:\n${output}")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${dir}" --target morva-time -j 2
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "build in ${dir} failed:\n${out}${err}")
  endif()
  execute_process(
    COMMAND "${DUMP}" "${dir}/lib/libmorva-time/libmorva-time.so.1" "${record_file}"
    RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "record-dump failed: ${err}")
  endif()
endfunction()

# The text of the record field at offset, up to its first NUL or the end of its width bytes.
function(morva_time_record_text record_file offset width out)
  file(READ "${record_file}" hex OFFSET ${offset} LIMIT ${width} HEX)
  set(text "")
  string(LENGTH "${hex}" hex_length)
  set(i 0)
  while(i LESS hex_length)
    string(SUBSTRING "${hex}" ${i} 2 pair)
    if(pair STREQUAL "00")
      break()
    endif()
    math(EXPR code "0x${pair}")
    string(ASCII ${code} char)
    string(APPEND text "${char}")
    math(EXPR i "${i} + 2")
  endwhile()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Fails with a message unless the field holds exactly the expected text.
function(morva_time_expect_field record_file name offset width expected)
  morva_time_record_text("${record_file}" ${offset} ${width} actual)
  if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "${name} is \"${actual}\", expected \"${expected}\"")
  endif()
endfunction()
