list(APPEND PATROL_BENCH_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/CryptoBench.cpp)
# The AES baseline calls the library directly.
list(APPEND PATROL_BENCH_LIBS patrol_services OpenSSL::Crypto)
