/*
 * Provides Base64 text coding, key derivation, random bytes, PKCS #7 padding and the Rijndael
 * cipher with 256-bit blocks in CBC mode. The cipher's lookup tables are computed at compile time
 * from byte-field arithmetic and shared read-only by all cipher objects. A Rijndael256 object
 * expands its key once, into one schedule for encrypting and one for decrypting, and wipes both
 * when destroyed. The free functions at the end join the steps: pad then encrypt, or decrypt then
 * check and strip the padding. Bad input data comes back as a failed Result, while wrong buffer or
 * block sizes are caught by assertions.
 */
#include "platform/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cassert>
#include <climits>
#include <cstdio>
#include <cstring>

namespace patrol::crypto {
namespace {

// ---- Base64 -------------------------------------------------------------------------------

constexpr char kBase64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The special codes are negative and data codes run from 0 to 63, so the decoder can OR four codes
// together and find any special one by the sign of the result.
constexpr std::int8_t kBase64Invalid = -1;
constexpr std::int8_t kBase64Space = -2;
constexpr std::int8_t kBase64Pad = -3;

constexpr std::array<std::int8_t, 256> MakeBase64DecodeTable() {
    std::array<std::int8_t, 256> table{};
    // Must come first: the later steps overwrite the entries of characters that mean something.
    // The casts to an unsigned byte keep the index from going negative where char is signed.
    for (auto& entry : table) entry = kBase64Invalid;
    for (int i = 0; i < 64; ++i)
        table[static_cast<std::uint8_t>(kBase64Alphabet[i])] = static_cast<std::int8_t>(i);
    for (char c : {' ', '\t', '\n', '\r', '\v', '\f'})
        table[static_cast<std::uint8_t>(c)] = kBase64Space;
    table['='] = kBase64Pad;
    return table;
}

constexpr std::array<std::int8_t, 256> kBase64Decode = MakeBase64DecodeTable();

std::string At(const char* what, std::size_t offset) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "not Base64: %s at offset %zu", what, offset);
    return buffer;
}

// ---- Rijndael tables ----------------------------------------------------------------------
//
// Words hold one state column with row 0 in the low byte, so a block loads as eight
// little-endian words. Te0[x] is the column that MixColumns makes of S[x] in row 0; Te1..Te3
// are its byte rotations for rows 1..3. Td0..Td3 do the same for InvMixColumns of InvS[x].

constexpr std::uint8_t XTime(std::uint8_t a) {
    // Doubling in the AES byte field. A bit pushed out at the top is folded back with 0x1b: 0x80
    // gives 0x1b, while 0x40 simply gives 0x80.
    return static_cast<std::uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1b : 0x00));
}

constexpr std::uint8_t Mul(std::uint8_t a, std::uint8_t b) {
    // Adds, by XOR, the doublings of a selected by the bits of b. For b = 3 that is a ^ XTime(a),
    // so Mul(0x80, 3) is 0x80 ^ 0x1b = 0x9b.
    std::uint8_t product = 0;
    while (b != 0) {
        if (b & 1) product ^= a;
        a = XTime(a);
        b = static_cast<std::uint8_t>(b >> 1);
    }
    return product;
}

constexpr std::uint8_t Rotl8(std::uint8_t v, int n) {
    return static_cast<std::uint8_t>((v << n) | (v >> (8 - n)));
}

constexpr std::uint32_t Rotl32(std::uint32_t v, int n) {
    // n must lie between 1 and 31; with 0 the right shift would be by 32, which is undefined.
    // MakeTables therefore handles row 0 without calling this.
    return (v << n) | (v >> (32 - n));
}

constexpr std::uint32_t Column(std::uint8_t r0, std::uint8_t r1, std::uint8_t r2, std::uint8_t r3) {
    return static_cast<std::uint32_t>(r0) | static_cast<std::uint32_t>(r1) << 8 |
           static_cast<std::uint32_t>(r2) << 16 | static_cast<std::uint32_t>(r3) << 24;
}

// te and td serve the full rounds, which mix columns. The plain boxes serve the last round, which
// does not, and sbox also serves the key schedule.
struct Tables {
    std::array<std::uint8_t, 256> sbox{};
    std::array<std::uint8_t, 256> invSbox{};
    std::array<std::array<std::uint32_t, 256>, 4> te{};
    std::array<std::array<std::uint32_t, 256>, 4> td{};
};

// Built from the field arithmetic rather than typed in, so a mistyped entry cannot hide.
constexpr Tables MakeTables() {
    Tables t;
    // 3 generates the multiplicative group, so inverses come from its powers and logarithms.
    std::array<std::uint8_t, 255> power{};
    // Entry 0 is never filled, as no power of 3 is zero; the inverse step below treats 0
    // separately.
    std::array<std::uint8_t, 256> logarithm{};
    std::uint8_t x = 1;
    for (std::size_t i = 0; i < 255; ++i) {
        power[i] = x;
        logarithm[x] = static_cast<std::uint8_t>(i);
        // x ^ 2x is 3x in this field, so the powers run 1, 3, 5, 15 and so on, meeting each
        // non-zero byte once in 255 steps.
        x = static_cast<std::uint8_t>(x ^ XTime(x));
    }
    for (std::size_t i = 0; i < 256; ++i) {
        // The inverse of 3^k is 3^(255-k). The modulo is for i = 1, whose logarithm is 0: index
        // 255 would be past the end, and wraps to power[0] = 1.
        const std::uint8_t inverse = i == 0 ? 0 : power[(255u - logarithm[i]) % 255u];
        // The affine step of the S-box. Input 0 gives 0x63; input 1 gives 0x1f ^ 0x63 = 0x7c.
        const auto s = static_cast<std::uint8_t>(inverse ^ Rotl8(inverse, 1) ^ Rotl8(inverse, 2) ^
                                                 Rotl8(inverse, 3) ^ Rotl8(inverse, 4) ^ 0x63);
        t.sbox[i] = s;
        t.invSbox[s] = static_cast<std::uint8_t>(i);
    }
    // Needs its own loop: invSbox is filled in the order of the S-box outputs and is complete only
    // after the first loop ends.
    for (std::size_t i = 0; i < 256; ++i) {
        const std::uint8_t s = t.sbox[i];
        const std::uint8_t v = t.invSbox[i];
        const std::uint32_t te0 = Column(Mul(s, 2), s, s, Mul(s, 3));
        const std::uint32_t td0 = Column(Mul(v, 14), Mul(v, 9), Mul(v, 13), Mul(v, 11));
        for (int r = 0; r < 4; ++r) {
            // For i = 0, s is 0x63 and te0 is 0xa56363c6; row 1 holds it rotated by one byte,
            // 0x6363c6a5.
            t.te[static_cast<std::size_t>(r)][i] = r == 0 ? te0 : Rotl32(te0, 8 * r);
            t.td[static_cast<std::size_t>(r)][i] = r == 0 ? td0 : Rotl32(td0, 8 * r);
        }
    }
    return t;
}

// A compile-time constant, so there is no start-up cost and no dependence on initialisation order.
alignas(64) constexpr Tables kTables = MakeTables();

inline std::uint32_t Load32(const std::uint8_t* p) {
    // Assembled byte by byte, so the result depends on neither the host's byte order nor the
    // alignment of p.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

inline void Store32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}

inline std::uint8_t Byte(std::uint32_t v, int n) {
    return static_cast<std::uint8_t>(v >> (8 * n));
}

std::uint32_t SubWord(std::uint32_t w) {
    const auto& s = kTables.sbox;
    return Column(s[Byte(w, 0)], s[Byte(w, 1)], s[Byte(w, 2)], s[Byte(w, 3)]);
}

std::uint32_t InvMixColumn(std::uint32_t w) {
    // Td includes InvS, so undo it by passing the bytes through S first.
    const auto& s = kTables.sbox;
    const auto& td = kTables.td;
    return td[0][s[Byte(w, 0)]] ^ td[1][s[Byte(w, 1)]] ^ td[2][s[Byte(w, 2)]] ^
           td[3][s[Byte(w, 3)]];
}

// With a 256-bit block, ShiftRows moves rows 1, 2, 3 left by 1, 3 and 4 columns (not 1, 2, 3
// as with 128 bits): output column c takes row r from column c + offset[r] (mod 8).
// Written out per column so the compiler keeps the state in registers.
#define PATROL_ENC_COLUMN(t, s, rk, c)                                        \
    ((t)[c] = te[0][Byte((s)[(c)], 0)] ^ te[1][Byte((s)[((c) + 1) & 7], 1)] ^ \
              te[2][Byte((s)[((c) + 3) & 7], 2)] ^ te[3][Byte((s)[((c) + 4) & 7], 3)] ^ (rk)[c])
// Decryption shifts the rows the other way: offsets 7, 5 and 4 are -1, -3 and -4 modulo 8.
#define PATROL_DEC_COLUMN(t, s, rk, c)                                        \
    ((t)[c] = td[0][Byte((s)[(c)], 0)] ^ td[1][Byte((s)[((c) + 7) & 7], 1)] ^ \
              td[2][Byte((s)[((c) + 5) & 7], 2)] ^ td[3][Byte((s)[((c) + 4) & 7], 3)] ^ (rk)[c])
// t and s must be different arrays, since each new column reads four old ones. The column macros
// also expect a local named te or td where they are expanded.
#define PATROL_ROUND(COLUMN, t, s, rk) \
    COLUMN(t, s, rk, 0);               \
    COLUMN(t, s, rk, 1);               \
    COLUMN(t, s, rk, 2);               \
    COLUMN(t, s, rk, 3);               \
    COLUMN(t, s, rk, 4);               \
    COLUMN(t, s, rk, 5);               \
    COLUMN(t, s, rk, 6);               \
    COLUMN(t, s, rk, 7)

}  // namespace

// ---- Base64 -------------------------------------------------------------------------------

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
    std::string text;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Written as i + 3 <= size because size - 3 would wrap around for inputs shorter than three
    // bytes.
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = static_cast<std::uint32_t>(bytes[i]) << 16 |
                                static_cast<std::uint32_t>(bytes[i + 1]) << 8 | bytes[i + 2];
        text.push_back(kBase64Alphabet[(v >> 18) & 63]);
        text.push_back(kBase64Alphabet[(v >> 12) & 63]);
        text.push_back(kBase64Alphabet[(v >> 6) & 63]);
        text.push_back(kBase64Alphabet[v & 63]);
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The unused low bits stay zero, as Base64DecodeInto demands. The single byte 0xff splits
        // into 63 and 48 and becomes "/w==".
        std::uint32_t v = static_cast<std::uint32_t>(bytes[i]) << 16;
        if (rest == 2) v |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
        text.push_back(kBase64Alphabet[(v >> 18) & 63]);
        text.push_back(kBase64Alphabet[(v >> 12) & 63]);
        text.push_back(rest == 2 ? kBase64Alphabet[(v >> 6) & 63] : '=');
        text.push_back('=');
    }
    return text;
}

// Spaces may stand anywhere, even inside a group, but padding must be present and exact. Returns
// the number of bytes written; after a failure, out may already hold the groups decoded before the
// error. Empty text gives 0.
Result<std::size_t> Base64DecodeInto(std::string_view text, std::span<std::uint8_t> out) {
    // A precondition of every write through put below, none of which looks at the end of out.
    assert(out.size() >= Base64DecodedCapacity(text.size()) &&
           "Base64DecodeInto: size the buffer with Base64DecodedCapacity(text.size())");
    const auto* in = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t size = text.size();
    std::uint8_t* put = out.data();
    std::uint32_t group = 0;  // sextets of the current group of four
    int filled = 0;           // characters in the current group
    int padding = 0;          // '=' in the current group
    bool closed = false;      // a padded group ended the data
    std::size_t i = 0;
    while (i < size) {
        // Whole groups of four data characters, the bulk of any file, without the state machine.
        while (filled == 0 && i + 4 <= size) {
            const std::int8_t a = kBase64Decode[in[i]], b = kBase64Decode[in[i + 1]],
                              c = kBase64Decode[in[i + 2]], d = kBase64Decode[in[i + 3]];
            if ((a | b | c | d) < 0) break;  // space, padding or a bad character: see below
            // After a padded group, the code below must see the next character, to report it with
            // its offset.
            if (closed) break;
            const auto v = static_cast<std::uint32_t>(a) << 18 |
                           static_cast<std::uint32_t>(b) << 12 |
                           static_cast<std::uint32_t>(c) << 6 | static_cast<std::uint32_t>(d);
            put[0] = static_cast<std::uint8_t>(v >> 16);
            put[1] = static_cast<std::uint8_t>(v >> 8);
            put[2] = static_cast<std::uint8_t>(v);
            put += 3;
            i += 4;
        }
        if (i >= size) break;
        const std::int8_t code = kBase64Decode[in[i]];
        if (code == kBase64Space) {
            ++i;
            continue;
        }
        // Tested before closed, so a bad character after the padding is reported as a bad
        // character.
        if (code == kBase64Invalid) {
            char what[40];
            std::snprintf(what, sizeof what, "character 0x%02x", static_cast<unsigned>(in[i]));
            return Result<std::size_t>::Failure(At(what, i));
        }
        if (closed) return Result<std::size_t>::Failure(At("text after the '=' padding", i));
        if (code == kBase64Pad) {
            // One data character carries only 6 bits, less than a byte, so "A===" is refused at
            // its first '='.
            if (filled < 2) return Result<std::size_t>::Failure(At("'=' where data must be", i));
            ++padding;
            // Padding still shifts the group, so the data bits end up where a full group would
            // have them.
            group <<= 6;
        } else {
            if (padding > 0) return Result<std::size_t>::Failure(At("data after '='", i));
            group = group << 6 | static_cast<std::uint32_t>(code);
        }
        ++i;
        if (++filled < 4) continue;

        // Bits that make up no whole byte must be zero: 4 of them after two data characters, 2
        // after three. "/w==" decodes to 0xff, but "/x==" leaves 0x1000 set in the group and
        // fails. Apart from spaces, each byte string thus has one accepted spelling.
        if ((padding == 2 && (group & 0xf000) != 0) || (padding == 1 && (group & 0xc0) != 0))
            return Result<std::size_t>::Failure(At("stray bits before the '=' padding", i - 1));
        *put++ = static_cast<std::uint8_t>(group >> 16);
        if (padding < 2) *put++ = static_cast<std::uint8_t>(group >> 8);
        if (padding < 1) *put++ = static_cast<std::uint8_t>(group);
        closed = padding > 0;
        group = 0;
        filled = 0;
        padding = 0;
    }
    // Only non-space characters were counted, so line breaks do not affect this test.
    if (filled != 0)
        return Result<std::size_t>::Failure(
            "not Base64: the length is not a multiple of 4 (truncated or missing '=' padding)");
    return static_cast<std::size_t>(put - out.data());
}

Result<Bytes> Base64Decode(std::string_view text) {
    // Sized for the largest possible result first, then cut to the count actually decoded; spaces
    // and padding make it smaller.
    Bytes bytes(Base64DecodedCapacity(text.size()));
    auto size = Base64DecodeInto(text, bytes);
    if (!size) return Result<Bytes>::Failure(size.Error());
    bytes.resize(size.Value());
    return bytes;
}

// ---- Key derivation, randomness -----------------------------------------------------------

Result<Bytes> Pbkdf2HmacSha1(std::string_view passPhrase, std::span<const std::uint8_t> salt,
                             int iterations, std::size_t length) {
    if (iterations < 1) return Result<Bytes>::Failure("PBKDF2 needs at least one iteration");
    // The library takes its lengths as int, so larger sizes must be refused before the casts
    // below.
    if (length == 0 || length > INT_MAX || passPhrase.size() > INT_MAX || salt.size() > INT_MAX)
        return Result<Bytes>::Failure("PBKDF2 sizes out of range");
    // An empty span may have a null data pointer; this gives the library a real address to go with
    // the length 0.
    static constexpr unsigned char kNoSalt = 0;
    Bytes key(length);
    if (PKCS5_PBKDF2_HMAC_SHA1(passPhrase.data(), static_cast<int>(passPhrase.size()),
                               salt.empty() ? &kNoSalt : salt.data(), static_cast<int>(salt.size()),
                               iterations, static_cast<int>(length), key.data()) != 1)
        return Result<Bytes>::Failure("PBKDF2 failed in the crypto library");
    return key;
}

Result<Bytes> RandomBytes(std::size_t count) {
    if (count > INT_MAX) return Result<Bytes>::Failure("too many random bytes requested");
    Bytes bytes(count);
    // A request for zero bytes succeeds without asking the random source.
    if (count > 0 && RAND_bytes(bytes.data(), static_cast<int>(count)) != 1)
        return Result<Bytes>::Failure("the cryptographic random source failed");
    return bytes;
}

void Wipe(std::span<std::uint8_t> bytes) {
    // A plain memset on memory that is about to be freed may be optimised away; OPENSSL_cleanse is
    // made not to be.
    if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
}

// ---- PKCS #7 ------------------------------------------------------------------------------

Bytes Pkcs7Pad(std::span<const std::uint8_t> data, std::size_t blockSize) {
    assert(blockSize >= 1 && blockSize <= 255 && "PKCS #7 blocks are 1 to 255 bytes");
    // Between 1 and blockSize, never 0. With 32-byte blocks, 30 bytes gain two bytes of value 2,
    // and 64 bytes gain a whole block of value 32. The last byte is therefore always a count,
    // which is what lets the padding be removed again.
    const std::size_t count = blockSize - data.size() % blockSize;
    Bytes padded(data.begin(), data.end());
    padded.insert(padded.end(), count, static_cast<std::uint8_t>(count));
    return padded;
}

Result<std::size_t> Pkcs7UnpaddedSize(std::span<const std::uint8_t> data, std::size_t blockSize) {
    assert(blockSize >= 1 && blockSize <= 255 && "PKCS #7 blocks are 1 to 255 bytes");
    if (data.empty() || data.size() % blockSize != 0)
        return Result<std::size_t>::Failure("padded data is not a whole number of blocks");
    const std::size_t count = data.back();
    // The range is settled before the loop: data holds at least one block, so a count up to
    // blockSize cannot index before its start.
    bool bad = count == 0 || count > blockSize;
    for (std::size_t i = 1; !bad && i <= count; ++i) bad = data[data.size() - i] != count;
    if (bad) return Result<std::size_t>::Failure("bad padding");
    // Can be 0, when the data consisted of a single block of padding.
    return data.size() - count;
}

// ---- Rijndael -----------------------------------------------------------------------------

Rijndael256::Rijndael256(std::span<const std::uint8_t, kKeySize> key) {
    // The first nk words are the key itself; each later word is the one nk places back XORed with
    // the word before it, which is first transformed at every nk-th position and halfway between.
    constexpr std::size_t nk = kKeySize / 4;
    auto& w = encryptKeys_;
    for (std::size_t i = 0; i < nk; ++i) w[i] = Load32(key.data() + 4 * i);
    std::uint8_t rcon = 1;
    for (std::size_t i = nk; i < kRoundKeyWords; ++i) {
        std::uint32_t temp = w[i - 1];
        if (i % nk == 0) {
            // RotWord moves byte 1 to byte 0: a right rotation of our little-endian words.
            temp = SubWord(Rotl32(temp, 24)) ^ rcon;
            // Doubled in the field and not as a plain byte: after 0x80 comes 0x1b, where a simple
            // shift would leave 0 from then on.
            rcon = XTime(rcon);
        } else if (i % nk == 4) {
            // This extra substitution belongs to the Rijndael schedule for keys longer than six
            // words.
            temp = SubWord(temp);
        }
        w[i] = w[i - nk] ^ temp;
    }

    constexpr std::size_t nb = kBlockSize / 4;
    // Decryption uses the round keys in reverse order: its round 0 takes the encryption keys of
    // round kRounds. The inner ones also pass through InvMixColumn, because the td tables mix
    // before the key is added; mixing is linear, so mixing the key as well gives the same result.
    // The outer two meet no mixing and are copied as they are.
    for (std::size_t round = 0; round <= kRounds; ++round) {
        for (std::size_t c = 0; c < nb; ++c) {
            const std::uint32_t word = encryptKeys_[(kRounds - round) * nb + c];
            const bool outer = round == 0 || round == static_cast<std::size_t>(kRounds);
            decryptKeys_[round * nb + c] = outer ? word : InvMixColumn(word);
        }
    }
}

Rijndael256::~Rijndael256() {
    // Both schedules must go: the last round key for decryption is a plain copy of the first words
    // of encryptKeys_, which come from the key itself.
    OPENSSL_cleanse(encryptKeys_.data(), sizeof encryptKeys_);
    OPENSSL_cleanse(decryptKeys_.data(), sizeof decryptKeys_);
}

void Rijndael256::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
    const auto& te = kTables.te;
    const std::uint32_t* rk = encryptKeys_.data();
    std::uint32_t s[8];
    std::uint32_t t[8];
    // The whole input is read before anything is written, so in and out may be the same block;
    // CbcEncrypt relies on this.
    for (std::size_t c = 0; c < 8; ++c) s[c] = Load32(in + 4 * c) ^ rk[c];
    // Thirteen full rounds, ping-ponging between the two state arrays.
    for (int round = 1; round < kRounds - 1; round += 2) {
        PATROL_ROUND(PATROL_ENC_COLUMN, t, s, rk + 8);
        PATROL_ROUND(PATROL_ENC_COLUMN, s, t, rk + 16);
        rk += 16;
    }
    // Six passes of the loop make twelve rounds, and this is the thirteenth. It leaves the state
    // in t, which the last round reads.
    PATROL_ROUND(PATROL_ENC_COLUMN, t, s, rk + 8);
    // Now points at the last eight words of the schedule, 14 * 8 = 112 words from its start.
    rk += 16;
    const auto& sb = kTables.sbox;
    for (std::size_t c = 0; c < 8; ++c) {
        // The last round has no MixColumns, so it takes plain S-box bytes, with the same column
        // offsets as the other rounds.
        const std::uint32_t v = Column(sb[Byte(t[c], 0)], sb[Byte(t[(c + 1) & 7], 1)],
                                       sb[Byte(t[(c + 3) & 7], 2)], sb[Byte(t[(c + 4) & 7], 3)]);
        Store32(out + 4 * c, v ^ rk[c]);
    }
}

void Rijndael256::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
    const auto& td = kTables.td;
    // These keys are already reversed and mixed, so the rounds can step forward through them just
    // as in EncryptBlock.
    const std::uint32_t* rk = decryptKeys_.data();
    std::uint32_t s[8];
    std::uint32_t t[8];
    for (std::size_t c = 0; c < 8; ++c) s[c] = Load32(in + 4 * c) ^ rk[c];
    for (int round = 1; round < kRounds - 1; round += 2) {
        PATROL_ROUND(PATROL_DEC_COLUMN, t, s, rk + 8);
        PATROL_ROUND(PATROL_DEC_COLUMN, s, t, rk + 16);
        rk += 16;
    }
    PATROL_ROUND(PATROL_DEC_COLUMN, t, s, rk + 8);
    rk += 16;
    const auto& ib = kTables.invSbox;
    for (std::size_t c = 0; c < 8; ++c) {
        // Plain inverse S-box bytes, again without mixing, from columns shifted by 7, 5 and 4.
        const std::uint32_t v = Column(ib[Byte(t[c], 0)], ib[Byte(t[(c + 7) & 7], 1)],
                                       ib[Byte(t[(c + 5) & 7], 2)], ib[Byte(t[(c + 4) & 7], 3)]);
        Store32(out + 4 * c, v ^ rk[c]);
    }
}

void Rijndael256::CbcEncrypt(std::span<const std::uint8_t, kBlockSize> iv,
                             std::span<const std::uint8_t> in, std::span<std::uint8_t> out) const {
    assert(in.size() % kBlockSize == 0 && out.size() == in.size() &&
           "CBC works on whole blocks: pad first and give an output as long as the input");
    std::uint8_t chain[kBlockSize];
    std::memcpy(chain, iv.data(), kBlockSize);
    for (std::size_t offset = 0; offset < in.size(); offset += kBlockSize) {
        // Each block is mixed with the previous ciphertext, the first with the IV. The input block
        // is read here before out is written at the same offset, so in and out may be the same
        // buffer, as Rijndael256CbcEncrypt has it.
        for (std::size_t i = 0; i < kBlockSize; ++i) chain[i] ^= in[offset + i];
        EncryptBlock(chain, chain);
        std::memcpy(out.data() + offset, chain, kBlockSize);
    }
}

void Rijndael256::CbcDecrypt(std::span<const std::uint8_t, kBlockSize> iv,
                             std::span<const std::uint8_t> in, std::span<std::uint8_t> out) const {
    assert(in.size() % kBlockSize == 0 && out.size() == in.size() &&
           "CBC works on whole blocks: give an output as long as the input");
    std::uint8_t chain[kBlockSize];
    std::uint8_t next[kBlockSize];
    std::uint8_t plain[kBlockSize];
    std::memcpy(chain, iv.data(), kBlockSize);
    for (std::size_t offset = 0; offset < in.size(); offset += kBlockSize) {
        // Keep the ciphertext block before `out` may overwrite it.
        std::memcpy(next, in.data() + offset, kBlockSize);
        DecryptBlock(next, plain);
        // Undoes the XOR made before encryption. chain must still hold the previous ciphertext
        // block here, so it moves on only afterwards.
        for (std::size_t i = 0; i < kBlockSize; ++i) out[offset + i] = plain[i] ^ chain[i];
        std::memcpy(chain, next, kBlockSize);
    }
    // The other two buffers hold only the IV or ciphertext, so plain is the one to wipe.
    OPENSSL_cleanse(plain, sizeof plain);
}

Bytes Rijndael256CbcEncrypt(std::span<const std::uint8_t, Rijndael256::kKeySize> key,
                            std::span<const std::uint8_t, Rijndael256::kBlockSize> iv,
                            std::span<const std::uint8_t> plain) {
    // The result is 1 to 32 bytes longer than the input; an empty input still gives one full
    // block.
    Bytes data = Pkcs7Pad(plain, Rijndael256::kBlockSize);
    // Encrypts in place. The cipher object is a temporary, so its round keys are wiped as soon as
    // this statement ends.
    Rijndael256(key).CbcEncrypt(iv, data, data);
    return data;
}

Result<Bytes> Rijndael256CbcDecrypt(std::span<const std::uint8_t, Rijndael256::kKeySize> key,
                                    std::span<const std::uint8_t, Rijndael256::kBlockSize> iv,
                                    std::span<const std::uint8_t> cipher) {
    // Refused here because CbcDecrypt takes whole blocks as a precondition, and padded data is
    // never empty.
    if (cipher.empty() || cipher.size() % Rijndael256::kBlockSize != 0)
        return Result<Bytes>::Failure("ciphertext is not a whole number of 32-byte blocks");
    Bytes data(cipher.size());
    Rijndael256(key).CbcDecrypt(iv, cipher, data);
    auto size = Pkcs7UnpaddedSize(data, Rijndael256::kBlockSize);
    if (!size) {
        // The buffer holds decrypted bytes at this point, so it is cleared before its memory is
        // released; the caller gets only the error text.
        Wipe(data);
        return Result<Bytes>::Failure(size.Error());
    }
    data.resize(size.Value());
    return data;
}

#undef PATROL_ENC_COLUMN
#undef PATROL_DEC_COLUMN
#undef PATROL_ROUND

}  // namespace patrol::crypto
