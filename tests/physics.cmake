patrol_test_binary(patrol-tests-physics
  SOURCES
    platform/PhysicsTest.cpp
    platform/Physics2DTest.cpp
    platform/VehicleTest.cpp
  LIBS patrol_platform)
