/*
 * Checks text for well-formed UTF-8 and rewrites it for a log line. The three public functions
 * walk the text alike: SequenceAt decodes one sequence at the current offset, and its length moves
 * the walk on, with 0 meaning malformed. Printable and IsPrintable also put the code point through
 * Escaped, so they agree on what may stand unchanged.
 */
#include "platform/Utf8.h"

#include <algorithm>
#include <cstdint>

namespace patrol {
namespace {
// Length of the well-formed sequence at `i`, or 0; its code point in `decoded`.
std::size_t SequenceAt(std::string_view text, std::size_t i, std::uint32_t& decoded) {
    const auto byteAt = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    const std::uint8_t lead = byteAt(i);
    if (lead < 0x80) {
        decoded = lead;
        return 1;
    }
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
    // Must come before the loop, which reads the following bytes. Callers keep i below
    // text.size(), so the subtraction cannot wrap.
    if (text.size() - i < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const std::uint8_t next = byteAt(i + k);
        if ((next & 0xc0) != 0x80) return 0;
        codePoint = codePoint << 6 | (next & 0x3fu);
    }
    // The bit patterns alone let overlong forms through: C0 80 decodes to 0, below the two-byte
    // minimum of 0x80, and is refused here.
    if (codePoint < smallest || codePoint > 0x10ffff ||
        (codePoint >= 0xd800 && codePoint <= 0xdfff))
        return 0;
    decoded = codePoint;
    return length;
}

std::size_t SequenceAt(std::string_view text, std::size_t i) {
    std::uint32_t ignored = 0;
    return SequenceAt(text, i, ignored);
}

// Characters a log line must not hold as they are: controls end or garble the line, and the
// line separators and bidirectional controls make a viewer show something else than is there.
bool Escaped(std::uint32_t c) {
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029 ||
           (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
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
        std::uint32_t c = 0;
        std::size_t length = SequenceAt(text, i, c);
        const bool invalid = length == 0;
        // Step over a bad sequence one byte at a time, so a good character right after it is still
        // found.
        if (invalid) length = 1;
        const bool escaped = invalid || Escaped(c);
        const std::size_t outLength = escaped ? 4 * length : length;
        // Tested before appending, so a character or escape goes in whole or not at all. A leading
        // U+2028 has three bytes and needs 12 of output; with maxBytes 10 only the ellipsis is
        // written. The ellipsis comes on top of maxBytes, hence its size in the reserve.
        if (out.size() + outLength > maxBytes) {
            out += kEllipsis;
            return out;
        }
        if (escaped) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            for (std::size_t k = 0; k < length; ++k) {
                const auto byte = static_cast<unsigned char>(text[i + k]);
                out += "\\x";
                out += kHex[byte >> 4];
                out += kHex[byte & 0xf];
            }
        } else {
            out.append(text.substr(i, length));
        }
        i += length;
    }
    return out;
}

bool IsPrintable(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t c = 0;
        const std::size_t length = SequenceAt(text, i, c);
        if (length == 0 || Escaped(c)) return false;
        i += length;
    }
    return true;
}

}  // namespace patrol
