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

// Text from outside made fit for one log line: each byte of invalid UTF-8, of a control
// character (C0, DEL, C1) and of a character that breaks a line or turns text around in a
// viewer (U+2028, U+2029, the bidirectional embeddings, overrides and isolates) is written as
// \xNN, and past `maxBytes` of output the rest is cut and marked with "…" (never inside a
// character or an escape).
std::string Printable(std::string_view text, std::size_t maxBytes = kLoggedValueBytes);
// Whether Printable would leave `text` as it is (ignoring the length).
bool IsPrintable(std::string_view text);

}  // namespace patrol
