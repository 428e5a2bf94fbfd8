#include "netupdate/ppp/md5.h"

#include <bit>

namespace {

constexpr size_t BLOCK_SIZE = 64;
constexpr size_t LENGTH_FIELD_SIZE = 8;
constexpr uint8_t PADDING_START = 0x80;

using Block = std::span<const uint8_t, BLOCK_SIZE>;
using State = std::array<uint32_t, 4>;

constexpr State INITIAL_STATE{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};

// The rotation of each round's four steps.
constexpr std::array<std::array<int, 4>, 4> SHIFTS{{{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}}};

// The integer part of 2^32 * |sin(i + 1)|.
constexpr std::array<uint32_t, 64> SINES{
    0xD76AA478, 0xE8C7B756, 0x242070DB, 0xC1BDCEEE, 0xF57C0FAF, 0x4787C62A, 0xA8304613, 0xFD469501,
    0x698098D8, 0x8B44F7AF, 0xFFFF5BB1, 0x895CD7BE, 0x6B901122, 0xFD987193, 0xA679438E, 0x49B40821,
    0xF61E2562, 0xC040B340, 0x265E5A51, 0xE9B6C7AA, 0xD62F105D, 0x02441453, 0xD8A1E681, 0xE7D3FBC8,
    0x21E1CDE6, 0xC33707D6, 0xF4D50D87, 0x455A14ED, 0xA9E3E905, 0xFCEFA3F8, 0x676F02D9, 0x8D2A4C8A,
    0xFFFA3942, 0x8771F681, 0x6D9D6122, 0xFDE5380C, 0xA4BEEA44, 0x4BDECFA9, 0xF6BB4B60, 0xBEBFBC70,
    0x289B7EC6, 0xEAA127FA, 0xD4EF3085, 0x04881D05, 0xD9D4D039, 0xE6DB99E5, 0x1FA27CF8, 0xC4AC5665,
    0xF4292244, 0x432AFF97, 0xAB9423A7, 0xFC93A039, 0x655B59C3, 0x8F0CCC92, 0xFFEFF47D, 0x85845DD1,
    0x6FA87E4F, 0xFE2CE6E0, 0xA3014314, 0x4E0811A1, 0xF7537E82, 0xBD3AF235, 0x2AD7D2BB, 0xEB86D391};

void ProcessBlock(State& state, Block block) {
    std::array<uint32_t, 16> words{};
    for (size_t index = 0; index < words.size(); ++index)
        words[index] = static_cast<uint32_t>(LoadLittleEndian(block.subspan(index * 4, 4)));

    auto [a, b, c, d] = state;
    for (unsigned step = 0; step < SINES.size(); ++step) {
        const unsigned round = step / 16;
        uint32_t mixed = 0;
        unsigned word = 0;
        switch (round) {
        case 0:
            mixed = (b & c) | (~b & d);
            word = step;
            break;
        case 1:
            mixed = (d & b) | (~d & c);
            word = (5 * step + 1) % 16;
            break;
        case 2:
            mixed = b ^ c ^ d;
            word = (3 * step + 5) % 16;
            break;
        default:
            mixed = c ^ (b | ~d);
            word = (7 * step) % 16;
            break;
        }
        const uint32_t sum = a + mixed + SINES[step] + words[word];
        a = d;
        d = c;
        c = b;
        b += std::rotl(sum, SHIFTS[round][step % 4]);
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

} // namespace

Md5Digest MD5_Digest(ByteSpan message) {
    State state = INITIAL_STATE;
    size_t offset = 0;
    for (; message.size() - offset >= BLOCK_SIZE; offset += BLOCK_SIZE)
        ProcessBlock(state, Block(message.subspan(offset, BLOCK_SIZE)));

    // The rest, the padding and the bit count fill one block, or two when the rest leaves no room for the count.
    std::array<uint8_t, 2 * BLOCK_SIZE> tail{};
    const size_t rest = CopyBytes(tail, message.subspan(offset));
    tail[rest] = PADDING_START;
    const size_t tailSize = rest + 1 + LENGTH_FIELD_SIZE <= BLOCK_SIZE ? BLOCK_SIZE : 2 * BLOCK_SIZE;
    StoreLittleEndian(std::span(tail).subspan(tailSize - LENGTH_FIELD_SIZE, LENGTH_FIELD_SIZE),
                      uint64_t{message.size()} * 8);
    for (size_t block = 0; block < tailSize; block += BLOCK_SIZE)
        ProcessBlock(state, Block(std::span(tail).subspan(block, BLOCK_SIZE)));

    Md5Digest digest{};
    for (size_t index = 0; index < state.size(); ++index)
        StoreLittleEndian(std::span(digest).subspan(index * 4, 4), state[index]);
    return digest;
}
