#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The byte-level pieces behind the encrypted text files: Base64, PBKDF2-HMAC-SHA1, random bytes,
// and Rijndael with a 256-bit block and key in CBC mode with PKCS #7 padding. Nothing here
// throws or logs; failures come back as a Result carrying a message that never holds key
// material, so callers may log it.
namespace patrol::crypto {

using Bytes = std::vector<std::uint8_t>;

// A value, or the reason there is none.
template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}  // NOLINT: implicit on purpose, `return v;`
    // Taken by value and moved (clang-tidy 14 misses the move inside a class template).
    static Result Failure(std::string error) {  // NOLINT(performance-unnecessary-value-param)
        Result result;
        result.error_ = std::move(error);
        return result;
    }

    explicit operator bool() const { return value_.has_value(); }
    bool HasValue() const { return value_.has_value(); }
    const T& Value() const& {
        assert(value_ && "Result::Value() on a failure: check the result first");
        return *value_;
    }
    T&& Value() && {
        assert(value_ && "Result::Value() on a failure: check the result first");
        return std::move(*value_);
    }
    // Empty when there is a value.
    const std::string& Error() const { return error_; }
    std::optional<T> ToOptional() && { return std::move(value_); }

private:
    Result() = default;
    std::optional<T> value_;
    std::string error_;
};

// Standard alphabet with '=' padding, no line breaks.
std::string Base64Encode(std::span<const std::uint8_t> bytes);
// Strict decoding of the standard alphabet: the length (without whitespace) must be a multiple
// of 4, '=' may only close the text, and the bits the padding leaves over must be zero. ASCII
// whitespace is skipped anywhere, so line-wrapped Base64 and a trailing newline are accepted.
Result<Bytes> Base64Decode(std::string_view text);
// The same into a caller's buffer of at least Base64DecodedCapacity(text.size()) bytes;
// returns how many were written (on a failure the buffer holds partial output).
Result<std::size_t> Base64DecodeInto(std::string_view text, std::span<std::uint8_t> out);
constexpr std::size_t Base64DecodedCapacity(std::size_t textSize) {
    return textSize / 4 * 3;
}

// PBKDF2 (RFC 2898) with HMAC-SHA1; the pass phrase is taken as its bytes.
Result<Bytes> Pbkdf2HmacSha1(std::string_view passPhrase, std::span<const std::uint8_t> salt,
                             int iterations, std::size_t length);

// From the operating system's cryptographic source; fails rather than returning weak bytes.
Result<Bytes> RandomBytes(std::size_t count);

// Overwrites the bytes in a way the optimiser may not drop (keys, plaintext buffers).
void Wipe(std::span<std::uint8_t> bytes);

// PKCS #7: always adds 1..blockSize bytes, each holding the count, so a whole block of padding
// follows data that already fills its last block.
Bytes Pkcs7Pad(std::span<const std::uint8_t> data, std::size_t blockSize);
// The length of the data without its padding, or a failure when the padding is malformed or
// the data is not a whole number of blocks.
Result<std::size_t> Pkcs7UnpaddedSize(std::span<const std::uint8_t> data, std::size_t blockSize);

// Rijndael with Nb = 8 and Nk = 8 (32-byte block, 32-byte key, 14 rounds). This is not AES,
// whose block is always 16 bytes. The round keys are wiped when the object goes away.
class Rijndael256 {
public:
    static constexpr std::size_t kBlockSize = 32;  // bytes
    static constexpr std::size_t kKeySize = 32;    // bytes
    static constexpr int kRounds = 14;

    explicit Rijndael256(std::span<const std::uint8_t, kKeySize> key);
    ~Rijndael256();
    Rijndael256(const Rijndael256&) = delete;
    Rijndael256& operator=(const Rijndael256&) = delete;

    // One block; `in` and `out` may be the same buffer.
    void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const;
    void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const;

    // CBC over whole blocks without padding. `in` must be a multiple of kBlockSize long and
    // `out` exactly as long; they may be the same buffer.
    void CbcEncrypt(std::span<const std::uint8_t, kBlockSize> iv, std::span<const std::uint8_t> in,
                    std::span<std::uint8_t> out) const;
    void CbcDecrypt(std::span<const std::uint8_t, kBlockSize> iv, std::span<const std::uint8_t> in,
                    std::span<std::uint8_t> out) const;

private:
    static constexpr std::size_t kRoundKeyWords = std::size_t{8} * (kRounds + 1);
    std::array<std::uint32_t, kRoundKeyWords> encryptKeys_{};
    // For the equivalent inverse cipher: reversed, with InvMixColumns applied to rounds 1..13.
    std::array<std::uint32_t, kRoundKeyWords> decryptKeys_{};
};

// CBC with PKCS #7 padding, the whole message at once.
Bytes Rijndael256CbcEncrypt(std::span<const std::uint8_t, Rijndael256::kKeySize> key,
                            std::span<const std::uint8_t, Rijndael256::kBlockSize> iv,
                            std::span<const std::uint8_t> plain);
// Fails when the ciphertext is empty or not whole blocks, or when the padding is malformed
// (the usual sign of a wrong key).
Result<Bytes> Rijndael256CbcDecrypt(std::span<const std::uint8_t, Rijndael256::kKeySize> key,
                                    std::span<const std::uint8_t, Rijndael256::kBlockSize> iv,
                                    std::span<const std::uint8_t> cipher);

}  // namespace patrol::crypto
