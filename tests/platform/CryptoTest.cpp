/*
 * The block cipher, its padding, the key derivation, Base64 and the random source are checked
 * against known values, by round trips and with malformed input. Small helpers turn hex and text
 * into bytes, and bytes back into hex for readable failures. Functions that can fail return a
 * result that tests true on success and then holds a Value, or else an Error text, so the tests
 * assert success before they read the value. The tests share constants and helpers but no changing
 * state, so their order does not matter.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "platform/Crypto.h"

namespace patrol::crypto {
namespace {

// Digits are read in pairs, so "2b" becomes the byte 43; an odd digit at the end is dropped and an
// empty string gives no bytes. std::stoi throws if it can convert nothing, so the vectors must be
// proper hex.
Bytes FromHex(std::string_view hex) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(
            static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

// The high four bits come first: 0x2b gives '2' from the shift and 'b' from the mask. The digits
// are lower case, so expected strings compared with this output must be lower case as well.
std::string ToHex(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (std::uint8_t b : bytes) {
        hex.push_back(kDigits[b >> 4]);
        hex.push_back(kDigits[b & 15]);
    }
    return hex;
}

// The view carries its own length, so a NUL inside the text is kept as a byte as long as the
// caller's view includes it.
Bytes FromText(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// The span points into the caller's bytes and copies nothing. The vector must hold at least 32
// bytes, since the length is not checked here, and must outlive each use of the span.
std::span<const std::uint8_t, 32> Fixed32(const Bytes& bytes) {
    return std::span<const std::uint8_t, 32>(bytes.data(), 32);
}

// ---- Rijndael ------------------------------------------------------------------------------

struct BlockVector {
    const char* name;
    // Key, plaintext and ciphertext are each 32 bytes written as 64 hex digits. The last two are
    // compared with ToHex output, so their letter case matters.
    const char* key;
    const char* plain;
    const char* cipher;
};

// The first row is the 256-bit-block, 256-bit-key entry of the published Rijndael test values
// (plaintext from the digits of pi, key from those of e). The others come from a separate
// implementation written straight from the cipher's definition, which also reproduces the
// published values.
constexpr BlockVector kBlockVectors[] = {
    {"published pi/e vector", "2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe",
     "3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8",
     "a49406115dfb30a40418aafa4869b7c6a886ff31602a7dd19c889dc64f7e4e7a"},
    {"zero key, zero block", "0000000000000000000000000000000000000000000000000000000000000000",
     "0000000000000000000000000000000000000000000000000000000000000000",
     "c6227e7740b7e53b5cb77865278eab0726f62366d9aabad908936123a1fc8af3"},
    {"counting key and block", "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "623d2bd4ca3796dc3d02ecf2f37fb637fd3da58509cebb67ab9265b04db51e7d"},
};

TEST(Rijndael256Test, BlockMatchesKnownVectorsBothWays) {
    for (const auto& row : kBlockVectors) {
        SCOPED_TRACE(row.name);
        const Bytes key = FromHex(row.key);
        const Bytes plain = FromHex(row.plain);
        const Rijndael256 cipher(Fixed32(key));

        Bytes block = plain;
        // Input and output are the same buffer, so the cipher must not need an input byte after
        // writing over it. The decryption below starts from this result.
        cipher.EncryptBlock(block.data(), block.data());
        EXPECT_EQ(ToHex(block), row.cipher);
        cipher.DecryptBlock(block.data(), block.data());
        EXPECT_EQ(ToHex(block), row.plain);
    }
}

// Three chained blocks, checked against the same separate implementation.
TEST(Rijndael256Test, CbcChainsBlocksAndWorksInPlace) {
    const Bytes key = FromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
    const Bytes iv = FromHex("202122232425262728292a2b2c2d2e2f303132333435363738393a3b3c3d3e3f");
    Bytes plain;
    // The values 0x40 to 0x9f make 96 bytes, exactly three blocks. CbcEncrypt adds no padding, so
    // its output is as long as its input.
    for (int i = 0x40; i < 0xa0; ++i) plain.push_back(static_cast<std::uint8_t>(i));
    const char* expected =
        "0b5824a49506186f4660bcfaca41f19c50b92bd31f9cc121bcb139e13eafe6f1"
        "501bad5641b01b575e1935843c1c558564512bddb3bf7a32b34ef34338e885d2"
        "648ca686555c0bc3668dd3858b90bc6ef5beddb32a0dc87c3322db563443e1aa";
    const Rijndael256 cipher(Fixed32(key));

    // The cipher writes into a span supplied by the caller, so the buffer must have its full size
    // beforehand.
    Bytes out(plain.size());
    cipher.CbcEncrypt(Fixed32(iv), plain, out);
    EXPECT_EQ(ToHex(out), expected);

    Bytes inPlace = plain;
    cipher.CbcEncrypt(Fixed32(iv), inPlace, inPlace);
    EXPECT_EQ(inPlace, out);
    // Each plaintext block depends on the ciphertext block before it, which decrypting in place
    // has already overwritten. It works only if that block is saved first or the blocks are taken
    // from the end.
    cipher.CbcDecrypt(Fixed32(iv), inPlace, inPlace);
    EXPECT_EQ(inPlace, plain);
}

TEST(Rijndael256Test, PaddedCbcRoundTripsLengthsAroundBlockEdges) {
    const Bytes key = FromHex("2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe");
    const Bytes iv(32, 0x5a);
    // The lengths sit on and beside the 32-byte edges, where the amount of padding changes from
    // one byte to a whole block; 0 covers empty input and 1000 a longer run.
    for (std::size_t length : {0u, 1u, 31u, 32u, 33u, 63u, 64u, 65u, 1000u}) {
        SCOPED_TRACE(length);
        Bytes plain(length);
        for (std::size_t i = 0; i < length; ++i) plain[i] = static_cast<std::uint8_t>(i * 7 + 3);
        const Bytes cipher = Rijndael256CbcEncrypt(Fixed32(key), Fixed32(iv), plain);
        // Padding always adds between 1 and 32 bytes, so 31 bytes grow to 32, but 32 bytes grow to
        // 64.
        EXPECT_EQ(cipher.size(), (length / 32 + 1) * 32);
        const auto back = Rijndael256CbcDecrypt(Fixed32(key), Fixed32(iv), cipher);
        ASSERT_TRUE(back) << back.Error();
        EXPECT_EQ(back.Value(), plain);
    }
}

TEST(Rijndael256Test, PaddedCbcDecryptRejectsDamage) {
    const Bytes key(32, 0x11);
    const Bytes iv(32, 0x22);
    const Rijndael256 cipher(Fixed32(key));
    // Encrypting a chosen last block without padding gives ciphertexts whose padding is bad
    // in a known way once decrypted.
    const auto encryptRaw = [&](Bytes plain) {
        // The lambda takes its argument by value, so encrypting in place changes only its own
        // copy.
        cipher.CbcEncrypt(Fixed32(iv), plain, plain);
        return plain;
    };
    Bytes lastByteZero(64, 0x41);
    lastByteZero.back() = 0;
    // The parentheses make 32 bytes of value 33. They all agree with each other, so only the limit
    // on the count can reject them.
    Bytes countTooLarge(32, 33);
    Bytes countDisagrees(32, 0x41);
    // The last byte claims four padding bytes, and only the farthest of them, at index 28, is
    // wrong. A check that stops early would accept it.
    countDisagrees[31] = 4, countDisagrees[30] = 4, countDisagrees[29] = 4, countDisagrees[28] = 3;

    const struct {
        const char* name;
        Bytes cipher;
    } cases[] = {
        {"empty", {}},
        {"shorter than a block", Bytes(31, 0)},
        {"not whole blocks", Bytes(33, 0)},
        {"last byte zero", encryptRaw(lastByteZero)},
        {"count larger than a block", encryptRaw(countTooLarge)},
        {"padding bytes disagree with the count", encryptRaw(countDisagrees)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = Rijndael256CbcDecrypt(Fixed32(key), Fixed32(iv), c.cipher);
        EXPECT_FALSE(result);
        // A refusal has to come with a message, not just a false result.
        EXPECT_FALSE(result.Error().empty());
    }
}

// ---- PKCS #7 -------------------------------------------------------------------------------

TEST(Pkcs7Test, PadsOneToAWholeBlock) {
    // The fill value equals the number of bytes added: 5 bytes of data need 27 more, each of value
    // 27. Data that already fills a block gets a whole extra block, or its last byte would be read
    // as a padding count.
    const struct {
        std::size_t length;
        std::size_t padded;
        std::uint8_t fill;
    } cases[] = {{0, 32, 32}, {5, 32, 27}, {31, 32, 1}, {32, 64, 32}, {33, 64, 31}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const Bytes data(c.length, 0xee);
        const Bytes padded = Pkcs7Pad(data, 32);
        ASSERT_EQ(padded.size(), c.padded);
        for (std::size_t i = c.length; i < padded.size(); ++i) EXPECT_EQ(padded[i], c.fill);
        const auto size = Pkcs7UnpaddedSize(padded, 32);
        ASSERT_TRUE(size) << size.Error();
        // Unpadding must report the original length, which for the row of 32 means dropping an
        // entire block.
        EXPECT_EQ(size.Value(), c.length);
    }
}

TEST(Pkcs7Test, UnpadRejectsMalformedPadding) {
    // The last `count` bytes are set to `fill`, and then the final byte is replaced by `last`, so
    // the stated count can differ from the bytes present. In block(5, 4, 5) the count says 5 but
    // only four bytes hold 5, and index 27 is still 0x41.
    const auto block = [](std::uint8_t fill, std::size_t count, std::uint8_t last) {
        Bytes data(32, 0x41);
        for (std::size_t i = 32 - count; i < 32; ++i) data[i] = fill;
        data.back() = last;
        return data;
    };
    const struct {
        const char* name;
        Bytes data;
    } cases[] = {
        {"empty", {}},
        {"not whole blocks", Bytes(31, 1)},
        {"count zero", block(0, 1, 0)},
        {"count above the block size", block(33, 32, 33)},
        {"one padding byte differs", block(5, 4, 5)},
        {"full block with one byte off",
         [] {
             // A count of 32 covers the whole block, so the check has to reach back to the very
             // first byte to find the mismatch.
             Bytes data(32, 32);
             data[0] = 31;
             return data;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Pkcs7UnpaddedSize(c.data, 32));
    }
}

// ---- PBKDF2 --------------------------------------------------------------------------------

TEST(Pbkdf2Test, MatchesRfc6070) {
    using namespace std::string_view_literals;
    // RFC 6070's 16777216-iteration case is left out: it only exercises the library's loop
    // and takes seconds.
    const struct {
        // Views are used because one row has a NUL inside both password and salt; a plain C string
        // would end there.
        std::string_view password;
        std::string_view salt;
        int iterations;
        const char* key;
    } cases[] = {
        {"password", "salt", 1, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {"pass\0word"sv, "sa\0lt"sv, 4096, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.password) + " / " + std::to_string(c.iterations));
        // Two hex digits make a byte, so the expected text also sets the length to ask for. The
        // 50-digit row asks for 25 bytes, more than the 20 that one SHA-1 output gives, and the
        // 32-digit row asks for 16, which cuts one short.
        const std::size_t length = std::string_view(c.key).size() / 2;
        const auto key = Pbkdf2HmacSha1(c.password, FromText(c.salt), c.iterations, length);
        ASSERT_TRUE(key) << key.Error();
        EXPECT_EQ(ToHex(key.Value()), c.key);
    }
}

TEST(Pbkdf2Test, RejectsZeroIterations) {
    // Zero iterations must be reported as a failure, not answered with a key.
    EXPECT_FALSE(Pbkdf2HmacSha1("password", FromText("salt"), 0, 20));
}

// ---- Base64 --------------------------------------------------------------------------------

TEST(Base64Test, MatchesRfc4648BothWays) {
    // The rows go through every remainder of the length divided by three: one byte left over gives
    // two '=' signs, two give one, and none gives no padding.
    const struct {
        const char* plain;
        const char* encoded;
    } cases[] = {{"", ""},
                 {"f", "Zg=="},
                 {"fo", "Zm8="},
                 {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(Base64Encode(FromText(c.plain)), c.encoded);
        const auto decoded = Base64Decode(c.encoded);
        ASSERT_TRUE(decoded) << decoded.Error();
        EXPECT_EQ(decoded.Value(), FromText(c.plain));
    }
}

TEST(Base64Test, RoundTripsEveryByteValue) {
    Bytes all(256);
    for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    const std::string encoded = Base64Encode(all);
    // '+' and '/' are the two characters of the alphabet that are neither letters nor digits.
    // Finding both shows that the decoding below really covers them.
    EXPECT_NE(encoded.find('+'), std::string::npos);
    EXPECT_NE(encoded.find('/'), std::string::npos);
    const auto decoded = Base64Decode(encoded);
    ASSERT_TRUE(decoded) << decoded.Error();
    EXPECT_EQ(decoded.Value(), all);
}

TEST(Base64Test, SkipsWhitespace) {
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"trailing newline", "Zm9vYmFy\n"},
        {"trailing CR LF", "Zm9vYmFy\r\n"},
        {"wrapped lines", "Zm9v\nYmFy\n"},
        {"spaces and tabs around", " \tZm9vYmFy \t"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = Base64Decode(c.text);
        ASSERT_TRUE(decoded) << decoded.Error();
        EXPECT_EQ(decoded.Value(), FromText("foobar"));
    }
}

TEST(Base64Test, EveryLengthAndSplitDecodesToTheBytesTheCryptoLibraryEncoded) {
    // The seed is fixed, so a failure at some length comes back with the same bytes and the same
    // whitespace on the next run.
    std::mt19937 random(12345);
    for (std::size_t length = 0; length < 160; ++length) {
        SCOPED_TRACE(length);
        Bytes bytes(length);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        // EVP_EncodeBlock writes four characters for every three bytes or part of three, and then
        // a NUL, which the extra 1 makes room for. Four bytes need 4 * 2 + 1 = 9; the returned
        // count of 8 leaves the NUL out, so the resize removes it.
        std::string text(4 * ((length + 2) / 3) + 1, '\0');
        const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                            bytes.data(), static_cast<int>(length));
        text.resize(static_cast<std::size_t>(written));
        EXPECT_EQ(Base64Encode(bytes), text);
        // Whitespace anywhere, inside groups too, moves the decoder on and off its fast path.
        std::string spaced;
        for (char c : text) {
            // About one character in five gets a space, newline, tab or carriage return in front
            // of it, so the breaks fall at different places within the groups of four.
            if (random() % 5 == 0) spaced += " \n\t\r"[random() % 4];
            spaced += c;
        }
        for (const std::string& t : {text, spaced}) {
            const auto decoded = Base64Decode(t);
            ASSERT_TRUE(decoded) << decoded.Error();
            EXPECT_EQ(decoded.Value(), bytes);
        }
    }
}

TEST(Base64Test, RejectsMalformedTextAtTheRightOffset) {
    // Offsets count from zero in the text as given, whitespace included: in the last row the space
    // at 8 moves the 'v' to 12. In the second row 'h' stands for 33, whose low bits should be zero
    // before "==", and the offset reported is that of the group's last character.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"Zm9vYmFyZm9v!mFy", "not Base64: character 0x21 at offset 12"},
        {"Zm9vYmFyZh==", "not Base64: stray bits before the '=' padding at offset 11"},
        {"Zm9vYmFyZg==Zm9v", "not Base64: text after the '=' padding at offset 12"},
        {"Zm9vYmFy Zm=v", "not Base64: data after '=' at offset 12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto decoded = Base64Decode(c.text);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.Error(), c.error);
    }
}

TEST(Base64Test, RejectsMalformedText) {
    using namespace std::string_view_literals;
    // Each row breaks one rule. Before a single '=' the last character must leave its two low bits
    // zero: '8' is 60 and would pass, while '9' is 61 and must not. The NUL row needs the view
    // literal, or its text would stop after "Zm9v".
    const struct {
        const char* name;
        std::string_view text;
    } cases[] = {
        {"missing padding", "Zg"},
        {"one '=' too few", "Zg="},
        {"length not a multiple of four", "Zm9vY"},
        {"too much padding", "Z==="},
        {"padding first", "=Zm9"},
        {"data after '=' in a group", "Zm=v"},
        {"a group after the padding", "Zg==Zm9v"},
        {"stray bits before '=='", "Zh=="},
        {"stray bits before '='", "Zm9="},
        {"URL-safe alphabet", "ab-_"},
        {"punctuation", "Zm9v!mFy"},
        {"NUL byte", "Zm9v\0mFy"sv},
        {"non-ASCII byte", "Zm9v\xc3\xa4mF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = Base64Decode(c.text);
        EXPECT_FALSE(decoded);
        // rfind with position 0 can match only at the very start, so this tests that the message
        // begins with "not Base64".
        EXPECT_EQ(decoded.Error().rfind("not Base64", 0), 0u) << decoded.Error();
    }
}

// ---- Random --------------------------------------------------------------------------------

TEST(RandomBytesTest, GivesTheCountAskedAndDiffersBetweenDraws) {
    const auto first = RandomBytes(32);
    const auto second = RandomBytes(32);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first.Value().size(), 32u);
    // Two equal draws of 32 random bytes are too unlikely to expect, so a match would point to a
    // source that repeats itself. The comparison with zeros catches a buffer that was never
    // filled.
    EXPECT_NE(first.Value(), second.Value());
    EXPECT_NE(first.Value(), Bytes(32, 0));
}

}  // namespace
}  // namespace patrol::crypto
