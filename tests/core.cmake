patrol_test_binary(patrol-tests-core
  SOURCES
    core/LevelProgressTest.cpp
    core/PlayerPrefManagerTest.cpp
    core/RunFileTest.cpp
    core/RunRecordsTest.cpp
    services/CustomAnalyticsTest.cpp
    services/TandrelAdsTest.cpp
  LIBS patrol_services patrol_core patrol_platform)
