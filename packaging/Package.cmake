# The Debian package (cpack -G DEB from a build configured by scripts/package): the program in
# /usr/games, its assets, the desktop files, the manual page, the copyright and the changelog.
set(CPACK_PACKAGE_NAME lanekeep)
set(CPACK_PACKAGE_VENDOR "the Lanekeep developers")
set(CPACK_PACKAGE_CONTACT "the Lanekeep developers <developers@lanekeep.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://lanekeep.org/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lane battle game for one player")
set(CPACK_PACKAGE_FILE_NAME "lanekeep_${PROJECT_VERSION}_${CMAKE_SYSTEM_PROCESSOR}")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries' packages from their scan of the program, and what it opens by name.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-droid-fallback")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The summary line comes first by itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Two castles face each other across a battlefield. Your castle produces
food, which you spend to send units down the lane from up to three slots,
while scripted enemy waves come back at you. Kills drop coins.
.
Between battles, coins buy a faster food rate, a sturdier castle, more unit
slots and the advance through six ages per timeline, and gems buy card
summons whose levels make your units stronger. The game is drawn for a
portrait screen and runs in a resizable window.")
include(CPack)
