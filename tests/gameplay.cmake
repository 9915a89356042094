patrol_test_binary(patrol-tests-gameplay
  SOURCES
    gameplay/MissionFixture.cpp
    gameplay/AnimalsCheckTest.cpp
    gameplay/CheckpointControllerTest.cpp
    gameplay/CollisionScriptTest.cpp
    gameplay/LevelCatalogueTest.cpp
    gameplay/ParkingBarTest.cpp
    gameplay/PoliceGamePlayTest.cpp
    gameplay/TextReadingTest.cpp
    gameplay/TimerTest.cpp
  LIBS patrol_gameplay patrol_services patrol_core patrol_platform)
