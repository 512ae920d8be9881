# What `cmake --install` and the Debian packages carry: the two shared libraries (runtime), the
# public headers, CMake package, pkg-config files, example sources and talvo-capture
# (development), and talvo-front-sim (simulator). Included once from the top-level CMakeLists.txt after the
# targets exist.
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

install(TARGETS talvotraderapi talvomdapi EXPORT talvoTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime
                NAMELINK_COMPONENT dev)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/include/talvo DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
        COMPONENT dev FILES_MATCHING PATTERN "*.h")
install(EXPORT talvoTargets NAMESPACE talvo:: DESTINATION ${TALVO_CMAKE_DIR} COMPONENT dev)
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/talvoConfig.cmake.in
                              ${CMAKE_BINARY_DIR}/talvoConfig.cmake
                              INSTALL_DESTINATION ${TALVO_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/talvoConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/talvoConfig.cmake ${CMAKE_BINARY_DIR}/talvoConfigVersion.cmake
        DESTINATION ${TALVO_CMAKE_DIR} COMPONENT dev)

# The pkg-config files find the prefix from their own place, so one file serves every
# install prefix (a package in /usr, a trial install in a temporary directory).
file(RELATIVE_PATH TALVO_PC_TO_PREFIX /${TALVO_PKGCONFIG_DIR} /)
string(REGEX REPLACE "/$" "" TALVO_PC_TO_PREFIX "${TALVO_PC_TO_PREFIX}")
foreach(pc talvo-traderapi talvo-mdapi)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/${pc}.pc.in ${CMAKE_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/${pc}.pc DESTINATION ${TALVO_PKGCONFIG_DIR} COMPONENT dev)
endforeach()

install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/ DESTINATION ${TALVO_EXAMPLES_DIR} COMPONENT dev
        FILES_MATCHING PATTERN "*.cpp")
install(TARGETS talvo-capture RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT dev)
install(TARGETS talvo-front-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT simulator)
install(FILES ${CMAKE_SOURCE_DIR}/sim/README.md DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/talvo-front-sim
        COMPONENT simulator)

include(${CMAKE_SOURCE_DIR}/cmake/TalvoPackaging.cmake)
