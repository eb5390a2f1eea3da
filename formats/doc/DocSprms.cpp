// Modifier lengths: Word 97 codes carry their operand size in their top three bits, Word 6 codes are looked up
// in a fixed table; variable operands start with a length byte (a 16-bit word for a few table modifiers), and the
// tab change with tolerances has a length of its own when its byte is 255.
#include "formats/doc/DocSprms.h"

#include "foundation/streams/ByteReader.h"

// clang-format off
const uint8_t kWord6SprmSizes[256] = {
    0, 0, 2, 255, 1, 1, 1, 1, 1, 1, 1, 1, 255, 1, 1, 255,      // 0-15
    2, 2, 2, 2, 4, 2, 2, 255, 1, 1, 2, 2, 2, 1, 2, 2,          // 16-31
    2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2,            // 32-47
    2, 2, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,            // 48-63
    0, 1, 1, 1, 255, 2, 4, 1, 2, 3, 255, 1, 0, 0, 0, 0,        // 64-79
    2, 255, 255, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 3,        // 80-95
    2, 2, 1, 2, 1, 1, 1, 255, 1, 255, 255, 2, 255, 2, 2, 0,    // 96-111
    0, 0, 0, 0, 0, 1, 1, 1, 255, 2, 2, 2, 2, 0, 0, 0,          // 112-127
    0, 0, 0, 2, 2, 255, 0, 0, 3, 3, 1, 1, 2, 2, 1, 1,          // 128-143
    2, 2, 1, 1, 2, 2, 1, 1, 1, 1, 2, 2, 2, 2, 1, 1,            // 144-159
    2, 2, 1, 0, 2, 2, 2, 2, 2, 2, 2, 2, 0, 0, 0, 0,            // 160-175
    0, 0, 0, 0, 0, 0, 2, 2, 2, 1, 1, 12, 255, 2, 255, 255,     // 176-191
    4, 5, 4, 2, 4, 2, 2, 5, 4,                                 // 192-200; 201-255 are 0
};
// clang-format on

namespace {

// The change-tabs operand: a length byte, or at 255 deletions with tolerances and additions counted.
size_t ChangeTabsOperand(const uint8_t* p, size_t avail) {
    TByteReader r(p, avail);
    const uint8_t first = r.U8At(0);
    if (first != 255) return r.Ok() ? 1u + first : 0;
    const size_t deletions = r.U8At(1);
    const size_t additions = r.U8At(2 + 4 * deletions);
    return r.Ok() ? 3 + 4 * deletions + 3 * additions : 0;
}

}  // namespace

size_t SprmLength(const uint8_t* p, size_t avail, bool word97) {
    TByteReader r(p, avail);
    size_t total = 0;
    if (word97) {
        const uint16_t code = r.U16At(0);
        if (!r.Ok()) return 0;
        switch (code >> 13) {
            case 0: case 1: total = 3; break;
            case 2: case 4: case 5: total = 4; break;
            case 3: total = 6; break;
            case 7: total = 5; break;
            default:
                if (code == 0xD606 || code == 0xD608) {
                    total = static_cast<size_t>(r.U16At(2)) + 3;
                } else if (code == 0xC615) {
                    const size_t op = ChangeTabsOperand(p + 2, avail - 2);
                    if (op == 0) return 0;
                    total = 2 + op;
                } else {
                    total = static_cast<size_t>(r.U8At(2)) + 3;
                }
        }
    } else {
        const uint8_t code = r.U8At(0);
        if (!r.Ok()) return 0;
        if (code == 23) {
            const size_t op = ChangeTabsOperand(p + 1, avail - 1);
            if (op == 0) return 0;
            total = 1 + op;
        } else if (code == 188 || code == 190) {
            total = static_cast<size_t>(r.U16At(1)) + 2;
        } else if (kWord6SprmSizes[code] == 255) {
            total = static_cast<size_t>(r.U8At(1)) + 2;
        } else {
            total = 1u + kWord6SprmSizes[code];
        }
    }
    return r.Ok() && total <= avail ? total : 0;
}

// The modifier each isprm of a packed piece modifier stands for, as Microsoft's published description of the
// Word binary format lists it for the Prm0 structure. Indexes it lists nothing for are 0 (no modifier).
uint16_t IsprmToSprm(uint8_t isprm) {
    struct TEntry {
        uint8_t isprm;
        uint16_t sprm;
    };
    static const TEntry kTable[] = {
        {0x00, 0x2879},  // sprmCLbcCRJ (with a zero operand: no effect)
        {0x04, 0x2602},  // sprmPIncLvl
        {0x05, 0x2461},  // sprmPJc
        {0x07, 0x2405},  // sprmPFKeep
        {0x08, 0x2406},  // sprmPFKeepFollow
        {0x09, 0x2407},  // sprmPFPageBreakBefore
        {0x0C, 0x260A},  // sprmPIlvl
        {0x0D, 0x2470},  // sprmPFMirrorIndents
        {0x0E, 0x240C},  // sprmPFNoLineNumb
        {0x0F, 0x2471},  // sprmPTtwo
        {0x18, 0x2416},  // sprmPFInTable
        {0x19, 0x2417},  // sprmPFTtp
        {0x1D, 0x261B},  // sprmPPc
        {0x25, 0x2423},  // sprmPWr
        {0x2C, 0x242A},  // sprmPFNoAutoHyph
        {0x32, 0x2430},  // sprmPFLocked
        {0x33, 0x2431},  // sprmPFWidowControl
        {0x35, 0x2433},  // sprmPFKinsoku
        {0x36, 0x2434},  // sprmPFWordWrap
        {0x37, 0x2435},  // sprmPFOverflowPunct
        {0x38, 0x2436},  // sprmPFTopLinePunct
        {0x39, 0x2437},  // sprmPFAutoSpaceDE
        {0x3A, 0x2438},  // sprmPFAutoSpaceDN
        {0x41, 0x0800},  // sprmCFRMarkDel
        {0x42, 0x0801},  // sprmCFRMarkIns
        {0x43, 0x0802},  // sprmCFFldVanish
        {0x47, 0x0806},  // sprmCFData
        {0x4B, 0x080A},  // sprmCFOle2
        {0x4D, 0x2A0C},  // sprmCHighlight
        {0x4E, 0x0858},  // sprmCFEmboss
        {0x4F, 0x2859},  // sprmCSfxText
        {0x50, 0x0811},  // sprmCFWebHidden
        {0x51, 0x0818},  // sprmCFSpecVanish
        {0x53, 0x2A33},  // sprmCPlain
        {0x55, 0x0835},  // sprmCFBold
        {0x56, 0x0836},  // sprmCFItalic
        {0x57, 0x0837},  // sprmCFStrike
        {0x58, 0x0838},  // sprmCFOutline
        {0x59, 0x0839},  // sprmCFShadow
        {0x5A, 0x083A},  // sprmCFSmallCaps
        {0x5B, 0x083B},  // sprmCFCaps
        {0x5C, 0x083C},  // sprmCFVanish
        {0x5E, 0x2A3E},  // sprmCKul
    };
    for (const TEntry& e : kTable)
        if (e.isprm == isprm) return e.sprm;
    return 0;
}

size_t UnpackPrm(uint16_t prm, bool word97, uint8_t out[3]) {
    if (prm == 0 || (prm & 1)) return 0;
    const uint8_t code7 = static_cast<uint8_t>((prm & 0xFF) >> 1);
    const uint8_t val = static_cast<uint8_t>(prm >> 8);
    if (!word97) {
        out[0] = code7;
        out[1] = val;
        return 2;
    }
    const uint16_t sprm = IsprmToSprm(code7);
    if (sprm == 0 || (code7 == 0 && val == 0)) return 0;
    out[0] = static_cast<uint8_t>(sprm);
    out[1] = static_cast<uint8_t>(sprm >> 8);
    out[2] = val;
    return 3;
}

namespace {

// ipat 2..13, then 35..61.
const int16_t kPatternShares[] = {500,  1000, 2000, 2500, 3000, 4000, 5000, 6000, 7000, 7500, 8000, 9000};
const int16_t kFinePatternShares[] = {250,  750,  1250, 1500, 1750, 2250, 2750, 3250, 3500,
                                      3750, 4250, 4500, 4750, 5250, 5500, 5750, 6250, 6500,
                                      6750, 7250, 7750, 8250, 8500, 8750, 9250, 9500, 9750};

}  // namespace

int32_t WordPatternShare(uint16_t ipat) {
    if (ipat >= 2 && ipat <= 13) return kPatternShares[ipat - 2];
    if (ipat >= 35 && ipat <= 61) return kFinePatternShares[ipat - 35];
    return 0;
}

uint16_t WordPatternOf(int32_t share) {
    if (share <= 0) return 0;
    if (share >= 10000) return 1;
    uint16_t best = 2;
    int32_t bestGap = 10000;
    for (uint16_t ipat = 2; ipat <= 61; ++ipat) {
        const int32_t s = WordPatternShare(ipat);
        const int32_t gap = s > share ? s - share : share - s;
        if (s != 0 && gap < bestGap) best = ipat, bestGap = gap;
    }
    return best;
}
