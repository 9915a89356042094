list(APPEND PATROL_BENCH_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/HelicopterBench.cpp)
# The baseline builds the helicopter's body in Bullet directly.
include_directories(SYSTEM ${BULLET_INCLUDE_DIRS})
list(APPEND PATROL_BENCH_LIBS patrol_gameplay ${BULLET_LIBRARIES})
