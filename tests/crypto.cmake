patrol_test_binary(patrol-tests-crypto
  SOURCES
    platform/CryptoTest.cpp
    services/StringCipherTest.cpp
    tools/StringCipherToolTest.cpp
  LIBS patrol_services patrol_platform)
# The tool's own file handling is tested by running it.
add_dependencies(patrol-tests-crypto string-cipher)
target_compile_definitions(patrol-tests-crypto PRIVATE
  PATROL_STRING_CIPHER="$<TARGET_FILE:string-cipher>")
