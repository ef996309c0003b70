# Installing the wizard and making a Debian package of it.
#
#   bin/mosaiquarium                                  the finished wizard file, as built
#   share/applications/org.example.Mosaiquarium.desktop
#   share/icons/hicolor/<N>x<N>/apps/mosaiquarium.png N = 32, 64, 128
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

if(TARGET mosaiquarium)
  install(PROGRAMS ${MQ_MOSAIQUARIUM} DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/desktop/${MQ_DESKTOP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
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
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://example.org/mosaiquarium")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Crea puzzle personalizzati da regalare / personal jigsaw puzzle gift maker
 Mosaiquarium scrive, da una foto, un unico file eseguibile: chi lo apre gioca
 un puzzle di 36 tessere con quella foto.
 .
 Mosaiquarium turns a picture into one executable file: whoever opens it plays
 a 36-tile jigsaw puzzle of that picture. The file needs nothing installed on
 the friend's desktop.")
# What the wizard and the puzzles it writes load at run time; everything else is
# linked into the files. Sound is opened at run time only when ALSA is there.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libc6, libx11-6, libxext6, libxft2, libxrender1, libxcursor1, libxfixes3, libxinerama1, libfontconfig1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libasound2")

# A source archive holds the sources only, never build folders or the history.
set(CPACK_SOURCE_GENERATOR TXZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/" "~$")

include(CPack)
