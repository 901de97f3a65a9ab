# The Debian package, built by `cpack -G DEB` from the install rules (scripts/package.sh
# builds, installs and checks it): velmora_<version>_amd64.deb, its dependencies worked
# out by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Velmora developers")
set(CPACK_PACKAGE_CONTACT "The Velmora developers <velmora@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Stripped as dh_strip strips (a plain strip keeps sections that lintian reports).
set(CPACK_VELMORA_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian_strip.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "database of change-ringing compositions
Velmora keeps touches and peals of change ringing in collection files, proves
each composition (rings its rows, says whether it comes round and whether any
row repeats) and exports collections as text, XML, XHTML, PDF and EPS.
Compositions are written in the Korvit notation (Stedman and relatives), in
Meldun (Grandsire and any method given in place notation), as SIRIL programs
run by a built-in interpreter, or are handed to a prover of the user's own.
.
This package holds the command-line program velmora and the Qt desktop
program velmora-gui.")

include(CPack)
