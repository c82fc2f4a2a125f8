# The Debian package of both programs: `cpack -G DEB` in a build folder, or scripts/package.sh
# for a release build with Debian's build flags.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${ATTENDANCE_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR ${ATTENDANCE_DEVELOPER})
set(CPACK_PACKAGE_CONTACT "${ATTENDANCE_DEVELOPER} <${ATTENDANCE_CONTACT}>")
set(CPACK_PACKAGING_INSTALL_PREFIX ${ATTENDANCE_PACKAGE_PREFIX})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "attendance terminal configurator and record extractor")
set(CPACK_PACKAGE_DESCRIPTION [=[
Two desktop tools for the attendance terminals (staff time clocks) of a site
on a serial line.
.
Vardeck, the configurator, sends a terminal its working settings, a new
machine number, its serial number and a 512-byte boot logo over a serial
port.
.
Quorvel, the extractor, reads a terminal's memory dump saved as an Intel HEX
file, writes every line's data to a text file and, for the K340 and K560
formats, rebuilds, checks and writes the punch records for payroll.
.
quorvel-cli and vardeck-cli do the same from scripts and scheduled jobs,
without a display: many dumps at a time, many terminals on one bus.
.
The package also holds vardeck-terminal-sim, a simulated terminal on a
pseudo-terminal for trying the configurator without hardware.]=])
set(CPACK_STRIP_FILES TRUE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A cross build is packed for the processor it was built for; dpkg would name the machine's own.
if(ATTENDANCE_CROSS_ARCHITECTURE)
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${ATTENDANCE_CROSS_ARCHITECTURE})
endif()
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
# Libraries come from dpkg-shlibdeps; beside them the windows need a CJK font for their 宋体
# texts, Qt's Chinese translations for its dialogs, and Qt's platform plugins to open at all; the
# dumps' MIME type takes effect through shared-mime-info's database.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-wqy-zenhei | fonts-noto-cjk, qt6-translations-l10n, qt6-qpa-plugins, shared-mime-info")

include(CPack)
