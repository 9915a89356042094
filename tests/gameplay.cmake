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
    gameplay/TrafficDriverTest.cpp
    scenes/GamePlaySceneTest.cpp
    app/MissionCommandTest.cpp
  LIBS patrol_app patrol_scenes patrol_gameplay patrol_services patrol_core patrol_platform)
