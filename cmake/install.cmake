# SPDX-License-Identifier: MIT
# Installation, in two components so that packages can split them:
#   Runtime      what a program that uses the library needs to run: the library with its
#                SONAME link, the morva-date tool and its manual page;
#   Development  what building against the library needs: the header, the libmorva-time.so
#                link, the pkg-config file, the CMake package and the section 3 manual page.
# Paths come from GNUInstallDirs; configured with CMAKE_INSTALL_PREFIX=/usr on Debian the
# library lands in lib/<multiarch triplet>.
include(CMakePackageConfigHelpers)

set(MORVA_TIME_CMAKE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/MorvaTime)

# Consumers link MorvaTime::morva-time, the same name as the alias inside this build.
set_target_properties(morva-time PROPERTIES EXPORT_NAME morva-time)
install(TARGETS morva-time EXPORT MorvaTimeTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    COMPONENT Runtime
    NAMELINK_COMPONENT Development)
install(FILES ${PROJECT_SOURCE_DIR}/lib/libmorva-time/include/morva-time.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
  COMPONENT Development)

if(TARGET morva-date)
  install(TARGETS morva-date RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
  # The tool's relative runpath (tools/morva-date/CMakeLists.txt) serves a prefix of its own; in
  # / or /usr the loader finds the library without it, and Debian's policy forbids one there.
  # The prefix is the one in effect when installing, DESTDIR included for packages.
  install(CODE "
    if(CMAKE_INSTALL_PREFIX MATCHES [[^/(usr/?)?$]])
      file(RPATH_REMOVE FILE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/morva-date\")
    endif()
  " COMPONENT Runtime)
endif()

# Manual pages are installed compressed, as Debian's man expects them; -n keeps the name and
# time stamp out of the archive so that two builds of the same page are identical.
find_program(MORVA_TIME_GZIP gzip)
function(morva_time_man_page page section component)
  set(source ${PROJECT_SOURCE_DIR}/doc/${page}.${section})
  if(MORVA_TIME_GZIP)
    set(built ${PROJECT_BINARY_DIR}/doc/${page}.${section}.gz)
    add_custom_command(OUTPUT ${built}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/doc
      COMMAND ${MORVA_TIME_GZIP} -9n -c ${source} > ${built}
      DEPENDS ${source}
      COMMENT "Compressing ${page}.${section}"
      VERBATIM)
    add_custom_target(man-${page} ALL DEPENDS ${built})
  else()
    set(built ${source})
  endif()
  install(FILES ${built} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section} COMPONENT ${component})
endfunction()
if(TARGET morva-date)
  morva_time_man_page(morva-date 1 Runtime)
endif()
morva_time_man_page(morva-time 3 Development)

# CMake package: find_package(MorvaTime 1 REQUIRED) and MorvaTime::morva-time. Any 1.x
# satisfies a request for 1; a request for 2 is refused.
install(EXPORT MorvaTimeTargets
  NAMESPACE MorvaTime::
  DESTINATION ${MORVA_TIME_CMAKE_INSTALL_DIR}
  COMPONENT Development)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/MorvaTimeConfig.cmake.in
  ${PROJECT_BINARY_DIR}/MorvaTimeConfig.cmake
  INSTALL_DESTINATION ${MORVA_TIME_CMAKE_INSTALL_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/MorvaTimeConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)
install(FILES
    ${PROJECT_BINARY_DIR}/MorvaTimeConfig.cmake
    ${PROJECT_BINARY_DIR}/MorvaTimeConfigVersion.cmake
  DESTINATION ${MORVA_TIME_CMAKE_INSTALL_DIR}
  COMPONENT Development)

# pkg-config file. It is written when installing, not when configuring, so that it names the
# prefix actually installed into: `cmake --install --prefix DIR` and a package build both get
# their own paths in it. Installed into a prefix of its own (not /, /usr or /usr/local, where the
# loader looks anyway), the file also gives a runpath to the library's directory, so that a
# program built with it runs without LD_LIBRARY_PATH.
foreach(kind LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${kind}}")
    set(MORVA_TIME_PC_${kind} "${CMAKE_INSTALL_${kind}}")
  else()
    set(MORVA_TIME_PC_${kind} "\${prefix}/${CMAKE_INSTALL_${kind}}")
  endif()
endforeach()
set(MORVA_TIME_PC ${PROJECT_BINARY_DIR}/pkgconfig/morva-time.pc)
install(CODE "
  set(MORVA_TIME_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  set(MORVA_TIME_PC_RPATH \"\")
  if(NOT MORVA_TIME_PC_PREFIX MATCHES [[^/((usr|usr/local)/?)?$]])
    set(MORVA_TIME_PC_RPATH \" -Wl,-rpath,\\\${libdir}\")
  endif()
  set(MORVA_TIME_PC_LIBDIR [==[${MORVA_TIME_PC_LIBDIR}]==])
  set(MORVA_TIME_PC_INCLUDEDIR [==[${MORVA_TIME_PC_INCLUDEDIR}]==])
  set(PROJECT_VERSION [==[${PROJECT_VERSION}]==])
  set(PROJECT_DESCRIPTION [==[${PROJECT_DESCRIPTION}]==])
  configure_file([==[${CMAKE_CURRENT_LIST_DIR}/morva-time.pc.in]==] [==[${MORVA_TIME_PC}]==] @ONLY)
" COMPONENT Development)
install(FILES ${MORVA_TIME_PC}
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
  COMPONENT Development)
