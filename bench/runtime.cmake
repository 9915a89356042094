# The slow-disk stand-in the settings benchmarks use is the tests' own.
list(APPEND PATROL_BENCH_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/RuntimeBench.cpp
     ${CMAKE_SOURCE_DIR}/tests/support/SqliteFaults.cpp)
list(APPEND PATROL_BENCH_LIBS SQLite::SQLite3)
