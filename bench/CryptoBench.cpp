// The privacy text's decryption step by step: the whole Decrypt, then Base64, key derivation and
// the block cipher alone. The baseline is the crypto library's AES-256-CBC over the same
// megabyte (hardware-assisted where the processor offers it), which bounds what a cipher of
// this shape can cost.

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#ifdef PATROL_HAVE_MCRYPT
#include <mcrypt.h>
#endif

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "platform/Crypto.h"
#include "platform/Utf8.h"
#include "services/StringCipher.h"

namespace {

using patrol::StringCipher;
using patrol::crypto::Bytes;
using patrol::crypto::Rijndael256;

constexpr std::string_view kPassPhrase = "Patrol-Haul-2024";
constexpr std::size_t kPrivacyTextSize = std::size_t{64} * 1024;  // bytes
// Has to stay a whole number of blocks for both ciphers, as the library runs with padding off:
// 1048576 bytes make 32768 blocks of 32 bytes or 65536 of 16.
constexpr std::size_t kCipherRunSize = std::size_t{1024} * 1024;  // bytes

// Repeats the sentence past the target size, cuts it there, then pops bytes until the last one is
// ASCII. A cut after two of the three bytes of a character would pop the continuation byte and
// then the lead byte; a complete multi-byte character at the end goes too. The present line has 84
// bytes, so 65536 bytes end 16 bytes into it, at "We store no loca", and nothing is popped; the
// loop matters once the sentence or the size changes.
std::string PrivacyText() {
    std::string text;
    while (text.size() < kPrivacyTextSize)
        text += "We store no location data. Wir speichern keine Standortdaten. 位置情報なし。\n";
    text.resize(kPrivacyTextSize);
    while ((static_cast<unsigned char>(text.back()) & 0xc0) == 0x80 ||
           static_cast<unsigned char>(text.back()) >= 0xc0)
        text.pop_back();  // do not end inside a multi-byte character
    return text;
}

// Encrypted once, on the first call, and shared by the benchmarks that read it. They fetch it
// before their loops so that the encryption is not timed.
const std::string& PrivacyFile() {
    static const std::string file = *StringCipher::Encrypt(PrivacyText(), kPassPhrase);
    return file;
}

// Reproducible filler for keys, vectors and data: the products wrap modulo 256, giving 7, 138, 13
// and so on, and repeat after 256 bytes.
Bytes Pattern(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 131 + 7);
    return bytes;
}

void BM_DecryptPrivacyText(benchmark::State& state) {
    const std::string& file = PrivacyFile();
    for (auto _ : state) {
        auto text = StringCipher::Decrypt(file, kPassPhrase);
        if (!text) state.SkipWithError("decryption failed");
        benchmark::DoNotOptimize(text);
    }
    // Counts plaintext bytes, whereas the Base64 benchmark below counts encoded characters, so the
    // two rates are not directly comparable; compare times instead.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kPrivacyTextSize));
}
BENCHMARK(BM_DecryptPrivacyText);

void BM_Base64DecodePrivacyText(benchmark::State& state) {
    const std::string& file = PrivacyFile();
    for (auto _ : state) {
        auto bytes = patrol::crypto::Base64Decode(file);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
}
BENCHMARK(BM_Base64DecodePrivacyText);

void BM_DerivePrivacyKey(benchmark::State& state) {
    // No byte rate is reported, since the work depends on the iteration count and key size and not
    // on the length of the text.
    const Bytes salt = Pattern(StringCipher::kSaltSize);
    for (auto _ : state) {
        auto key = patrol::crypto::Pbkdf2HmacSha1(kPassPhrase, salt, StringCipher::kIterations,
                                                  StringCipher::kKeySize);
        benchmark::DoNotOptimize(key);
    }
}
BENCHMARK(BM_DerivePrivacyKey);

// Decryption, the direction the game runs; range(0) = 1 measures encryption instead.
void BM_Rijndael256Cbc(benchmark::State& state) {
    const Bytes key = Pattern(Rijndael256::kKeySize);
    const Bytes iv = Pattern(Rijndael256::kBlockSize);
    // Built outside the loop, so its construction is not part of the measured time.
    const Rijndael256 cipher(std::span<const std::uint8_t, 32>(key.data(), 32));
    const std::span<const std::uint8_t, 32> vector(iv.data(), 32);
    // The same filler serves as plaintext and as ciphertext: the raw CBC pass is timed without
    // looking at what comes out.
    const Bytes in = Pattern(kCipherRunSize);
    Bytes out(kCipherRunSize);
    const bool encrypt = state.range(0) == 1;
    state.SetLabel(encrypt ? "encrypt" : "decrypt");
    for (auto _ : state) {
        if (encrypt)
            cipher.CbcEncrypt(vector, in, out);
        else
            cipher.CbcDecrypt(vector, in, out);
        // Nothing reads the output, so these two calls make the compiler treat the buffer as used
        // and its writes as needed.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kCipherRunSize));
}
BENCHMARK(BM_Rijndael256Cbc)->Arg(0)->Arg(1);

void BM_BaselineAes256CbcLibrary(benchmark::State& state) {
    const Bytes key = Pattern(32);
    const Bytes iv = Pattern(16);
    const Bytes in = Pattern(kCipherRunSize);
    // One spare AES block, because EVP_DecryptUpdate may in general write up to a block more than
    // its input.
    Bytes out(kCipherRunSize + 16);
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        EVP_CIPHER_CTX_free);
    for (auto _ : state) {
        int length = 0;
        // Each iteration initialises again so that it starts from the same vector, which puts the
        // key set-up inside the timing. With padding on, the update would hold back the last block
        // for a final call that is not made here.
        if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data()) != 1 ||
            EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1 ||
            EVP_DecryptUpdate(ctx.get(), out.data(), &length, in.data(),
                              static_cast<int>(in.size())) != 1) {
            state.SkipWithError("AES decryption failed");
            break;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kCipherRunSize));
}
BENCHMARK(BM_BaselineAes256CbcLibrary);

// ---- The whole decryption of a large text, against the reference -------------------------
//
// The reference does the same work with other libraries: the crypto library's Base64 decoder
// and key derivation, libmcrypt's Rijndael-256 CBC, the same padding and UTF-8 checks. Both
// start from the same Base64 text and end with the plaintext in a string; the first run
// checks they agree.

constexpr std::size_t kLargeTextSize = std::size_t{16} * 1024 * 1024;  // bytes

const std::string& LargeFile() {
    static const std::string file = [] {
        // Doubling reaches the size in few appends: 64 KiB doubled eight times is exactly 16 MiB.
        // If the base text were a few bytes shorter, a ninth doubling would overshoot and the
        // resize would cut it back, hence the second trim.
        std::string text = PrivacyText();
        while (text.size() < kLargeTextSize) text += text;
        text.resize(kLargeTextSize);
        while ((static_cast<unsigned char>(text.back()) & 0xc0) == 0x80 ||
               static_cast<unsigned char>(text.back()) >= 0xc0)
            text.pop_back();
        return *StringCipher::Encrypt(text, kPassPhrase);
    }();
    return file;
}

void BM_DecryptLargeText(benchmark::State& state) {
    const std::string& file = LargeFile();
    for (auto _ : state) {
        auto text = StringCipher::TryDecrypt(file, kPassPhrase);
        if (!text) state.SkipWithError("decryption failed");
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
}
BENCHMARK(BM_DecryptLargeText)->Unit(benchmark::kMillisecond);

void BM_Base64DecodeLargeText(benchmark::State& state) {
    const std::string& file = LargeFile();
    for (auto _ : state) {
        auto bytes = patrol::crypto::Base64Decode(file);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
}
BENCHMARK(BM_Base64DecodeLargeText)->Unit(benchmark::kMillisecond);

// The crypto library's decoder on the same text (one line, no whitespace, as the tool makes).
std::optional<Bytes> LibraryBase64Decode(const std::string& text) {
    Bytes bytes(text.size() / 4 * 3);
    const int n = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    std::size_t size = static_cast<std::size_t>(n);
    // EVP_DecodeBlock returns three bytes for each four characters and counts padding as zero
    // bytes, so one byte is taken off per trailing '='. For example, "QUI=" returns 3 and leaves
    // the 2 bytes of "AB".
    for (std::size_t i = text.size(); i > 0 && text[i - 1] == '='; --i) --size;
    bytes.resize(size);
    return bytes;
}

void BM_BaselineBase64DecodeLibrary(benchmark::State& state) {
    const std::string& file = LargeFile();
    for (auto _ : state) {
        auto bytes = LibraryBase64Decode(file);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
}
BENCHMARK(BM_BaselineBase64DecodeLibrary)->Unit(benchmark::kMillisecond);

#ifdef PATROL_HAVE_MCRYPT
// Expects 32 bytes of salt, 32 bytes of initialisation vector, then at least one 32-byte cipher
// block, so 96 decoded bytes is the smallest input accepted. Rejected input and failed steps give
// nullopt.
std::optional<std::string> ReferenceDecrypt(const std::string& file) {
    auto bytes = LibraryBase64Decode(file);
    if (!bytes || bytes->size() <= 64 || (bytes->size() - 64) % 32 != 0) return std::nullopt;
    unsigned char key[32];
    if (PKCS5_PBKDF2_HMAC_SHA1(kPassPhrase.data(), static_cast<int>(kPassPhrase.size()),
                               bytes->data(), 32, StringCipher::kIterations, 32, key) != 1)
        return std::nullopt;
    MCRYPT td = mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr,
                                   const_cast<char*>("cbc"), nullptr);
    if (td == MCRYPT_FAILED) return std::nullopt;
    unsigned char iv[32];
    std::memcpy(iv, bytes->data() + 32, 32);
    std::optional<std::string> out;
    // Decrypts in place, so from here on the buffer past byte 64 holds plaintext and its last byte
    // is the padding length.
    if (mcrypt_generic_init(td, key, 32, iv) >= 0 &&
        mdecrypt_generic(td, bytes->data() + 64, static_cast<int>(bytes->size() - 64)) == 0) {
        // A value from 1 to 32 is cut off the end: 128 decoded bytes ending in 5 leave 128 - 64 -
        // 5 = 59 bytes of text.
        const std::size_t pad = bytes->back();
        if (pad >= 1 && pad <= 32) {
            std::string text(reinterpret_cast<const char*>(bytes->data()) + 64,
                             bytes->size() - 64 - pad);
            if (!patrol::FirstInvalidUtf8(text)) out = std::move(text);
        }
        mcrypt_generic_deinit(td);
    }
    mcrypt_module_close(td);
    return out;
}

void BM_BaselineDecryptLargeTextReference(benchmark::State& state) {
    const std::string& file = LargeFile();
    // Both results are computed before the loop and so are not timed; an empty result on either
    // side counts as disagreement and must be tested before the texts are compared.
    const auto ours = StringCipher::Decrypt(file, kPassPhrase);
    const auto theirs = ReferenceDecrypt(file);
    if (!ours || !theirs || *ours != *theirs) {
        state.SkipWithError("the reference and the game disagree");
        return;
    }
    for (auto _ : state) {
        auto text = ReferenceDecrypt(file);
        benchmark::DoNotOptimize(text);
    }
    // Uses the encoded size, as BM_DecryptLargeText does, so their rates can be compared.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
}
BENCHMARK(BM_BaselineDecryptLargeTextReference)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
