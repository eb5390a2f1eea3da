// Property modifiers of Word binary files: their lengths in both versions and the packed piece modifiers.
#pragma once
#include <cstddef>
#include <cstdint>

// The operand size of a Word 6 modifier by code; 255: a length byte follows.
extern const uint8_t kWord6SprmSizes[256];

// The total length of the modifier at p (code and operand) with avail bytes left in its block; 0 when the
// modifier does not fit, which ends the block.
size_t SprmLength(const uint8_t* p, size_t avail, bool word97);
// The 16-bit code of a packed Word 97 piece modifier's isprm; 0 for none.
uint16_t IsprmToSprm(uint8_t isprm);
// A packed prm (bit 0 clear) as a three-byte Word 97 modifier or a two-byte Word 6 one; the length, 0 for none.
size_t UnpackPrm(uint16_t prm, bool word97, uint8_t out[3]);

// Shading patterns (the SHD's ipat): the share of a percentage pattern (2..13 and 35..61) in 1/100 percent, 0 for
// clear, solid and the hatches; and the percentage pattern nearest a share (0 clear for none, 1 solid for all).
int32_t WordPatternShare(uint16_t ipat);
uint16_t WordPatternOf(int32_t share);
