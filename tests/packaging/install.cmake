# Installing the wizard into a prefix, and its Debian package: the wizard file must
# arrive byte for byte as built, with its menu entry and icons beside it.
if(TARGET mosaiquarium_finale)
  find_program(MQ_BASH bash REQUIRED)
  add_test(NAME installazione
    COMMAND ${MQ_BASH} ${CMAKE_CURRENT_SOURCE_DIR}/test_install.sh
      ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR} ${MQ_MOSAIQUARIUM})
  set_tests_properties(installazione PROPERTIES TIMEOUT 120)

  find_program(MQ_DPKG_DEB dpkg-deb)
  if(MQ_DPKG_DEB)
    add_test(NAME pacchetto_debian
      COMMAND ${MQ_BASH} ${CMAKE_CURRENT_SOURCE_DIR}/test_install_deb.sh
        ${CMAKE_CPACK_COMMAND} ${CMAKE_BINARY_DIR} ${MQ_MOSAIQUARIUM} ${PROJECT_VERSION})
    # Making the package runs the build's own install step: slow under the sanitizers.
    set_tests_properties(pacchetto_debian PROPERTIES LABELS nosan TIMEOUT 300 RUN_SERIAL TRUE)
  endif()
endif()
