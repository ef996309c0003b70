# Records file, private profile, sounds, resource pictures, end-of-game window and about box.

# Plain logic: no window, no display.
add_executable(test_records_core test_record.cpp test_profilo.cpp test_suono.cpp test_adpcm.cpp)
target_link_libraries(test_records_core PRIVATE player_core supporto GTest::gtest_main)
target_compile_definitions(test_records_core PRIVATE MQ_RISORSE="${CMAKE_SOURCE_DIR}/player/resources")
gtest_discover_tests(test_records_core DISCOVERY_TIMEOUT 30)

# The resource-picture loader (its own program: the error sources carry the program's name).
add_executable(test_risorse test_risorse.cpp)
target_link_libraries(test_risorse PRIVATE player_core supporto GTest::gtest_main)
gtest_discover_tests(test_risorse DISCOVERY_TIMEOUT 30)

# The message window and the about box, driven in-process under their own X server.
add_executable(test_messaggi_about test_messaggi.cpp test_about.cpp test_risorse_cursori.cpp)
target_link_libraries(test_messaggi_about PRIVATE player_ui supporto GTest::gtest_main)
mq_window_test(messaggi_about 1024x768 test_messaggi_about)
