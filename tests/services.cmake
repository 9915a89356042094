patrol_test_binary(patrol-tests-services
  SOURCES
    platform/PushServiceTest.cpp
    platform/WebRequestTest.cpp
    services/AdPlacementsTest.cpp
    services/AdsConsentFirstControllerTest.cpp
    services/GameFilesTest.cpp
    services/Privacy_PolicyUITextTest.cpp
    services/ServicesInitialTest.cpp
    services/TandrelAdsCallbacksTest.cpp
  LIBS patrol_app patrol_scenes patrol_services patrol_platform)
target_compile_definitions(patrol-tests-services
  PRIVATE PATROL_SHIPPED_ASSETS_DIR="${PATROL_ASSETS_DIR}")
