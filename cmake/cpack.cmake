# SPDX-License-Identifier: MIT
# Debian packages, `cpack -G DEB` in a build tree configured with CMAKE_INSTALL_PREFIX=/usr:
#   libmorva-time1     the Runtime component: the library, morva-date, morva-date(1);
#   libmorva-time-dev  the Development component, tied to exactly the same libmorva-time1.
# Debian names a library's runtime package after its SONAME (libmorva-time.so.1), so a future
# libmorva-time.so.2 can be installed beside it.
set(CPACK_PACKAGE_NAME libmorva-time)
set(CPACK_PACKAGE_VENDOR "morva-time developers")
# (example.org stands for the project's domain until it has one of its own.)
set(CPACK_PACKAGE_CONTACT "morva-time developers <morva-time@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
# Values are written into CPackConfig.cmake as they are, quotes in descriptions included.
set(CPACK_VERBATIM_VARIABLES ON)

# The install rules run under DESTDIR with the real prefix, so that files written when
# installing (the pkg-config file) name /usr, not CPack's scratch directory.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The library directory was fixed when the tree was configured; packages built from a tree
# configured for another prefix would put the library where Debian's users do not look.
set(CPACK_MORVA_TIME_CONFIGURED_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack-project-config.cmake)
# The copyright file and the Debian changelog go into each package once it is staged.
find_program(MORVA_TIME_GZIP gzip)
set(CPACK_MORVA_TIME_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_MORVA_TIME_GZIP "${MORVA_TIME_GZIP}")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/cpack-debian-docs.cmake)
# Packages hold stripped files (the build's flags may ask for debugging information).
set(CPACK_STRIP_FILES ON)

set(CPACK_COMPONENTS_ALL Runtime Development)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libmorva-time${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
# dpkg-shlibdeps turns the ELF dependencies into package dependencies (libc6, libstdc++6,
# libgcc-s1); the shlibs file lets other packages do the same against this library.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
# (CPack has no per-package switch for the shlibs file; only libmorva-time1 holds a library.)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
# The symbols file says since which version each exported symbol exists, so that a program
# depends on the oldest libmorva-time1 that has what it uses; the packaging step checks that
# it lists exactly the symbols of lib/libmorva-time/exports.txt. The ldconfig trigger updates
# the loader's cache; the maintainer scripts stand in for CPack's, which call ldconfig
# themselves (Debian wants the trigger instead).
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA
  ${CMAKE_CURRENT_LIST_DIR}/debian/symbols
  ${CMAKE_CURRENT_LIST_DIR}/debian/triggers
  ${CMAKE_CURRENT_LIST_DIR}/debian/postinst
  ${CMAKE_CURRENT_LIST_DIR}/debian/postrm)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The first line is the synopsis; CPack indents the others as Debian wants them.
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION
  "Parse dates typed by people; print times and durations
libmorva-time.so.1 turns free-form date expressions such as \"tomorrow 10am\",
\"3 weeks ago\" or \"2021-02-25.10:30:00+05:30\" into time values, and renders
durations and timestamps as short text. Includes the morva-date tool.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libmorva-time-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
  "${CPACK_DEBIAN_RUNTIME_PACKAGE_NAME} (= ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
  "Parse dates typed by people; print times and durations (development files)
The C header, the libmorva-time.so link, the pkg-config file morva-time.pc and
the CMake package MorvaTime (target MorvaTime::morva-time) for building
programs against libmorva-time.so.1, and the morva-time(3) manual page.")

include(CPack)
