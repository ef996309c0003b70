add_executable(bench_scrittore ${CMAKE_CURRENT_LIST_DIR}/bench_scrittore.cpp)
target_link_libraries(bench_scrittore PRIVATE wizard_core benchmark::benchmark)
