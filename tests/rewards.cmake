patrol_test_binary(patrol-tests-rewards
  SOURCES
    rewards/Coins_managerTest.cpp
    rewards/FortuneWheelManagerTest.cpp
    rewards/RewardedVideoTest.cpp
  LIBS patrol_scenes patrol_rewards patrol_services patrol_core patrol_platform)
