patrol_test_binary(patrol-tests-crypto
  SOURCES
    platform/CryptoTest.cpp
    services/StringCipherTest.cpp
  LIBS patrol_services patrol_platform)
