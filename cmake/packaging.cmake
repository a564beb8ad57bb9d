# What the Debian package adds to `cmake --install`, and the package itself (cpack -G DEB,
# scripts/package.sh): the manual page compressed as Debian wants it, the AppStream
# metainfo, the copyright and change log files, and the package's control fields. The
# package puts the programs in /usr/games, as Debian does with games (scripts/package.sh).

# The manual page and the change log, compressed without a time stamp so that two builds give
# the same bytes.
set(DURLO_MAN_PAGE ${CMAKE_CURRENT_BINARY_DIR}/durlo.6.gz)
set(DURLO_CHANGELOG ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
foreach(text durlo.6 changelog)
  add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${text}.gz
                     COMMAND gzip -9n -c ${CMAKE_CURRENT_SOURCE_DIR}/data/${text}
                             > ${CMAKE_CURRENT_BINARY_DIR}/${text}.gz
                     DEPENDS data/${text} COMMENT "Compressing ${text}")
endforeach()
add_custom_target(durlo_docs ALL DEPENDS ${DURLO_MAN_PAGE} ${DURLO_CHANGELOG})

# durlo-play shares the game's page.
file(CREATE_LINK durlo.6.gz ${CMAKE_CURRENT_BINARY_DIR}/durlo-play.6.gz SYMBOLIC)
install(FILES ${DURLO_MAN_PAGE} ${CMAKE_CURRENT_BINARY_DIR}/durlo-play.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES data/${DURLO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES data/copyright ${DURLO_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME durlo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The DURLO developers")
set(CPACK_PACKAGE_CONTACT "The DURLO developers <durlo@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "snake game of the 1980s PC")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://github.com/durlo/durlo")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The long description, after the summary line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "DURLO is a snake game made for the PC of the 1980s: a 320 x 200 four-colour
picture, the one-voice speaker and the keyboard, running exactly as designed
in a window with sound. Five options change the rules: the plain game, a time
gauge, a fast snake, walls on the field and deadly food. The best result of
each option is kept in a small records file with the player's name and the
date.")
include(CPack)
