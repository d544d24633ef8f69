# SPDX-License-Identifier: MIT
# The fuzz targets as ordinary programs over their committed corpus (fuzz/corpus/<target>), so
# that every seed and every past finding runs in the normal test suite, with any compiler.
function(morva_time_fuzz_replay target)
  add_executable(${target}_replay
    ${PROJECT_SOURCE_DIR}/fuzz/${target}.cc ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cc)
  target_link_libraries(${target}_replay PRIVATE morva-time)
  morva_time_warnings(${target}_replay)
  add_test(NAME fuzz.${target}.corpus
    COMMAND ${target}_replay ${PROJECT_SOURCE_DIR}/fuzz/corpus/${target})
endfunction()

morva_time_fuzz_replay(fuzz_getdate)
morva_time_fuzz_replay(fuzz_strings)
morva_time_fuzz_replay(fuzz_parse)

# The zone engine's targets drive internal functions, so they link the library's objects.
function(morva_time_fuzz_replay_internal target)
  add_executable(${target}_replay
    ${PROJECT_SOURCE_DIR}/fuzz/${target}.cc ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cc)
  target_link_libraries(${target}_replay PRIVATE morva-time-obj)
  target_include_directories(${target}_replay PRIVATE ${PROJECT_SOURCE_DIR}/lib/libmorva-time/src
                             ${PROJECT_SOURCE_DIR}/tests/support)
  morva_time_warnings(${target}_replay)
  add_test(NAME fuzz.${target}.corpus
    COMMAND ${target}_replay ${PROJECT_SOURCE_DIR}/fuzz/corpus/${target})
endfunction()

morva_time_fuzz_replay_internal(fuzz_zone_data)
morva_time_fuzz_replay_internal(fuzz_zone_diff)
