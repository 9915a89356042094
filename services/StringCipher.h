#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/Crypto.h"

namespace patrol {

// The encrypted text files the game ships (the privacy policy). A file holds one Base64 text
// that decodes to a 32-byte salt, a 32-byte initialisation vector and the ciphertext. The key
// is PBKDF2-HMAC-SHA1 of the pass phrase (as UTF-8) and the salt, 1000 iterations, 32 bytes;
// the cipher is Rijndael with a 256-bit block and key, CBC, PKCS #7 padding; the plaintext is
// UTF-8.
//
// Nothing here logs, and no error message contains the pass phrase, the key or the plaintext,
// so a caller may log the reason of a failure as it is.
class StringCipher {
public:
    static constexpr std::size_t kSaltSize = 32;    // bytes
    static constexpr std::size_t kVectorSize = 32;  // bytes
    static constexpr std::size_t kKeySize = 32;     // bytes
    static constexpr int kIterations = 1000;

    // The plaintext, or nullopt when the text cannot be decrypted; the caller then keeps what
    // it showed before.
    static std::optional<std::string> Decrypt(std::string_view cipherText,
                                              std::string_view passPhrase);
    // The same with the reason of a failure, which starts with one of: "not Base64",
    // "too short", "no ciphertext", "not whole blocks", "bad padding" (the usual result of a
    // wrong pass phrase), "not UTF-8". Whitespace in the Base64 text is ignored.
    static crypto::Result<std::string> TryDecrypt(std::string_view cipherText,
                                                  std::string_view passPhrase);

    // Base64 text on one line with a fresh random salt and vector, or nullopt when the
    // plaintext is not UTF-8 or the random source fails. The game itself never encrypts; the
    // shipped files are made with the string-cipher tool.
    static std::optional<std::string> Encrypt(std::string_view plainText,
                                              std::string_view passPhrase);
    static crypto::Result<std::string> TryEncrypt(std::string_view plainText,
                                                  std::string_view passPhrase);
    // With a given salt and vector, for reproducible output. A salt and vector pair must never
    // serve two different texts.
    static crypto::Result<std::string> TryEncrypt(
        std::string_view plainText, std::string_view passPhrase,
        std::span<const std::uint8_t, kSaltSize> salt,
        std::span<const std::uint8_t, kVectorSize> vector);
};

}  // namespace patrol
