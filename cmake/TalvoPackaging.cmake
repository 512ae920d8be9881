# Debian packages of the install components, built with `cpack -G DEB` in the build tree:
#   libtalvo1       the two shared libraries
#   libtalvo-dev    headers, CMake package, pkg-config files, example sources
#   talvo-front-sim the front simulator
# Library dependencies (libapr1, libstdc++6, ...) come from dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME talvo)
set(CPACK_PACKAGE_VENDOR "talvo")
set(CPACK_PACKAGE_CONTACT "talvo maintainers <talvo@localhost>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime dev simulator)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The packages carry stripped binaries; the build tree keeps the debug information.
set(CPACK_STRIP_FILES ON)
# shlibs and the ldconfig trigger for the runtime package; programs built against this
# version then need at least this version.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_PACKAGE_SECTION libs)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libtalvo${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION
    "talvo client libraries\nlibtalvotraderapi connects to a trade front: login, orders, quotes,\ncondition orders, queries, bank transfers and bills. libtalvomdapi connects\nto a market-data front: login, subscriptions and snapshots.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libtalvo-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS
    "libtalvo${PROJECT_VERSION_MAJOR} (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_DEV_DESCRIPTION
    "talvo client libraries - development files\nPublic headers, the CMake package (find_package(talvo CONFIG): talvo::traderapi,\ntalvo::mdapi), pkg-config files (talvo-traderapi, talvo-mdapi) and example sources.")

set(CPACK_DEBIAN_SIMULATOR_PACKAGE_NAME talvo-front-sim)
set(CPACK_DEBIAN_SIMULATOR_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SIMULATOR_DESCRIPTION
    "talvo front simulator\nPlays the trade and market-data fronts on loopback for testing programs\nbuilt with the talvo client libraries.")

include(CPack)
