# SPDX-License-Identifier: GPL-3.0-or-later
# A Debian package of everything `cmake --install` puts in place:
#   cpack --config <build>/CPackConfig.cmake
# gives setkovid_<version>_<arch>.deb. The library dependencies come from
# dpkg-shlibdeps (Debian package dpkg-dev); the window's faces are added by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME setkovid)
set(CPACK_PACKAGE_VERSION ${SETKOVID_VERSION_TEXT})
set(CPACK_PACKAGE_VENDOR "Setkovid team")
# dpkg wants a maintainer as "Name <address>" and the team has no mail
# address of its own: a name under .invalid, the top-level domain that is
# reserved never to exist, says so instead of pointing at someone else's.
set(CPACK_PACKAGE_CONTACT "Setkovid team <team@setkovid.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "drill on plotting points in the coordinate plane")
set(CPACK_PACKAGE_DESCRIPTION "\
Setkovid (Сетковид) is a drill for school pupils on plotting points in the
coordinate plane. The left grid shows a house with one vertex marked; the
pupil types its x and y and sees the answer as a dot on the right grid, and
the house's edges are drawn from the pupil's own answers. The program speaks
Russian.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/strip-package.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation2)

if(NOT CMAKE_BUILD_TYPE STREQUAL "Release")
    message(WARNING "The package is meant to be made from a Release build, not '${CMAKE_BUILD_TYPE}'.")
endif()

include(CPack)
