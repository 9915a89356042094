list(APPEND PATROL_BENCH_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/RewardsBench.cpp)
# The baseline steps the same wheel in Box2D directly.
list(APPEND PATROL_BENCH_LIBS patrol_rewards box2d::box2d)
