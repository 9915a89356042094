// Push message files as they arrive in the inbox: the parser must refuse or accept any bytes
// without crashing, and what it accepts must be safe to log and to test for a web link.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/PushService.h"
#include "platform/Utf8.h"
#include "services/ServicesInitial.h"

namespace {
void Check(bool ok) {
    if (!ok) std::abort();
}

void CheckLoggable(std::string_view value) {
    const std::string shown = patrol::Printable(value);
    Check(shown.size() <= patrol::kLoggedValueBytes + 3);  // the limit and an ellipsis
    Check(!patrol::FirstInvalidUtf8(shown));
    for (char c : shown) Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = patrol::PushService::Parse(text);
    Check(parsed.message.has_value() != !parsed.error.empty());
    CheckLoggable(parsed.error);
    if (!parsed.message) return 0;
    CheckLoggable(parsed.message->from);
    for (const auto& [key, value] : parsed.message->data) {
        CheckLoggable(key);
        CheckLoggable(value);
        if (patrol::ServicesInitial::IsWebLink(value)) {
            // A link handed to the desktop's opener: a scheme, a host, nothing that splits it.
            for (char c : value) Check(static_cast<unsigned char>(c) > ' ' && c != 0x7f);
        }
    }
    return 0;
}
