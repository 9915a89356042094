patrol_test_binary(patrol-tests-rewards
  SOURCES
    rewards/Coins_managerTest.cpp
    rewards/CrashPointSweepTest.cpp
    rewards/DistributionTest.cpp
    rewards/ExchangeCoinsTest.cpp
    rewards/FortuneWheelManagerTest.cpp
    rewards/HandlingTest.cpp
    rewards/MiniGameTest.cpp
    rewards/PendingPrizeTest.cpp
    rewards/RewardLayoutTest.cpp
    rewards/RewardedVideoTest.cpp
    rewards/Spin_wheel_1Test.cpp
    rewards/TryManagerTest.cpp
    rewards/WheelTicksTest.cpp
  LIBS patrol_scenes patrol_rewards patrol_services patrol_core patrol_platform)
