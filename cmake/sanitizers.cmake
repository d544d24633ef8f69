# SPDX-License-Identifier: MIT
# MORVA_TIME_SANITIZE applies one set of sanitizers to every target of the build, so that the
# library, the tests and the tool are all instrumented alike. Any report fails the run.
if(MORVA_TIME_SANITIZE)
  set(_morva_san -fsanitize=${MORVA_TIME_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_compile_options(${_morva_san})
  add_link_options(${_morva_san})
endif()
