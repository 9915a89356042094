list(APPEND PATROL_BENCH_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/AnimalBench.cpp)
# The bare-Bullet baseline builds the animal's body directly.
include_directories(SYSTEM ${BULLET_INCLUDE_DIRS})
list(APPEND PATROL_BENCH_LIBS patrol_gameplay ${BULLET_LIBRARIES})
