// The writer's modifier tables and the encoders that walk them.
#include "formats/doc/DocWriterSprms.h"

#include "document/formatting/BorderSet.h"
#include "document/formatting/FormatOps.h"
#include "document/formatting/TabTable.h"
#include "foundation/BasicColors.h"

// Character properties in property order; the character style (8) has no row.
const TSprmRow kCharSprmRows[] = {
    {cpFont, 0x4A4F, 0x4A51, sfWord},         // sprmCRgFtc0, sprmCRgFtc2: the font's file number
    {cpSize, 0x4A43, 0, sfWord},              // sprmCHps
    {cpBold, 0x0835, 0, sfByte},              // sprmCFBold
    {cpItalic, 0x0836, 0, sfByte},            // sprmCFItalic
    {cpStrike, 0x0837, 0, sfByte},            // sprmCFStrike
    {cpDoubleStrike, 0x2A53, 0, sfByte},      // sprmCFDStrike
    {cpUnderline, 0x2A3E, 0, sfByte},         // sprmCKul
    {cpUnderlineColor, 0x6877, 0, sfLong},    // sprmCCvUl
    {cpSmallCaps, 0x083A, 0, sfByte},         // sprmCFSmallCaps
    {cpAllCaps, 0x083B, 0, sfByte},           // sprmCFCaps
    {cpShadow, 0x0839, 0, sfByte},            // sprmCFShadow
    {cpOutline, 0x0838, 0, sfByte},           // sprmCFOutline
    {cpEmboss, 0x0858, 0, sfByte},            // sprmCFEmboss
    {cpEngrave, 0x0854, 0, sfByte},           // sprmCFImprint
    {cpColor, 0x2A42, 0x6870, sfColor},       // sprmCIco, sprmCCv
    {cpHighlight, 0x2A0C, 0xCA71, sfHighlight},  // sprmCHighlight, sprmCShd
    {cpVertPos, 0x2A48, 0, sfByte},           // sprmCIss
    {cpScale, 0x4852, 0, sfWord},             // sprmCCharScale
    {cpSpacing, 0x8840, 0, sfWord},           // sprmCDxaSpace
    {cpOffset, 0x4845, 0, sfHalfPoints},      // sprmCHpsPos
    {cpKerning, 0x484B, 0, sfWord},           // sprmCHpsKern
    {cpLanguage, 0x486D, 0x4873, sfWord},     // sprmCRgLid0_80, sprmCRgLid0
};
const int kCharSprmCount = static_cast<int>(sizeof kCharSprmRows / sizeof kCharSprmRows[0]);

// Paragraph properties in property order; style, tabs, list, level and borders are encoded by their callers.
const TSprmRow kParSprmRows[] = {
    {0, 0x8411, 0x8460, sfWord},        // sprmPDxaLeft1_80, sprmPDxaLeft1
    {1, 0x840F, 0x845E, sfWord},        // sprmPDxaLeft80, sprmPDxaLeft
    {2, 0x6412, 0, sfLineSpacing},      // sprmPDyaLine
    {4, 0x840E, 0x845D, sfWord},        // sprmPDxaRight80, sprmPDxaRight
    {5, 0x2403, 0x2461, sfByte},        // sprmPJc80, sprmPJc
    {6, 0x2406, 0, sfByte},             // sprmPFKeepFollow
    {7, 0x2405, 0, sfByte},             // sprmPFKeep
    {8, 0x2407, 0, sfByte},             // sprmPFPageBreakBefore
    {9, 0x2431, 0, sfByte},             // sprmPFWidowControl
    {10, 0x242A, 0, sfByte},            // sprmPFNoAutoHyph
    {11, 0xA413, 0x245B, sfSpacing},    // sprmPDyaBefore, sprmPFDyaBeforeAuto
    {12, 0xA414, 0x245C, sfSpacing},    // sprmPDyaAfter, sprmPFDyaAfterAuto
    {13, 0x246D, 0, sfByte},            // sprmPFContextualSpacing
    {14, 0x240C, 0, sfByte},            // sprmPFNoLineNumb
    {16, 0x2640, 0, sfByte},            // sprmPOutLvl
    {20, 0x2416, 0, sfByte},            // sprmPFInTable
    {23, 0xC64D, 0, sfShading},         // sprmPShd
};
const int kParSprmCount = static_cast<int>(sizeof kParSprmRows / sizeof kParSprmRows[0]);

void PutByte(TBytes& out, uint8_t v) {
    out.push_back(v);
}
void PutWord(TBytes& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutLong(TBytes& out, uint32_t v) {
    PutWord(out, static_cast<uint16_t>(v));
    PutWord(out, static_cast<uint16_t>(v >> 16));
}
void PutSprm(TBytes& out, uint16_t code) {
    PutWord(out, code);
}

namespace {

void PutShading(TBytes& out, uint16_t code, int32_t background) {
    PutSprm(out, code);
    PutByte(out, 10);
    PutLong(out, 0xFF000000u);
    PutLong(out, static_cast<uint32_t>(background));
    PutWord(out, 0);
}

void PutOperand(TBytes& out, uint8_t form, uint16_t code, int32_t v) {
    PutSprm(out, code);
    switch (form) {
        case sfByte: PutByte(out, static_cast<uint8_t>(v)); break;
        case sfLong: PutLong(out, static_cast<uint32_t>(v)); break;
        case sfHalfPoints: PutWord(out, static_cast<uint16_t>(v * 2)); break;
        default: PutWord(out, static_cast<uint16_t>(v)); break;
    }
}

}  // namespace

void EncodeCharProps(const TCharFormatRec& f, TBytes& out, int32_t (*fontNumber)(int32_t)) {
    for (int i = 0; i < kCharSprmCount; ++i) {
        const TSprmRow& row = kCharSprmRows[i];
        int32_t v = f[row.prop];
        if (v == kUndefined) continue;
        switch (row.form) {
            case sfColor:
                PutOperand(out, sfByte, row.code, NearestBasicColorIndex(static_cast<TColorRef>(v)));
                PutOperand(out, sfLong, row.code2, v);
                break;
            case sfHighlight: {
                const TColorRef c = static_cast<TColorRef>(v);
                // White takes part in the search only for white itself.
                const int index = NearestBasicColorIndex(c, kBasicColors[8]);
                if (c == kAutoColor || kBasicColors[index] == c)
                    PutOperand(out, sfByte, row.code, index);
                else
                    PutShading(out, row.code2, v);
                break;
            }
            default:
                if (row.prop == cpFont && fontNumber) v = fontNumber(v);
                PutOperand(out, row.form, row.code, v);
                if (row.code2) PutOperand(out, row.form, row.code2, v);
                break;
        }
    }
}

void EncodeParProps(const TParFormatRec& f, TBytes& out, bool headingStyle, bool tablesPrepared) {
    for (int i = 0; i < kParSprmCount; ++i) {
        const TSprmRow& row = kParSprmRows[i];
        if (IsParPropUndefined(f, row.prop)) continue;
        const int32_t v = GetParProp(f, row.prop);
        switch (row.form) {
            case sfLineSpacing:
                PutSprm(out, row.code);
                PutWord(out, static_cast<uint16_t>(v));
                PutWord(out, static_cast<uint16_t>(IsParPropUndefined(f, 3) ? 0 : f.LineSpacingMultiple));
                break;
            case sfSpacing: {
                const bool automatic = v == kAutoParSpacing;
                PutOperand(out, sfWord, row.code, automatic ? 280 : v);
                PutOperand(out, sfByte, row.code2, automatic ? 1 : 0);
                break;
            }
            case sfShading:
                if (static_cast<uint32_t>(v) != kAutoColor) PutShading(out, row.code, v);
                break;
            default:
                if (row.prop == 16 && headingStyle) break;
                if (row.prop == 20 && (!tablesPrepared || v == 0)) break;
                PutOperand(out, row.form, row.code, v);
                if (row.code2) PutOperand(out, row.form, row.code2, v);
                break;
        }
    }
}

uint32_t EncodeBrc80(const TBorderRec& b) {
    if (b.Style == kNoBorderLine || b.Style == kUndefinedBorderStyle) return 0xFFFFFFFFu;
    const int style = b.Style == 26 ? 14 : b.Style == 27 ? 15 : b.Style;
    const uint32_t width = static_cast<uint32_t>(b.Width * 8 / 20) & 0xFF;
    const uint32_t ico = static_cast<uint32_t>(NearestBasicColorIndex(static_cast<TColorRef>(b.Color)));
    const uint32_t space = static_cast<uint32_t>(b.Distance / 20) & 0x1F;
    return width | (static_cast<uint32_t>(style & 0xFF) << 8) | (ico << 16) | (space << 24);
}

void EncodeTabChanges(TBytes& out, const std::vector<int16_t>& deleted, const std::vector<int32_t>& added) {
    // Count byte, two counts, 2 bytes per deletion, 3 per addition: cut whole entries until it fits.
    size_t del = deleted.size(), add = added.size();
    while (2 + 2 * del + 3 * add > 255) {
        if (add > 0) --add;
        else --del;
    }
    PutByte(out, static_cast<uint8_t>(2 + 2 * del + 3 * add));
    PutByte(out, static_cast<uint8_t>(del));
    for (size_t i = 0; i < del; ++i) PutWord(out, static_cast<uint16_t>(deleted[i]));
    PutByte(out, static_cast<uint8_t>(add));
    for (size_t i = 0; i < add; ++i) PutWord(out, static_cast<uint16_t>(UnpackTabStop(added[i]).position));
    for (size_t i = 0; i < add; ++i) {
        const TTabStop stop = UnpackTabStop(added[i]);
        PutByte(out, static_cast<uint8_t>((stop.kind & 7) | ((stop.leader & 7) << 3)));
    }
}
