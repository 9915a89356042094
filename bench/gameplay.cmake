list(APPEND PATROL_BENCH_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/GameplayBench.cpp)
# The baseline steps the scene's Bullet world directly.
include_directories(SYSTEM ${BULLET_INCLUDE_DIRS})
list(APPEND PATROL_BENCH_LIBS patrol_app patrol_scenes patrol_gameplay ${BULLET_LIBRARIES})
