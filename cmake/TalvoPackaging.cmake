# Debian packages of the install components, built with `cpack -G DEB` in the build tree:
#   libtalvotraderapi1  libtalvotraderapi.so.1 (one runtime package per SONAME)
#   libtalvomdapi1      libtalvomdapi.so.1
#   libtalvo-dev        headers, CMake package, pkg-config files, example sources
#   talvo-front-sim     the front simulator and its manual page
#   python3-talvo       the Python module, in /usr/lib/python3/dist-packages
# and a -dbgsym package of each one's debug information (useful from a build with -g:
# RelWithDebInfo, or dpkg-buildflags' CXXFLAGS). Library dependencies (libapr1, libstdc++6,
# ...) come from dpkg-shlibdeps; ldconfig runs through a trigger.

set(TALVO_DEB_MAINTAINER "talvo developers <talvo-dev@talvo.org>" CACHE STRING
    "Maintainer field of the Debian packages: \"Name <address>\"")
set(TALVO_DEB_COPYRIGHT ${PROJECT_SOURCE_DIR}/cmake/debian/copyright CACHE FILEPATH
    "The copyright file of every Debian package")
set(TALVO_DEB_RELEASE 1 CACHE STRING "Debian revision of the packages")
set(TALVO_DEB_VERSION ${PROJECT_VERSION}-${TALVO_DEB_RELEASE})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME talvo)
set(CPACK_PACKAGE_VENDOR "talvo")
set(CPACK_PACKAGE_CONTACT "${TALVO_DEB_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TALVO_DEB_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${TALVO_DEB_RELEASE})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL traderapi mdapi dev simulator)
if(TARGET _talvo)
  list(APPEND CPACK_COMPONENTS_ALL python)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The python module's own libraries are found in this build, not among installed packages.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR})
# The packages carry stripped binaries; the -dbgsym packages keep what was stripped. cpack
# splits and strips the binaries itself for those, so it must get them unstripped.
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_STRIP_FILES OFF)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian/FixDbgsym.cmake)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

# Every package carries /usr/share/doc/<package>/copyright and changelog.Debian.gz.
string(TIMESTAMP TALVO_DEB_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)  # honours SOURCE_DATE_EPOCH
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in
               ${PROJECT_BINARY_DIR}/debian/changelog.Debian @ONLY)
execute_process(COMMAND gzip -9nf ${PROJECT_BINARY_DIR}/debian/changelog.Debian)

# name: component -> package; every package gets the two documentation files.
set(talvo_deb_traderapi libtalvotraderapi${PROJECT_VERSION_MAJOR})
set(talvo_deb_mdapi libtalvomdapi${PROJECT_VERSION_MAJOR})
set(talvo_deb_dev libtalvo-dev)
set(talvo_deb_simulator talvo-front-sim)
set(talvo_deb_python python3-talvo)
configure_file(${TALVO_DEB_COPYRIGHT} ${PROJECT_BINARY_DIR}/debian/copyright COPYONLY)
foreach(component IN LISTS CPACK_COMPONENTS_ALL)
  string(TOUPPER ${component} upper)
  set(CPACK_DEBIAN_${upper}_PACKAGE_NAME ${talvo_deb_${component}})
  install(FILES ${PROJECT_BINARY_DIR}/debian/copyright
                ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${talvo_deb_${component}}
          COMPONENT ${component})
endforeach()

# The runtime packages: ldconfig through a trigger. cpack adds postinst and postrm scripts that
# call ldconfig unless the package brings its own, so these bring ones that do nothing.
foreach(component traderapi mdapi)
  string(TOUPPER ${component} upper)
  set(CPACK_DEBIAN_${upper}_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/cmake/debian/triggers
      ${PROJECT_SOURCE_DIR}/cmake/debian/postinst ${PROJECT_SOURCE_DIR}/cmake/debian/postrm)
  set(CPACK_DEBIAN_${upper}_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endforeach()
set(CPACK_DEBIAN_TRADERAPI_DESCRIPTION
    "talvo trade front client library\nlibtalvotraderapi connects to a trade front: login, orders, quotes, condition\norders, queries, bank transfers and bills.")
set(CPACK_DEBIAN_MDAPI_DESCRIPTION
    "talvo market-data front client library\nlibtalvomdapi connects to a market-data front: login, subscriptions and\nsnapshots over TCP or UDP.")

set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS
    "${talvo_deb_traderapi} (= ${TALVO_DEB_VERSION}), ${talvo_deb_mdapi} (= ${TALVO_DEB_VERSION})")
set(CPACK_DEBIAN_DEV_DESCRIPTION
    "talvo client libraries - development files\nPublic headers, the CMake package (talvo::traderapi and talvo::mdapi),\npkg-config files (talvo-traderapi, talvo-mdapi) and example sources with a\nCMakeLists.txt that builds them.")

set(CPACK_DEBIAN_SIMULATOR_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SIMULATOR_DESCRIPTION
    "talvo front simulator\nPlays the trade and market-data fronts on loopback for testing programs\nbuilt with the talvo client libraries.")

if(TARGET _talvo)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
  # The extension is built for one python3 minor version.
  math(EXPR talvo_python_next "${TALVO_PYTHON_MINOR} + 1")
  # dpkg-shlibdeps takes the libraries of this build for private ones: name them here.
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
      "python3 (>= 3.${TALVO_PYTHON_MINOR}), python3 (<< 3.${talvo_python_next}), ${talvo_deb_traderapi} (= ${TALVO_DEB_VERSION}), ${talvo_deb_mdapi} (= ${TALVO_DEB_VERSION})")
  # talvo.capture.market_data gives a DataFrame when pandas is there, a list of dicts else.
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SUGGESTS "python3-pandas")
  set(CPACK_DEBIAN_PYTHON_DESCRIPTION
      "talvo client libraries - Python 3 module\nThe talvo module binds both client libraries: trader and market-data APIs,\nrecords and callbacks, with an asyncio layer.")
endif()

include(CPack)
