#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace patrol {

// Offset of the first byte that does not start a well-formed UTF-8 sequence (overlong forms,
// surrogates and code points past U+10FFFF are not well formed), or nullopt.
std::optional<std::size_t> FirstInvalidUtf8(std::string_view text);

constexpr std::size_t kLoggedValueBytes = 256;  // of one outside value in a log line
constexpr std::size_t kLogLineBytes = 4096;     // of one whole log line

// Text from outside made fit for one log line: each byte of invalid UTF-8 and each control
// character is written as \xNN, and past `maxBytes` of output the rest is cut and marked
// with "…" (never inside a character or an escape).
std::string Printable(std::string_view text, std::size_t maxBytes = kLoggedValueBytes);

}  // namespace patrol
