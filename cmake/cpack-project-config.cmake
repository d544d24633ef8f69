# SPDX-License-Identifier: MIT
# Read by cpack before it builds each package.
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_MORVA_TIME_CONFIGURED_PREFIX STREQUAL "/usr")
  message(FATAL_ERROR
    "Debian packages need a build tree configured with -DCMAKE_INSTALL_PREFIX=/usr "
    "(this one has ${CPACK_MORVA_TIME_CONFIGURED_PREFIX}), so that the library goes to "
    "/usr/lib/<multiarch triplet>.")
endif()

# Each Debian package's description begins with its own synopsis line; CPack would put the
# project's summary above it.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
endif()
