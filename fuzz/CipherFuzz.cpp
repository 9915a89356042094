// Encrypted text files as the game reads them: decryption refuses damaged input with a reason
// and never crashes; the Base64 decoder agrees with the crypto library's on what both accept.
#include <openssl/evp.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/Crypto.h"
#include "platform/Utf8.h"
#include "services/StringCipher.h"

namespace {
constexpr std::string_view kPassPhrase = "fuzz-pass-phrase";

void Check(bool ok) {
    if (!ok) std::abort();
}

// Where our strict decoder accepts a text without whitespace, the library must decode it to
// the same bytes (the library accepts more, so only this direction holds).
void CompareBase64(std::string_view text) {
    const auto ours = patrol::crypto::Base64Decode(text);
    if (!ours || text.find_first_of(" \t\n\r\v\f") != std::string_view::npos) return;
    patrol::crypto::Bytes theirs(text.size() / 4 * 3 + 3);
    const int n =
        EVP_DecodeBlock(theirs.data(), reinterpret_cast<const unsigned char*>(text.data()),
                        static_cast<int>(text.size()));
    Check(n >= 0);
    std::size_t size = static_cast<std::size_t>(n);
    for (std::size_t i = text.size(); i > 0 && text[i - 1] == '='; --i) --size;
    theirs.resize(size);
    Check(theirs == ours.Value());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CompareBase64(text);
    const auto plain = patrol::StringCipher::TryDecrypt(text, kPassPhrase);
    if (plain) {
        Check(!patrol::FirstInvalidUtf8(plain.Value()));
        // What decrypts, encrypts back to a text that decrypts to the same.
        auto again = patrol::StringCipher::TryEncrypt(plain.Value(), kPassPhrase);
        Check(again && patrol::StringCipher::Decrypt(again.Value(), kPassPhrase) == plain.Value());
    } else {
        Check(!plain.Error().empty());
    }
    return 0;
}
