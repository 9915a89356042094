list(APPEND PATROL_BENCH_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/CryptoBench.cpp)
# The AES baseline calls the library directly.
list(APPEND PATROL_BENCH_LIBS patrol_services OpenSSL::Crypto)
# The reference for the whole decryption: libmcrypt's Rijndael-256 (Debian: libmcrypt-dev).
find_path(MCRYPT_INCLUDE_DIR mcrypt.h)
find_library(MCRYPT_LIBRARY mcrypt)
if(MCRYPT_INCLUDE_DIR AND MCRYPT_LIBRARY)
  list(APPEND PATROL_BENCH_LIBS ${MCRYPT_LIBRARY})
  set(PATROL_BENCH_DEFINITIONS ${PATROL_BENCH_DEFINITIONS} PATROL_HAVE_MCRYPT=1)
endif()
