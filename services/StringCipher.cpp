#include "services/StringCipher.h"

#include <algorithm>

#include "platform/Utf8.h"

namespace patrol {
namespace {

using crypto::Bytes;
using crypto::Rijndael256;

static_assert(StringCipher::kKeySize == Rijndael256::kKeySize);
static_assert(StringCipher::kVectorSize == Rijndael256::kBlockSize);

constexpr std::size_t kHeaderSize = StringCipher::kSaltSize + StringCipher::kVectorSize;

std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

crypto::Result<std::string> Fail(std::string reason) {
    return crypto::Result<std::string>::Failure(std::move(reason));
}

}  // namespace

std::optional<std::string> StringCipher::Decrypt(std::string_view cipherText,
                                                 std::string_view passPhrase) {
    return TryDecrypt(cipherText, passPhrase).ToOptional();
}

crypto::Result<std::string> StringCipher::TryDecrypt(std::string_view cipherText,
                                                     std::string_view passPhrase) {
    auto decoded = crypto::Base64Decode(cipherText);
    if (!decoded) return Fail(decoded.Error());
    const Bytes bytes = std::move(decoded).Value();
    if (bytes.size() < kHeaderSize)
        return Fail("too short: " + std::to_string(bytes.size()) +
                    " bytes, but the salt and vector alone take 64");
    const std::span<const std::uint8_t> all(bytes);
    const auto salt = all.first<kSaltSize>();
    const auto vector = all.subspan<kSaltSize, kVectorSize>();
    const auto cipher = all.subspan(kHeaderSize);
    if (cipher.empty()) return Fail("no ciphertext after the salt and vector");
    if (cipher.size() % Rijndael256::kBlockSize != 0)
        return Fail("not whole blocks: " + std::to_string(cipher.size()) +
                    " bytes of ciphertext, a multiple of 32 expected");

    auto key = crypto::Pbkdf2HmacSha1(passPhrase, salt, kIterations, kKeySize);
    if (!key) return Fail("key derivation failed: " + key.Error());
    Bytes keyBytes = std::move(key).Value();
    auto plain = crypto::Rijndael256CbcDecrypt(
        std::span<const std::uint8_t, kKeySize>(keyBytes.data(), kKeySize), vector, cipher);
    crypto::Wipe(keyBytes);
    if (!plain) return Fail("bad padding: wrong pass phrase or damaged text");

    Bytes plainBytes = std::move(plain).Value();
    std::string text(plainBytes.begin(), plainBytes.end());
    crypto::Wipe(plainBytes);
    if (const auto bad = FirstInvalidUtf8(text)) {
        std::fill(text.begin(), text.end(), '\0');
        return Fail("not UTF-8 at byte " + std::to_string(*bad) +
                    " of the plaintext: wrong pass phrase or damaged text");
    }
    return text;
}

std::optional<std::string> StringCipher::Encrypt(std::string_view plainText,
                                                 std::string_view passPhrase) {
    return TryEncrypt(plainText, passPhrase).ToOptional();
}

crypto::Result<std::string> StringCipher::TryEncrypt(std::string_view plainText,
                                                     std::string_view passPhrase) {
    auto random = crypto::RandomBytes(kHeaderSize);
    if (!random) return Fail(random.Error());
    const Bytes header = std::move(random).Value();
    const std::span<const std::uint8_t> all(header);
    return TryEncrypt(plainText, passPhrase, all.first<kSaltSize>(),
                      all.subspan<kSaltSize, kVectorSize>());
}

crypto::Result<std::string> StringCipher::TryEncrypt(
    std::string_view plainText, std::string_view passPhrase,
    std::span<const std::uint8_t, kSaltSize> salt,
    std::span<const std::uint8_t, kVectorSize> vector) {
    // Decrypt would refuse such a text, so refuse to make it.
    if (const auto bad = FirstInvalidUtf8(plainText))
        return Fail("not UTF-8 at byte " + std::to_string(*bad) + " of the plain text");

    auto key = crypto::Pbkdf2HmacSha1(passPhrase, salt, kIterations, kKeySize);
    if (!key) return Fail("key derivation failed: " + key.Error());
    Bytes keyBytes = std::move(key).Value();
    const Bytes cipher = crypto::Rijndael256CbcEncrypt(
        std::span<const std::uint8_t, kKeySize>(keyBytes.data(), kKeySize), vector,
        AsBytes(plainText));
    crypto::Wipe(keyBytes);

    Bytes file;
    file.reserve(kHeaderSize + cipher.size());
    file.insert(file.end(), salt.begin(), salt.end());
    file.insert(file.end(), vector.begin(), vector.end());
    file.insert(file.end(), cipher.begin(), cipher.end());
    return crypto::Base64Encode(file);
}

}  // namespace patrol
