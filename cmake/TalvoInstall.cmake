# What `cmake --install` and the Debian packages carry: each shared library (its own runtime
# component), the public headers, CMake package, pkg-config files, example sources and
# talvo-capture with its manual page (development), talvo-front-sim with its manual page (simulator). Included
# once from the top-level CMakeLists.txt after the targets exist.

# Debian's multiarch library directory for every prefix, unless the user names one: both
# /usr/lib/<triplet> and /usr/local/lib/<triplet> are on the loader's path there. A plain "lib"
# that GNUInstallDirs itself cached (an older configure of this tree) is replaced too.
if(CMAKE_LIBRARY_ARCHITECTURE AND EXISTS /etc/debian_version)
  get_property(talvo_libdir_help CACHE CMAKE_INSTALL_LIBDIR PROPERTY HELPSTRING)
  if(NOT DEFINED CACHE{CMAKE_INSTALL_LIBDIR}
     OR (CMAKE_INSTALL_LIBDIR STREQUAL "lib" AND talvo_libdir_help MATCHES "^Object code libraries"))
    set(CMAKE_INSTALL_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE} CACHE PATH
        "Object code libraries (lib/<multiarch triplet> on Debian)" FORCE)
  endif()
endif()
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(TALVO_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/talvo)
set(TALVO_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
set(TALVO_EXAMPLES_DIR ${CMAKE_INSTALL_DATADIR}/talvo/examples)

foreach(lib talvotraderapi talvomdapi)
  set_target_properties(${lib} PROPERTIES VERSION ${PROJECT_VERSION}
                                          SOVERSION ${PROJECT_VERSION_MAJOR})
  target_include_directories(${lib} INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
endforeach()
set_target_properties(talvotraderapi PROPERTIES EXPORT_NAME traderapi)
set_target_properties(talvomdapi PROPERTIES EXPORT_NAME mdapi)

# One runtime component per library, so that each SONAME gets its own package.
install(TARGETS talvotraderapi EXPORT talvoTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT traderapi NAMELINK_COMPONENT dev)
install(TARGETS talvomdapi EXPORT talvoTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT mdapi NAMELINK_COMPONENT dev)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/talvo DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
        COMPONENT dev FILES_MATCHING PATTERN "*.h")
install(EXPORT talvoTargets NAMESPACE talvo:: DESTINATION ${TALVO_CMAKE_DIR} COMPONENT dev)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/talvoConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/talvoConfig.cmake
                              INSTALL_DESTINATION ${TALVO_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/talvoConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/talvoConfig.cmake ${PROJECT_BINARY_DIR}/talvoConfigVersion.cmake
        DESTINATION ${TALVO_CMAKE_DIR} COMPONENT dev)

# The pkg-config files name the prefix the install goes to (known only when it runs:
# `cmake --install --prefix`), so that for /usr pkg-config can drop -I/usr/include and
# -L/usr/lib/<triplet> as system directories. The prefix is filled in at install time.
set(TALVO_PC_PREFIX "@TALVO_PC_PREFIX@")
foreach(pc talvo-traderapi talvo-mdapi)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/${pc}.pc.in ${PROJECT_BINARY_DIR}/pc-in/${pc}.pc.in
                 @ONLY)
  install(CODE "set(TALVO_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
    configure_file(\"${PROJECT_BINARY_DIR}/pc-in/${pc}.pc.in\" \"${PROJECT_BINARY_DIR}/pc/${pc}.pc\" @ONLY)"
          COMPONENT dev)
  install(FILES ${PROJECT_BINARY_DIR}/pc/${pc}.pc DESTINATION ${TALVO_PKGCONFIG_DIR} COMPONENT dev)
endforeach()

install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${TALVO_EXAMPLES_DIR} COMPONENT dev
        FILES_MATCHING PATTERN "*.cpp" PATTERN "CMakeLists.txt" PATTERN "python" EXCLUDE)
if(TARGET talvo-capture)
  install(TARGETS talvo-capture RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT dev)
endif()
install(TARGETS talvo-front-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT simulator)
install(FILES ${PROJECT_SOURCE_DIR}/sim/README.md ${PROJECT_SOURCE_DIR}/docs/replay.md
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/talvo-front-sim COMPONENT simulator)
# Manual pages are installed compressed, as Debian keeps them.
function(talvo_man_page name component)
  set(page ${PROJECT_BINARY_DIR}/man/${name}.1.gz)
  add_custom_command(OUTPUT ${page}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
                     COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/docs/${name}.1 > ${page}
                     DEPENDS ${PROJECT_SOURCE_DIR}/docs/${name}.1
                     COMMENT "Compressing the ${name} manual page")
  add_custom_target(${name}_man ALL DEPENDS ${page})
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component})
endfunction()
talvo_man_page(talvo-front-sim simulator)
if(TARGET talvo-capture)
  talvo_man_page(talvo-capture dev)
endif()
