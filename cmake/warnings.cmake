# SPDX-License-Identifier: MIT
# Warnings for every target of the project; MORVA_TIME_WERROR turns them into errors (CI sets it).
set(MORVA_TIME_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion)
if(MORVA_TIME_WERROR)
  list(APPEND MORVA_TIME_WARNINGS -Werror)
endif()

function(morva_time_warnings target)
  target_compile_options(${target} PRIVATE ${MORVA_TIME_WARNINGS})
endfunction()
