# SPDX-License-Identifier: MIT
# Run by cpack (CPACK_PRE_BUILD_SCRIPTS) once the files of each Debian package are staged and
# before the package is made: puts into /usr/share/doc/<package> the copyright file in Debian's
# machine-readable format, written from the project's LICENSE so that the two cannot disagree,
# and the Debian changelog compressed as Debian wants it, and each package's lintian overrides
# (cmake/debian/<package>.lintian-overrides, which say why each is there) into
# /usr/share/lintian/overrides. Other kinds of install get none of them: they are Debian's own.
cmake_policy(VERSION 3.25)
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

# The licence: its first line names it, the copyright line follows, then the terms.
file(STRINGS "${CPACK_MORVA_TIME_SOURCE_DIR}/LICENSE" license_lines)
list(GET license_lines 0 license_name)
if(NOT license_name STREQUAL "MIT License")
  message(FATAL_ERROR "LICENSE does not begin with \"MIT License\"; the copyright file names it so")
endif()
file(READ "${CPACK_MORVA_TIME_SOURCE_DIR}/LICENSE" license)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)\n" copyright_line "${license}")
if(NOT copyright_line)
  message(FATAL_ERROR "LICENSE has no line \"Copyright (c) YEAR HOLDER\"")
endif()
set(holder "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^.*Copyright \\(c\\) [^\n]+\n\n" "" terms "${license}")
string(REGEX REPLACE "\n+$" "" terms "${terms}")
# In the format each line of the text is indented by one blank and an empty line is " .".
string(REPLACE "\n\n" "\n.\n" terms "${terms}")
string(REPLACE "\n" "\n " terms "${terms}")

# Debian's name for this licence is Expat: "MIT" names several different texts.
set(copyright
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: morva-time
Comment: The terms below are the MIT License of the project's LICENSE file, which Debian
 calls Expat.

Files: *
Copyright: ${holder}
License: Expat
 ${terms}
")

# The changelog's latest entry must name the version being packaged.
set(changelog "${CPACK_MORVA_TIME_SOURCE_DIR}/cmake/debian/changelog")
file(STRINGS "${changelog}" top LIMIT_COUNT 1)
set(want "${CPACK_PACKAGE_NAME} (${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})")
string(FIND "${top}" "${want} " at)
if(NOT at EQUAL 0)
  message(FATAL_ERROR "cmake/debian/changelog begins \"${top}\"; add an entry for ${want} above it")
endif()

foreach(component Runtime Development)
  string(TOUPPER "${component}" upper)
  set(package "${CPACK_DEBIAN_${upper}_PACKAGE_NAME}")
  set(doc "${CPACK_TEMPORARY_DIRECTORY}/${component}/usr/share/doc/${package}")
  if(NOT IS_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}/${component}/usr")
    message(FATAL_ERROR "no staged files for ${component} in ${CPACK_TEMPORARY_DIRECTORY}")
  endif()
  file(MAKE_DIRECTORY "${doc}")
  file(WRITE "${doc}/copyright" "${copyright}")
  execute_process(COMMAND "${CPACK_MORVA_TIME_GZIP}" -9n -c "${changelog}"
    OUTPUT_FILE "${doc}/changelog.Debian.gz" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip of the changelog failed")
  endif()
  set(overrides "${CPACK_MORVA_TIME_SOURCE_DIR}/cmake/debian/${package}.lintian-overrides")
  set(overrides_dir "${CPACK_TEMPORARY_DIRECTORY}/${component}/usr/share/lintian/overrides")
  file(MAKE_DIRECTORY "${overrides_dir}")
  file(COPY_FILE "${overrides}" "${overrides_dir}/${package}")
  file(CHMOD "${doc}/copyright" "${doc}/changelog.Debian.gz" "${overrides_dir}/${package}"
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()
