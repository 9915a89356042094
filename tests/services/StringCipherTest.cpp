/*
 * Pins down the encrypted text format and the errors for input that does not fit it. A file is
 * Base64 of a 32-byte salt, a 32-byte vector and ciphertext in 32-byte blocks, and the plain text
 * has to be UTF-8. One file made elsewhere serves as the fixed point: it is read, written again
 * with the same salt and vector, and damaged byte by byte to reach each error. The Try functions
 * give a reason on failure, whereas Encrypt and Decrypt give an empty optional.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/StringCipher.h"

namespace patrol {
namespace {

using crypto::Bytes;

constexpr std::string_view kPassPhrase = "Patrol-Haul-2024";
constexpr std::string_view kPlainText = "Datenschutz – Ünïcødé ✓ 日本";

// The cast keeps the low eight bits. Sequence(11, 5) begins 5, 16, 27 and ends with 346, which is
// stored as 90.
constexpr std::array<std::uint8_t, 32> Sequence(int step, int start) {
    std::array<std::uint8_t, 32> bytes{};
    for (int i = 0; i < 32; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(step * i + start);
    return bytes;
}
constexpr auto kSalt = Sequence(7, 1);
constexpr auto kVector = Sequence(11, 5);

// kPlainText under kPassPhrase with kSalt and kVector, made by a separate implementation of the
// format (its own Rijndael, the language library's PBKDF2 and Base64).
constexpr std::string_view kIndependentFile =
    "AQgPFh0kKzI5QEdOVVxjanF4f4aNlJuiqbC3vsXM09oFEBsmMTxHUl1oc36JlJ+qtcDL1uHs9wINGCMuOURPWtws0g78"
    "wWEzPwmgIQfU/qJnkS/BOa/Tl1ojUxt/ljQy/Z4JjyHTZN2XieMeAkGoCc4urDWYN85O7z+d9SjOXdQ=";

// After a failed decode the test goes on with no bytes, so callers that index into the result
// depend on valid input.
Bytes Decode(std::string_view text) {
    auto bytes = crypto::Base64Decode(text);
    EXPECT_TRUE(bytes) << bytes.Error();
    return bytes ? std::move(bytes).Value() : Bytes{};
}

// The independent file's bytes with one change, encoded again.
std::string Damaged(void (*change)(Bytes&)) {
    // Works on the decoded bytes and encodes them again, so the Base64 stays valid and the error
    // comes from the bytes themselves.
    Bytes bytes = Decode(kIndependentFile);
    change(bytes);
    return crypto::Base64Encode(bytes);
}

TEST(StringCipherTest, ReadsAndWritesTheFileFormatOfAnIndependentImplementation) {
    const auto plain = StringCipher::TryDecrypt(kIndependentFile, kPassPhrase);
    ASSERT_TRUE(plain) << plain.Error();
    EXPECT_EQ(plain.Value(), kPlainText);

    // Comparing whole files is possible only because salt and vector are passed in; Encrypt draws
    // new ones each time.
    const auto file = StringCipher::TryEncrypt(kPlainText, kPassPhrase, kSalt, kVector);
    ASSERT_TRUE(file) << file.Error();
    EXPECT_EQ(file.Value(), kIndependentFile);
}

TEST(StringCipherTest, RoundTripsUtf8Texts) {
    std::string privacyPolicy;
    // Stops at the first length of 64 KiB or more, so the text ends on a whole line and no
    // character is cut.
    while (privacyPolicy.size() < std::size_t{64} * 1024)
        privacyPolicy += "Wir speichern keine Standortdaten. 私たちは位置情報を保存しません。🚓\n";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"one byte", "a"},
        {"one byte short of a block", std::string(31, 'x')},
        {"exactly one block", std::string(32, 'x')},
        {"non-ASCII", std::string(kPlainText)},
        {"four-byte sequences", "🚓🚨"},
        {"64 KiB policy", privacyPolicy},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = StringCipher::Encrypt(c.text, kPassPhrase);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->find_first_of("\r\n"), std::string::npos);
        // Padding is added even when the text fills its last block. Texts of 0 and 31 bytes give
        // 96 bytes in all, and one of 32 bytes gives 128.
        EXPECT_EQ(Decode(*file).size(), 64 + (c.text.size() / 32 + 1) * 32);
        EXPECT_EQ(StringCipher::Decrypt(*file, kPassPhrase), c.text);
    }
}

TEST(StringCipherTest, DrawsAFreshSaltAndVectorForEveryText) {
    const auto first = StringCipher::Encrypt(kPlainText, kPassPhrase);
    const auto second = StringCipher::Encrypt(kPlainText, kPassPhrase);
    ASSERT_TRUE(first && second);
    const Bytes a = Decode(*first);
    const Bytes b = Decode(*second);
    // Bytes 0 to 31 are the salt and 32 to 63 the vector. They are compared apart, since a fresh
    // salt alone would already make the two files differ.
    EXPECT_NE(Bytes(a.begin(), a.begin() + 32), Bytes(b.begin(), b.begin() + 32));
    EXPECT_NE(Bytes(a.begin() + 32, a.begin() + 64), Bytes(b.begin() + 32, b.begin() + 64));
}

TEST(StringCipherTest, AcceptsLineWrappedBase64WithTrailingNewline) {
    std::string wrapped;
    // The 172 characters become lines of 76, 76 and 20, each ending in CR LF, so the breaks fall
    // inside the data as well as after it.
    for (std::size_t i = 0; i < kIndependentFile.size(); i += 76)
        wrapped += std::string(kIndependentFile.substr(i, 76)) + "\r\n";
    EXPECT_EQ(StringCipher::Decrypt(wrapped, kPassPhrase), kPlainText);
}

TEST(StringCipherTest, FailsCleanlyOnWrongPassPhraseOrDamage) {
    // The rows follow the stages of reading: Base64, length, whole blocks, padding, UTF-8. The
    // file decodes to 128 bytes, so 63 lack one byte of the vector, 64 leave no ciphertext and 127
    // leave a broken block. A wrong phrase or salt yields another key, which shows as bad padding.
    // The cut at 101 characters leaves one over after 25 groups of four.
    const struct {
        const char* name;
        std::string cipherText;
        std::string_view passPhrase;
        const char* reason;  // start of the error
    } cases[] = {
        {"wrong pass phrase", std::string(kIndependentFile), "Patrol-Haul-2025", "bad padding"},
        {"empty pass phrase", std::string(kIndependentFile), "", "bad padding"},
        {"not Base64", "Datenschutz ist uns wichtig.", kPassPhrase, "not Base64"},
        {"Base64 cut inside a group", std::string(kIndependentFile.substr(0, 101)), kPassPhrase,
         "not Base64"},
        {"empty file", "", kPassPhrase, "too short"},
        {"shorter than salt and vector", Damaged([](Bytes& b) { b.resize(63); }), kPassPhrase,
         "too short"},
        {"salt and vector only", Damaged([](Bytes& b) { b.resize(64); }), kPassPhrase,
         "no ciphertext"},
        {"ciphertext not whole blocks", Damaged([](Bytes& b) { b.pop_back(); }), kPassPhrase,
         "not whole blocks"},
        {"flipped salt byte", Damaged([](Bytes& b) { b[3] ^= 0x10; }), kPassPhrase, "bad padding"},
        // CBC carries this flip into the last padding byte of the plaintext.
        {"flipped byte before the padding", Damaged([](Bytes& b) { b[64 + 31] ^= 0x01; }),
         kPassPhrase, "bad padding"},
        {"flipped byte of the last block", Damaged([](Bytes& b) { b[b.size() - 9] ^= 0x40; }),
         kPassPhrase, "bad padding"},
        // Turns the leading 'D' into a lead byte with no continuation byte after it.
        {"flipped vector byte", Damaged([](Bytes& b) { b[32] ^= 0x80; }), kPassPhrase, "not UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = StringCipher::TryDecrypt(c.cipherText, c.passPhrase);
        ASSERT_FALSE(result);
        // A match at position 0 means the error starts with the reason; details may follow it.
        EXPECT_EQ(result.Error().rfind(c.reason, 0), 0u) << result.Error();
        EXPECT_EQ(result.Error().find(kPassPhrase), std::string::npos) << result.Error();
        EXPECT_EQ(StringCipher::Decrypt(c.cipherText, c.passPhrase), std::nullopt);
    }
}

TEST(StringCipherTest, RefusesToEncryptTextThatIsNotUtf8) {
    // The overlong row spells "/" in two bytes where UTF-8 demands the shortest form. The cut
    // row's view holds "ok " and two of the check mark's three bytes.
    const struct {
        const char* name;
        std::string_view text;
    } cases[] = {
        {"lone continuation byte", "ab\x80"},
        {"overlong slash", "\xc0\xaf"},
        {"surrogate half", "\xed\xa0\x80"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80"},
        // The view ends before the check mark's last byte, which still sits in memory after
        // it: a reader that looks past the end would accept the text.
        {"sequence cut short", std::string_view("ok \xe2\x9c\x93", 5)},
        {"byte never used", "\xff"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = StringCipher::TryEncrypt(c.text, kPassPhrase, kSalt, kVector);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.Error().rfind("not UTF-8", 0), 0u) << result.Error();
    }
}

}  // namespace
}  // namespace patrol
