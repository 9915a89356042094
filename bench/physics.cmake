list(APPEND PATROL_BENCH_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/PhysicsBench.cpp)
# The bare-Bullet baseline builds its world directly.
include_directories(SYSTEM ${BULLET_INCLUDE_DIRS})
list(APPEND PATROL_BENCH_LIBS ${BULLET_LIBRARIES})
