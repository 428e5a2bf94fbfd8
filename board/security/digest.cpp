#include "board/security/digest.h"

#include <bit>
#include <vector>

#include "platform/protocol.h"

namespace board {
namespace {

constexpr size_t BLOCK_SIZE = 64;
constexpr size_t BLOCK_WORDS = BLOCK_SIZE / sizeof(uint32_t);
constexpr uint8_t END_MARK = 0x80;

using State = std::array<uint32_t, 8>;

// The fractional parts of the square roots and of the cube roots of the first primes (FIPS 180-4).
constexpr State INITIAL_STATE{0x6A09E667, 0xBB67AE85, 0x3C6EF372, 0xA54FF53A,
                              0x510E527F, 0x9B05688C, 0x1F83D9AB, 0x5BE0CD19};
constexpr std::array<uint32_t, 64> ROUND_CONSTANTS{
    0x428A2F98, 0x71374491, 0xB5C0FBCF, 0xE9B5DBA5, 0x3956C25B, 0x59F111F1, 0x923F82A4, 0xAB1C5ED5,
    0xD807AA98, 0x12835B01, 0x243185BE, 0x550C7DC3, 0x72BE5D74, 0x80DEB1FE, 0x9BDC06A7, 0xC19BF174,
    0xE49B69C1, 0xEFBE4786, 0x0FC19DC6, 0x240CA1CC, 0x2DE92C6F, 0x4A7484AA, 0x5CB0A9DC, 0x76F988DA,
    0x983E5152, 0xA831C66D, 0xB00327C8, 0xBF597FC7, 0xC6E00BF3, 0xD5A79147, 0x06CA6351, 0x14292967,
    0x27B70A85, 0x2E1B2138, 0x4D2C6DFC, 0x53380D13, 0x650A7354, 0x766A0ABB, 0x81C2C92E, 0x92722C85,
    0xA2BFE8A1, 0xA81A664B, 0xC24B8B70, 0xC76C51A3, 0xD192E819, 0xD6990624, 0xF40E3585, 0x106AA070,
    0x19A4C116, 0x1E376C08, 0x2748774C, 0x34B0BCB5, 0x391C0CB3, 0x4ED8AA4A, 0x5B9CCA4F, 0x682E6FF3,
    0x748F82EE, 0x78A5636F, 0x84C87814, 0x8CC70208, 0x90BEFFFA, 0xA4506CEB, 0xBEF9A3F7, 0xC67178F2,
};

void AddBlock(State& state, ByteReader& message) {
    using std::rotr;
    std::array<uint32_t, ROUND_CONSTANTS.size()> schedule;
    for (size_t round = 0; round < BLOCK_WORDS; ++round)
        schedule[round] = message.U32BigEndian();
    for (size_t round = BLOCK_WORDS; round < schedule.size(); ++round) {
        const uint32_t early = schedule[round - 15];
        const uint32_t late = schedule[round - 2];
        schedule[round] = schedule[round - 16] + (rotr(early, 7) ^ rotr(early, 18) ^ early >> 3) + schedule[round - 7] +
                          (rotr(late, 17) ^ rotr(late, 19) ^ late >> 10);
    }

    State work = state;
    for (size_t round = 0; round < schedule.size(); ++round) {
        const auto [a, b, c, d, e, f, g, h] = work;
        const uint32_t first = h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) +
                               ROUND_CONSTANTS[round] + schedule[round];
        const uint32_t second = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        work = {first + second, a, b, c, d + first, e, f, g};
    }
    for (size_t index = 0; index < state.size(); ++index)
        state[index] += work[index];
}

EFI_STATUS EFIAPI Hash(DIGEST_PROTOCOL*, const EFI_GUID* algorithm, size_t count, const uint8_t* const* buffers,
                       const size_t* sizes, uint8_t* digest) {
    if (*algorithm != DIGEST_SHA256_GUID)
        return EFI_UNSUPPORTED;
    std::vector<uint8_t> message;
    for (size_t index = 0; index < count; ++index)
        message.insert(message.end(), buffers[index], buffers[index] + sizes[index]);
    CopyBytes({digest, SHA256_DIGEST_SIZE}, Sha256(message));
    return EFI_SUCCESS;
}

DIGEST_PROTOCOL gDigest{.Hash = Hash};

} // namespace

Digest Sha256(ByteSpan message) {
    const uint64_t bitCount = __builtin_bswap64(message.size() * 8);
    std::vector<uint8_t> padded(AlignUp(message.size() + sizeof(END_MARK) + sizeof(bitCount), BLOCK_SIZE));
    padded[CopyBytes(padded, message)] = END_MARK;
    CopyBytes(std::span(padded).last(sizeof(bitCount)), AsBytes(bitCount));

    State state = INITIAL_STATE;
    for (ByteReader reader(padded); !reader.AtEnd();)
        AddBlock(state, reader);
    WipeMemory(padded.data(), padded.size());

    Digest digest;
    ByteWriter writer(digest);
    for (const uint32_t word : state)
        writer.U32BigEndian(word);
    return digest;
}

EFI_STATUS InstallDigest() {
    return InstallProtocolOnNewHandle(&gDigest);
}

} // namespace board
