#pragma once
// DES (FIPS 46-3) on single 64-bit blocks, enciphering only. The parity bits
// of the key are ignored and weak keys are not refused.
#include <array>
#include <cstdint>

namespace jx::service::des {

using Block = std::array<std::uint8_t, 8>;

class DesBlockCipher {
public:
    // The 16 round keys are derived here, once per key; each object keeps
    // its own, so separate objects may be used at the same time.
    explicit DesBlockCipher(const Block& key);

    Block encrypt(const Block& plain) const;

    // Round key i (0..15) in its low 48 bits.
    std::uint64_t roundKey(int i) const { return roundKeys_[i]; }

private:
    std::array<std::uint64_t, 16> roundKeys_{};
};

} // namespace jx::service::des
