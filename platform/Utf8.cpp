/*
 * Checks text for well-formed UTF-8 and rewrites outside text for the log. Both public functions
 * walk the text by the length SequenceAt reports, and treat 0 as a bad byte at that offset: one
 * stops there, the other writes an escape and goes on.
 */
#include "platform/Utf8.h"

#include <algorithm>
#include <cstdint>

namespace patrol {
namespace {
// Length of the well-formed sequence at `i`, or 0.
std::size_t SequenceAt(std::string_view text, std::size_t i) {
    const auto byteAt = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    const std::uint8_t lead = byteAt(i);
    if (lead < 0x80) return 1;
    std::size_t length;
    std::uint32_t codePoint;
    std::uint32_t smallest;
    if ((lead & 0xe0) == 0xc0) {
        length = 2, codePoint = lead & 0x1fu, smallest = 0x80;
    } else if ((lead & 0xf0) == 0xe0) {
        length = 3, codePoint = lead & 0x0fu, smallest = 0x800;
    } else if ((lead & 0xf8) == 0xf0) {
        length = 4, codePoint = lead & 0x07u, smallest = 0x10000;
    } else {
        return 0;
    }
    // The subtraction cannot wrap, since callers pass an i inside the text, and it keeps the loop
    // below from reading past a sequence cut short at the end.
    if (text.size() - i < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const std::uint8_t next = byteAt(i + k);
        if ((next & 0xc0) != 0x80) return 0;
        // A continuation byte adds six bits: E2 80 A6 goes from 0x2 to 0x80 to 0x2026.
        codePoint = codePoint << 6 | (next & 0x3fu);
    }
    if (codePoint < smallest || codePoint > 0x10ffff ||
        (codePoint >= 0xd800 && codePoint <= 0xdfff))
        return 0;
    return length;
}
}  // namespace

std::optional<std::size_t> FirstInvalidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = SequenceAt(text, i);
        if (length == 0) return i;
        i += length;
    }
    return std::nullopt;
}

std::string Printable(std::string_view text, std::size_t maxBytes) {
    static constexpr std::string_view kEllipsis = "\xE2\x80\xA6";
    std::string out;
    out.reserve(std::min(text.size(), maxBytes) + kEllipsis.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = SequenceAt(text, i);
        const bool escaped = length == 0 || lead < 0x20 || lead == 0x7f;
        const std::size_t outLength = escaped ? 4 : length;
        // maxBytes does not count the ellipsis, so a cut result can be three bytes longer than it.
        if (out.size() + outLength > maxBytes) {
            out += kEllipsis;
            return out;
        }
        if (escaped) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += "\\x";
            out += kHex[lead >> 4];
            out += kHex[lead & 0xf];
            // A bad sequence has length 0; stepping over one byte keeps the loop moving and lets
            // the next byte start afresh.
            length = 1;
        } else {
            out.append(text.substr(i, length));
        }
        i += length;
    }
    return out;
}

}  // namespace patrol
