/*
 * Checks two text helpers. FirstInvalidUtf8 gives the byte offset of the first malformed sequence,
 * or no value for good text, and Printable escapes control characters and malformed bytes and
 * shortens text beyond a limit.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Utf8.h"

namespace patrol {
namespace {

TEST(Utf8Test, WellFormedSequencesOnly) {
    struct Row {
        const char* name;
        std::string text;
        // Offset of the start of the bad sequence, not of the byte that spoils it: 2 for a
        // character cut short after "ok", and 0 where the second byte is wrong.
        std::optional<std::size_t> firstBad;
    };
    const Row rows[] = {
        {"ascii", "plain", std::nullopt},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x9A\x93", std::nullopt},
        {"last code point", "\xF4\x8F\xBF\xBF", std::nullopt},
        {"just below the surrogates", "\xED\x9F\xBF", std::nullopt},
        {"just above the surrogates", "\xEE\x80\x80", std::nullopt},
        {"high surrogate", "a\xED\xA0\x80", 1},
        {"low surrogate", "ab\xED\xBF\xBF", 2},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0},
        {"overlong slash", "\xC0\xAF", 0},
        {"overlong three bytes", "\xE0\x80\xAF", 0},
        {"lone continuation", "x\x80", 1},
        {"cut short", "ok\xE2\x82", 2},
        {"bad continuation", "\xC3\x28", 0},
        {"five-byte lead", "\xF8\x88\x80\x80\x80", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FirstInvalidUtf8(row.text), row.firstBad);
    }
}

TEST(Utf8Test, PrintableEscapesAndCutsOnCharacterBoundaries) {
    EXPECT_EQ(Printable("line\nbreak\t\x7f"), "line\\x0Abreak\\x09\\x7F");
    EXPECT_EQ(Printable("\xED\xA0\x80"), "\\xED\\xA0\\x80");
    EXPECT_EQ(Printable("abcdef", 6), "abcdef") << "exactly at the limit: nothing cut";
    // The limit counts bytes of output before the cut mark, so the mark comes on top of the six.
    EXPECT_EQ(Printable("abcdefg", 6), "abcdef\xE2\x80\xA6");
    // A three-byte character that would cross the limit is left out whole.
    EXPECT_EQ(Printable("abcd\xE2\x82\xAC", 6), "abcd\xE2\x80\xA6");
    // So is an escape.
    EXPECT_EQ(Printable("abc\n", 6), "abc\xE2\x80\xA6");
    EXPECT_EQ(Printable(""), "");
}

}  // namespace
}  // namespace patrol
