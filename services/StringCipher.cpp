/*
 * Encrypts and decrypts UTF-8 text with a pass phrase. The stored form is Base64 of salt, vector
 * and ciphertext; the key is derived from pass phrase and salt, so both directions must use the
 * same iteration count and layout. The Try forms return a reason on failure, and Decrypt and
 * Encrypt reduce that to an empty optional. A wrong pass phrase shows itself in the padding or
 * UTF-8 check after decryption.
 */
#include "services/StringCipher.h"

#include <algorithm>

#include "platform/Utf8.h"

namespace patrol {
namespace {

using crypto::Bytes;
using crypto::Rijndael256;

// The fixed-size spans below are passed straight to the cipher, so the sizes must agree.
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
    // One buffer all the way: the Base64 text decoded into it, the ciphertext decrypted in
    // place, then the salt and vector dropped from its front.
    std::string buffer(crypto::Base64DecodedCapacity(cipherText.size()), '\0');
    // Points into buffer, as do the spans cut from it, so buffer must not be resized while they
    // are in use.
    const std::span<std::uint8_t> room(reinterpret_cast<std::uint8_t*>(buffer.data()),
                                       buffer.size());
    auto decoded = crypto::Base64DecodeInto(cipherText, room);
    if (!decoded) return Fail(decoded.Error());
    const std::size_t size = decoded.Value();
    // Must come before the spans are cut, because first and subspan require that many bytes to
    // exist.
    if (size < kHeaderSize)
        return Fail("too short: " + std::to_string(size) +
                    " bytes, but the salt and vector alone take 64");
    // Only the decoded bytes count, not the full capacity: 96 bytes split into 32 of salt, 32 of
    // vector and one 32-byte block.
    const std::span<std::uint8_t> all = room.first(size);
    const auto salt = all.first<kSaltSize>();
    const auto vector = all.subspan<kSaltSize, kVectorSize>();
    const auto cipher = all.subspan(kHeaderSize);
    // Needs its own test, since 0 is a multiple of 32 and would pass the next one.
    if (cipher.empty()) return Fail("no ciphertext after the salt and vector");
    // 100 decoded bytes leave 36 after the header, 4 over a whole block, and are refused.
    if (cipher.size() % Rijndael256::kBlockSize != 0)
        return Fail("not whole blocks: " + std::to_string(cipher.size()) +
                    " bytes of ciphertext, a multiple of 32 expected");

    auto key = crypto::Pbkdf2HmacSha1(passPhrase, salt, kIterations, kKeySize);
    if (!key) return Fail("key derivation failed: " + key.Error());
    Bytes keyBytes = std::move(key).Value();
    // Input and output are the same span; the vector lies in front of it and is not overwritten.
    Rijndael256(std::span<const std::uint8_t, kKeySize>(keyBytes.data(), kKeySize))
        .CbcDecrypt(vector, cipher, cipher);
    // Wiped before the checks below, so that none of their returns leaves the key in memory.
    crypto::Wipe(keyBytes);
    // A last block with 5 bytes of text ends in 27 padding bytes of value 27.
    const auto plainSize = crypto::Pkcs7UnpaddedSize(cipher, Rijndael256::kBlockSize);
    if (!plainSize) {
        crypto::Wipe(cipher);
        return Fail("bad padding: wrong pass phrase or damaged text");
    }
    // The padding is cut first, while offsets still count from the header: for 5 bytes of text the
    // buffer shrinks to 69, then losing 64 in front leaves 5.
    buffer.resize(kHeaderSize + plainSize.Value());
    buffer.erase(0, kHeaderSize);
    // A wrong key can by chance produce valid padding, for example a last byte of 1, so the text
    // itself is checked too.
    if (const auto bad = FirstInvalidUtf8(buffer)) {
        std::fill(buffer.begin(), buffer.end(), '\0');
        return Fail("not UTF-8 at byte " + std::to_string(*bad) +
                    " of the plaintext: wrong pass phrase or damaged text");
    }
    return buffer;
}

std::optional<std::string> StringCipher::Encrypt(std::string_view plainText,
                                                 std::string_view passPhrase) {
    return TryEncrypt(plainText, passPhrase).ToOptional();
}

crypto::Result<std::string> StringCipher::TryEncrypt(std::string_view plainText,
                                                     std::string_view passPhrase) {
    // Salt and vector are drawn afresh for each call, so the same text encrypts differently every
    // time.
    auto random = crypto::RandomBytes(kHeaderSize);
    if (!random) return Fail(random.Error());
    const Bytes header = std::move(random).Value();
    const std::span<const std::uint8_t> all(header);
    return TryEncrypt(plainText, passPhrase, all.first<kSaltSize>(),
                      all.subspan<kSaltSize, kVectorSize>());
}

// With salt and vector given, the result depends on the arguments alone, and equal arguments give
// equal output.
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

    // The order must match the slicing in TryDecrypt. A text of 5 bytes makes 64 + 32 = 96 bytes,
    // which is 128 Base64 characters.
    Bytes file;
    file.reserve(kHeaderSize + cipher.size());
    file.insert(file.end(), salt.begin(), salt.end());
    file.insert(file.end(), vector.begin(), vector.end());
    file.insert(file.end(), cipher.begin(), cipher.end());
    return crypto::Base64Encode(file);
}

}  // namespace patrol
