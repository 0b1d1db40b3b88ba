#include "service/des/DesBlockCipher.h"

#include "service/des/DesTables.h"

namespace jx::service::des {

namespace {

// Picks bits of a `width`-bit input (bit 1 = most significant) in table
// order; the result has table.size() bits.
template <std::size_t N>
std::uint64_t permute(std::uint64_t input, int width, const std::array<std::uint8_t, N>& table) {
    std::uint64_t out = 0;
    for (std::uint8_t position : table) out = (out << 1) | ((input >> (width - position)) & 1u);
    return out;
}

std::uint32_t rotateLeft28(std::uint32_t half, int count) {
    return ((half << count) | (half >> (28 - count))) & 0x0FFFFFFFu;
}

std::uint64_t toWord(const Block& block) {
    std::uint64_t word = 0;
    for (std::uint8_t byte : block) word = (word << 8) | byte;
    return word;
}

Block toBlock(std::uint64_t word) {
    Block block{};
    for (int i = 7; i >= 0; --i, word >>= 8) block[i] = static_cast<std::uint8_t>(word);
    return block;
}

// f(R, K): expand, add the round key, substitute, permute.
std::uint32_t feistel(std::uint32_t right, std::uint64_t roundKey) {
    const std::uint64_t mixed = permute(right, 32, kExpansion) ^ roundKey;
    std::uint32_t substituted = 0;
    for (int box = 0; box < 8; ++box) {
        const unsigned six = static_cast<unsigned>(mixed >> (42 - 6 * box)) & 0x3Fu;
        const unsigned row = ((six & 0x20u) >> 4) | (six & 0x01u);
        const unsigned column = (six >> 1) & 0x0Fu;
        substituted = (substituted << 4) | kSBoxes[box][row * 16 + column];
    }
    return static_cast<std::uint32_t>(permute(substituted, 32, kPermutation));
}

} // namespace

DesBlockCipher::DesBlockCipher(const Block& key) {
    const std::uint64_t cd = permute(toWord(key), 64, kPermutedChoice1);
    std::uint32_t c = static_cast<std::uint32_t>(cd >> 28) & 0x0FFFFFFFu;
    std::uint32_t d = static_cast<std::uint32_t>(cd) & 0x0FFFFFFFu;
    for (int round = 0; round < 16; ++round) {
        c = rotateLeft28(c, kKeyShifts[round]);
        d = rotateLeft28(d, kKeyShifts[round]);
        roundKeys_[round] = permute((std::uint64_t(c) << 28) | d, 56, kPermutedChoice2);
    }
}

Block DesBlockCipher::encrypt(const Block& plain) const {
    const std::uint64_t permuted = permute(toWord(plain), 64, kInitialPermutation);
    std::uint32_t left = static_cast<std::uint32_t>(permuted >> 32);
    std::uint32_t right = static_cast<std::uint32_t>(permuted);
    for (std::uint64_t roundKey : roundKeys_) {
        const std::uint32_t next = left ^ feistel(right, roundKey);
        left = right;
        right = next;
    }
    // The halves are not swapped back after the last round: R16 L16.
    const std::uint64_t preoutput = (std::uint64_t(right) << 32) | left;
    return toBlock(permute(preoutput, 64, kFinalPermutation));
}

} // namespace jx::service::des
