// The privacy text's decryption step by step: the whole Decrypt, then Base64, key derivation and
// the block cipher alone. The baseline is the crypto library's AES-256-CBC over the same
// megabyte (hardware-assisted where the processor offers it), which bounds what a cipher of
// this shape can cost.

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Crypto.h"
#include "services/StringCipher.h"

namespace {

using patrol::StringCipher;
using patrol::crypto::Bytes;
using patrol::crypto::Rijndael256;

constexpr std::string_view kPassPhrase = "Patrol-Haul-2024";
constexpr std::size_t kPrivacyTextSize = 64 * 1024;  // bytes
constexpr std::size_t kCipherRunSize = 1024 * 1024;  // bytes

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

const std::string& PrivacyFile() {
    static const std::string file = *StringCipher::Encrypt(PrivacyText(), kPassPhrase);
    return file;
}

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
    const Rijndael256 cipher(std::span<const std::uint8_t, 32>(key.data(), 32));
    const std::span<const std::uint8_t, 32> vector(iv.data(), 32);
    const Bytes in = Pattern(kCipherRunSize);
    Bytes out(kCipherRunSize);
    const bool encrypt = state.range(0) == 1;
    state.SetLabel(encrypt ? "encrypt" : "decrypt");
    for (auto _ : state) {
        if (encrypt)
            cipher.CbcEncrypt(vector, in, out);
        else
            cipher.CbcDecrypt(vector, in, out);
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
    Bytes out(kCipherRunSize + 16);
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        EVP_CIPHER_CTX_free);
    for (auto _ : state) {
        int length = 0;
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

}  // namespace
