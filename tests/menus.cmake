patrol_test_binary(patrol-tests-menus
  SOURCES
    menus/LevelControllerTest.cpp
    menus/LevelTapTest.cpp
    menus/MainMenuTest.cpp
    menus/MenuAdsTest.cpp
    menus/MenuFlowTest.cpp
    menus/MiniGameIndexTest.cpp
    menus/ModeSelectionTest.cpp
    menus/ParticlesOnOffTest.cpp
    menus/PopUpTest.cpp
    menus/RateUSTest.cpp
    menus/ScaleEffectTest.cpp
    menus/ShiningItemTest.cpp
    menus/SliderMenuTest.cpp
    menus/TexRepeatTest.cpp
  LIBS patrol_scenes patrol_menus patrol_services patrol_core patrol_platform)
target_compile_definitions(patrol-tests-menus
  PRIVATE PATROL_SHIPPED_ASSETS_DIR="${PATROL_ASSETS_DIR}")
