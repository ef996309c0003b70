# Installing the wizard and making a Debian package of it.
#
#   bin/mosaiquarium                                  the finished wizard file, as built
#   share/applications/org.example.Mosaiquarium.desktop
#   share/icons/hicolor/<N>x<N>/apps/mosaiquarium.png N = 32, 64, 128
#   share/metainfo/org.example.Mosaiquarium.metainfo.xml   for software centres
#   share/man/man6/mosaiquarium.6.gz
#   share/doc/mosaiquarium/copyright, changelog.gz
#   share/lintian/overrides/mosaiquarium              what the package checker is told
#
# The wizard file carries its payload after the program image, so it is installed as a
# plain file with install(PROGRAMS): `cmake --install --strip` strips only what
# install(TARGETS) installs, and the package generator is told not to strip at all.
# The stub and the player need no installing: they travel inside the wizard file.
include(GNUInstallDirs)

set(MQ_DESKTOP_ID org.example.Mosaiquarium)
set(MQ_ICON_SIZES 32 64 128)

# Folders the install creates get the usual modes whatever the umask of the build.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(TARGET mosaiquarium_finale)
  install(PROGRAMS ${MQ_MOSAIQUARIUM} DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/desktop/${MQ_DESKTOP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/desktop/${MQ_DESKTOP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

  # The manual page and the changelog are compressed the Debian way: best compression,
  # no name or time inside, so the same sources make the same package.
  find_program(MQ_GZIP NAMES gzip REQUIRED)
  set(MQ_GZ_DIR ${CMAKE_CURRENT_BINARY_DIR}/gz)
  set(MQ_GZ_FILES)
  foreach(src man/mosaiquarium.6 debian/changelog)
    get_filename_component(nome ${src} NAME)
    add_custom_command(OUTPUT ${MQ_GZ_DIR}/${nome}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${MQ_GZ_DIR}
      COMMAND ${MQ_GZIP} -9nc ${CMAKE_CURRENT_LIST_DIR}/${src} > ${MQ_GZ_DIR}/${nome}.gz
      DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${src}
      VERBATIM)
    list(APPEND MQ_GZ_FILES ${MQ_GZ_DIR}/${nome}.gz)
  endforeach()
  add_custom_target(documenti_compressi ALL DEPENDS ${MQ_GZ_FILES})
  install(FILES ${MQ_GZ_DIR}/mosaiquarium.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${MQ_GZ_DIR}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/mosaiquarium)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME mosaiquarium)

  foreach(size IN LISTS MQ_ICON_SIZES)
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/desktop/mosaiquarium-${size}.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
      RENAME mosaiquarium.png)
  endforeach()
endif()

# --- Debian package ------------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mosaiquarium)
set(CPACK_PACKAGE_VENDOR "Mosaiquarium")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Mosaiquarium <mosaiquarium@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Crea puzzle personalizzati da regalare / personal jigsaw puzzle gift maker")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
# Stripping would cut the payload off the end of the wizard file.
set(CPACK_STRIP_FILES OFF)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Mosaiquarium <mosaiquarium@example.org>")
# The program makes puzzles out of pictures; the games it writes are not installed.
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://example.org/mosaiquarium")
# CPack puts the summary first and indents the rest itself: the text starts after the
# summary and is not indented; an empty line becomes the paragraph mark.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Mosaiquarium scrive, da una foto, un unico file eseguibile: chi lo apre gioca
un puzzle di 36 tessere con quella foto.

Mosaiquarium turns a picture into one executable file: whoever opens it plays
a 36-tile jigsaw puzzle of that picture. The file needs nothing installed on
the friend's desktop, and can also be written as a web page.")
# Depends comes from the libraries the wizard is linked against, with the least
# versions its symbols need, as dpkg-shlibdeps finds them where the wizard was built: in
# the Debian 11 root (read when cpack runs, from the file the root build wrote), else on
# this machine. Sound is opened at run time only when ALSA is there; the window's font is
# DejaVu Sans Condensed.
if(MQ_RADICE_VECCHIA)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/Dipendenze.cpack.cmake
    "file(STRINGS \"${MQ_PROGRAMMA_WIZARD}.depends\" CPACK_DEBIAN_PACKAGE_DEPENDS LIMIT_COUNT 1)\n")
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/Dipendenze.cpack.cmake)
else()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libasound2, fonts-dejavu-extra")

# A source archive holds the sources only, never build folders or the history.
set(CPACK_SOURCE_GENERATOR TXZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/" "~$")

include(CPack)
