# SPDX-License-Identifier: MIT
# Hardening for every target of the build (the library, morva-date and the tests), as the
# distributions build their packages: a stack protector with stack-clash probes, checked
# buffer sizes in the C library's string and formatting calls (_FORTIFY_SOURCE), control-flow
# protection where the compiler and processor have it, position-independent executables, and
# full RELRO with BIND_NOW, so that the relocated data and the whole GOT are read-only once the
# program has started.
#
# MORVA_TIME_HARDENING=OFF turns it off: the sanitizer and fuzz presets do, since the sanitizers
# replace the checked C library calls with their own interceptors and _FORTIFY_SOURCE would
# route calls around them.
option(MORVA_TIME_HARDENING "Build with the hardening flags that distributions use" ON)
if(NOT MORVA_TIME_HARDENING)
  return()
endif()

include(CheckCCompilerFlag)
include(CheckCXXCompilerFlag)
include(CheckPIESupported)

# Adds a compile option that both compilers of the project accept.
function(morva_time_hardening_flag flag variable)
  check_c_compiler_flag(${flag} ${variable}_C)
  check_cxx_compiler_flag(${flag} ${variable}_CXX)
  if(${variable}_C AND ${variable}_CXX)
    add_compile_options(${flag})
  endif()
endfunction()

morva_time_hardening_flag(-fstack-protector-strong MORVA_TIME_HAVE_STACK_PROTECTOR)
morva_time_hardening_flag(-fstack-clash-protection MORVA_TIME_HAVE_STACK_CLASH_PROTECTION)
# Indirect branch tracking and the shadow stack (Intel CET); other processors have no such flag.
morva_time_hardening_flag(-fcf-protection=full MORVA_TIME_HAVE_CF_PROTECTION)

# _FORTIFY_SOURCE takes effect only with optimisation, and glibc warns when it is defined
# without (which -Werror turns into an error): it is defined for the optimised build types only.
# Some compilers (Ubuntu's) define it by default, so it is undefined first rather than
# redefined; a level given in CPPFLAGS by a distribution's build is replaced by the same one.
# Both are compile options, not a definition, so that they follow CMAKE_<LANG>_FLAGS (where a
# distribution's CPPFLAGS arrive) on the command line.
set(_morva_optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
add_compile_options($<${_morva_optimised}:-U_FORTIFY_SOURCE> $<${_morva_optimised}:-D_FORTIFY_SOURCE=2>)

# Executables are position independent, so that address randomisation moves them too.
check_pie_supported(LANGUAGES C CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_link_options(LINKER:-z,relro LINKER:-z,now LINKER:-z,noexecstack)
