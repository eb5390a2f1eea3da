// The property modifiers the reader honours: one table per family (paragraph with table, character, section),
// each row giving the Word 97 code, the Word 6 code and the handler. A modifier running past its block ends
// the block; modifiers not listed are passed over by their length.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "document/lists/AutoList.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/sections/PageParams.h"
#include "document/sections/Section.h"
#include "document/formatting/TabTable.h"
#include "document/fonts/FontManager.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "formats/DocOpen.h"
#include "formats/ImportHelpers.h"
#include "formats/doc/DocReaderInternal.h"
#include "formats/doc/DocSprms.h"
#include "formats/doc/EscherRecord.h"

namespace {

// Decodes blocks of Word property modifiers into paragraph, table row, character and section
// state. ForEachSprm steps through a block, looks up the row for the code and hands the operand to
// that row's handler, which writes into the state it is given. Modifiers apply in block order, so
// a later one overrides or builds on an earlier one; the table edits in particular need the row
// definition first. Paragraph borders take a detour through the reader's shared Borders and
// BordersChanged, which ApplyPapx resets before a block and interns after it. Section values start
// as undefined and get defaults last.
constexpr int32_t kAuto = static_cast<int32_t>(0xFF000000u);

// The Word colour table: 0 automatic, 1 black .. 16 light grey, as 0x00BBGGRR.
int32_t WordColor(uint32_t ico) {
    // The index is Word's colour number and blue is the high byte, so entry 2, 0xFF0000, is blue
    // and entry 6, 0x0000FF, is red.
    static const int32_t kColors[17] = {kAuto,    0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0xFF00FF, 0x0000FF,
                                        0x00FFFF, 0xFFFFFF, 0x800000, 0x808000, 0x008000, 0x800080, 0x000080,
                                        0x008080, 0x808080, 0xC0C0C0};
    // Callers pass up to a whole byte, so the bound keeps the lookup inside the table; 17 and
    // above come out as automatic.
    return ico <= 16 ? kColors[ico] : kAuto;
}

// A value that does not fit in the operand reads as 0.
struct TOperand {
    // Borrowed from the modifier block, so it must not be kept after the handler returns. For
    // modifiers of variable length the first byte is the operand's own length byte, which is why
    // many handlers start reading at 1.
    const uint8_t* p;  // the operand's first byte
    size_t n;          // its bytes
    // A new reader is built for each read, so neither a position nor a failed read carries over to
    // the next one.
    uint8_t U8(size_t at = 0) const { return TByteReader(p, n).U8At(at); }
    uint16_t U16(size_t at = 0) const { return TByteReader(p, n).U16At(at); }
    // The cast restores the sign: 0xFF38 reads as -200.
    int16_t S16(size_t at = 0) const { return static_cast<int16_t>(U16(at)); }
    uint32_t U32(size_t at = 0) const { return TByteReader(p, n).U32At(at); }
};

void SetPar(TWordParState& s, int prop, int32_t v) {
    SetParProp(s.par, prop, v);
}

void SetParToggle(TWordParState& s, int prop, int32_t v) {
    SetParProp(s.par, prop, ToggleToParFlag(v));
}

// Four packed bytes, lowest first: width in eighths of a point, style, colour number, distance in
// points. 0x01010104 gives width 4 * 20 / 8 = 10 twips, style 1, black and distance 20. Zero means
// no border; all ones gives style 255, which stays distinct from style 0.
TBorderRec BorderFrom80(uint32_t brc) {
    TBorderRec b{0, 0, 0, 0};
    if (brc == 0) return b;
    if (brc == 0xFFFFFFFFu) return {0, 255, kAuto, 0};
    b.Width = static_cast<int32_t>(brc & 0xFF) * 20 / 8;
    b.Style = static_cast<int32_t>((brc >> 8) & 0xFF);
    // Styles past 27 become a single line. This also keeps 255 reserved for the all-ones value
    // handled above.
    if (b.Style > 27) b.Style = 1;
    b.Color = WordColor((brc >> 16) & 0xFF);
    // Five bits hold the distance, so it is at most 31 points, or 620 twips; the top three bits
    // are ignored.
    b.Distance = 20 * static_cast<int32_t>((brc >> 24) & 0x1F);
    return b;
}

// The 16-bit form: bits 0-2 width, 3-4 style, 6-10 colour, 11-15 distance. 0x0049 gives width 15,
// style 1, black and no distance.
TBorderRec BorderFrom6(uint16_t brc) {
    if (brc == 0) return {0, 0, 0, 0};
    if (brc == 0xFFFF) return {0, 255, kAuto, 0};
    TBorderRec b{};
    const int w = brc & 7;
    // Widths 6 and 7 are not multiples of 15 but select a line style of their own, so the style
    // bits are not read for them.
    if (w == 6) {
        b.Width = 15;
        b.Style = 6;
    } else if (w == 7) {
        b.Width = 15;
        b.Style = 22;
    } else {
        b.Width = 15 * w;
        b.Style = (brc >> 3) & 3;
    }
    // Five bits can reach 31; WordColor turns 17 to 31 into automatic.
    b.Color = WordColor((brc >> 6) & 0x1F);
    b.Distance = 20 * ((brc >> 11) & 0x1F);
    return b;
}

TBorderRec BorderFrom64(const TOperand& o, size_t at) {
    // The test looks at the second four bytes alone: when they are zero there is no border,
    // whatever colour comes first.
    if (o.U32(at + 4) == 0) return {0, 0, 0, 0};
    if (o.U32(at + 4) == 0xFFFFFFFFu) return {0, 255, kAuto, 0};
    TBorderRec b = BorderFrom80(o.U32(at + 4) & 0x1FFFFFFu);
    // The colour number decoded by BorderFrom80 is replaced by the full colour in the first four
    // bytes.
    b.Color = static_cast<int32_t>(o.U32(at));
    return b;
}

TWordBorder ToWordBorder(const TBorderRec& b) {
    return {b.Width, b.Style, b.Color, b.Distance};
}

using TParHandler = void (*)(TWordReader& r, TWordParState& s, const TOperand& o, bool styleMode);

// The paragraph border sides by modifier order (top, left, bottom, right, between).
const int kBorderSides[5] = {bdTop, bdLeft, bdBottom, bdRight, bdInside};

// Writes to the reader's border set, not to the paragraph state, because each side arrives in its
// own modifier and the five are interned together. Without BordersChanged, ApplyPapx would not
// store the result.
template <int Side>
void ParBorder80(TWordReader& r, TWordParState&, const TOperand& o, bool) {
    r.Borders.Borders[kBorderSides[Side]] = BorderFrom80(o.U32());
    r.BordersChanged = true;
}
// Same path as ParBorder80, but the border starts at 1, after the operand's length byte.
template <int Side>
void ParBorder64(TWordReader& r, TWordParState&, const TOperand& o, bool) {
    r.Borders.Borders[kBorderSides[Side]] = BorderFrom64(o, 1);
    r.BordersChanged = true;
}
template <int Side>
void ParBorder6(TWordReader& r, TWordParState&, const TOperand& o, bool) {
    r.Borders.Borders[kBorderSides[Side]] = BorderFrom6(o.U16());
    r.BordersChanged = true;
}
// The property number is a template argument, so one body serves several rows while each instance
// still has the plain function signature the table stores.
template <int Prop>
void ParToggle(TWordReader&, TWordParState& s, const TOperand& o, bool) {
    SetParToggle(s, Prop, o.U8());
}
// Reads signed, so a negative value such as a hanging first-line indent survives.
template <int Prop>
void ParS16(TWordReader&, TWordParState& s, const TOperand& o, bool) {
    SetPar(s, Prop, o.S16());
}

// While a style is being read the file's own style number is stored as it stands; for a paragraph
// it is translated to the index of the imported style. The two kinds of number must not be mixed
// in property 15.
void ParIstd(TWordReader& r, TWordParState& s, const TOperand& o, bool styleMode) {
    if (styleMode) {
        SetPar(s, 15, o.U16());
        return;
    }
    SetPar(s, 15, FindImportedStyle(r.Doc.GetStyles(), o.U16()));
}
void ParJc(TWordReader&, TWordParState& s, const TOperand& o, bool) {
    // Alignments 0 to 3 are kept; higher ones fall back to 0.
    SetPar(s, 5, o.U8() < 4 ? o.U8() : 0);
}
void ParInTable(TWordReader& r, TWordParState& s, const TOperand& o, bool) {
    // With tables turned off the paragraph stays ordinary text and the document is not marked as
    // having tables.
    if (r.Doc.GetStateFlag(sfReadNoTables)) return;
    SetPar(s, 20, o.U8());
    r.Doc.SetStateFlag(sfHasTables, true);
}
void ParTtp(TWordReader&, TWordParState& s, const TOperand& o, bool) {
    s.row.rowEnd = o.U8();
}
void ParWidow(TWordReader&, TWordParState& s, const TOperand& o, bool) {
    SetPar(s, 9, o.U8());
}
// -20 marks automatic spacing. Operand 1 stores the marker; another value removes it only if it is
// there, so a measured spacing stays: 240 followed by "off" is still 240, while -20 followed by
// "off" becomes 0.
template <int Prop>
void ParAuto(TWordReader&, TWordParState& s, const TOperand& o, bool) {
    if (o.U8() == 1)
        SetPar(s, Prop, -20);
    else if (GetParProp(s.par, Prop) == -20)
        SetPar(s, Prop, 0);
}
void ParIlvl(TWordReader&, TWordParState& s, const TOperand& o, bool) {
    // There are nine levels, 0 to 8; a larger number falls back to the first.
    SetPar(s, 19, o.U8() < 9 ? o.U8() : 0);
}
void ParIlfo(TWordReader& r, TWordParState& s, const TOperand& o, bool) {
    r.ApplyListToPar(s, o.U16());
}
// Word 6 level of the old numbering: 1-9 give levels 0-8; 12 suppresses the numbering modifier that follows.
void ParNLvlAnm(TWordReader& r, TWordParState& s, const TOperand& o, bool) {
    const uint8_t v = o.U8();
    SetPar(s, 19, v >= 1 && v <= 9 ? v - 1 : 0);
    // Assigned on each call, so a later level other than 12 also cancels a skip that is still
    // pending.
    r.SkipNextAnld = v == 12;
}

// Word 6 numbering (an ANLD): a one-level list of its own for the paragraph.
void ParAnld(TWordReader& r, TWordParState& s, const TOperand& o, bool) {
    // The skip is used up by one ANLD; the next one is read normally.
    if (r.SkipNextAnld) {
        r.SkipNextAnld = false;
        return;
    }
    const size_t a = 1;  // after the length byte
    const int32_t levelProp = GetParProp(s.par, 19);
    // The level comes from a modifier or style applied earlier. Undefined counts as 0, and the
    // clamp keeps the index into Levels valid.
    const int level = levelProp == kUndefined ? 0 : std::clamp<int32_t>(levelProp, 0, 8);
    auto* list = new TAutoList;
    // A paragraph below the first level fills that level alone, so its list cannot be marked as
    // simple.
    list->Simple = level == 0;
    TListLevel& l = list->Levels[level];
    // Both formats are reset first because the lines below set just the properties the ANLD
    // states.
    ClearCharFormat(l.CharFormat);
    l.ParFormat = UndefinedParFormat;
    l.NumberFormat = o.U8(a);
    // Both counts run from the start of the same text: the first is where the leading text ends,
    // the second where the trailing text ends. With counts 1 and 2 and the text "()", "(" goes
    // before the number and ")" after it. If the second is not larger, the trailing text is empty.
    const uint8_t before = std::min<uint8_t>(o.U8(a + 1), 32), after = std::min<uint8_t>(o.U8(a + 2), 32);
    const uint8_t f3 = o.U8(a + 3), f4 = o.U8(a + 4), f5 = o.U8(a + 5);
    // Two bits can hold 3, which is brought down to 2.
    l.Justification = static_cast<uint8_t>(std::min(f3 & 3, 2));
    l.Legal = (f3 >> 2) & 1;  // numbers of the levels above come first
    // Bits 4-7 of f3 say whether a toggle is stated and bits 3-6 of f4 give its value. f3 = 0x10
    // with f4 = 0x08 sets bold on; f3 = 0x10 with f4 = 0 sets it off; with f3 = 0 bold is not
    // stated at all.
    static const int kToggles[4] = {cpBold, cpItalic, cpSmallCaps, cpAllCaps};
    for (int k = 0; k < 4; ++k)
        if (f3 & (0x10 << k)) l.CharFormat[kToggles[k]] = (f4 >> (3 + k)) & 1;
    // Here f4 holds both parts: bit 0 says strike is stated and bit 7 is its value. Bit 1 does the
    // same for underline, whose value is in the low three bits of f5.
    if (f4 & 1) l.CharFormat[cpStrike] = (f4 >> 7) & 1;
    if (f4 & 2) l.CharFormat[cpUnderline] = f5 & 7;
    // The upper five bits of f5 are the colour number. 0, automatic, leaves the colour unstated
    // instead of forcing it, and numbers above 16 are dropped.
    if ((f5 >> 3) <= 16 && (f5 >> 3) > 0) l.CharFormat[cpColor] = WordColor(f5 >> 3);
    const uint16_t ftc = o.U16(a + 6), hps = o.U16(a + 8);
    // A font number outside the imported table leaves the number's font unstated, as a size of 0
    // does for its size.
    if (ftc < r.Fonts.size()) l.CharFormat[cpFont] = r.Fonts[ftc];
    if (hps != 0) l.CharFormat[cpSize] = hps;
    l.StartNumber = static_cast<int16_t>(o.U16(a + 10));
    // The text begins 20 bytes into the structure; bytes 12 to 19, after the start number, are not
    // read.
    const size_t text = a + 20;
    std::string textBefore, textAfter;
    for (uint8_t k = 0; k < before; ++k) textBefore.push_back(static_cast<char>(o.U8(text + k)));
    for (uint8_t k = before; k < after; ++k) textAfter.push_back(static_cast<char>(o.U8(text + k)));
    // Trailing text made of exactly one zero character stands for a full stop.
    if (textAfter == std::string(1, '\0')) textAfter = ".";
    l.TextBefore = textBefore;
    l.TextAfter = textAfter;
    l.LevelText.clear();
    // Going through uint8_t keeps high bytes positive: 0xA7 becomes character 0xA7, where a signed
    // char would widen to a negative value.
    for (char c : textBefore + textAfter) l.LevelText.push_back(static_cast<wchar_t>(static_cast<uint8_t>(c)));
    // The indents are copied as they stand at this point of the block, so indent modifiers that
    // come later do not reach the list. Undefined counts as 0.
    l.ParFormat.FirstIndent = static_cast<int16_t>(GetParProp(s.par, 0) == kUndefined ? 0 : GetParProp(s.par, 0));
    l.ParFormat.LeftIndent = static_cast<int16_t>(GetParProp(s.par, 1) == kUndefined ? 0 : GetParProp(s.par, 1));
    // The handle is read from the list after this call, so Add must leave the object alive.
    r.Doc.AutoLists.Add(list);
    SetPar(s, 18, static_cast<int32_t>(list->Handle()));
}

void ParOutline(TWordReader&, TWordParState& s, const TOperand& o, bool) {
    SetPar(s, 16, o.U8());
}
void ParDcs(TWordReader&, TWordParState& s, const TOperand& o, bool) {
    s.dropCap = o.U16();
}
void ParDropDistance(TWordReader&, TWordParState& s, const TOperand& o, bool) {
    s.dropDistance = o.S16();
}
void ParLine(TWordReader&, TWordParState& s, const TOperand& o, bool) {
    SetPar(s, 2, o.S16());
    SetPar(s, 3, o.S16(2));
}
// Honoured just for a clear pattern with an automatic foreground, where the background alone is
// visible and becomes the fill. Other shading leaves property 23 as it was.
void ParShd(TWordReader&, TWordParState& s, const TOperand& o, bool) {
    // SHD: foreground colour, background colour, pattern (after the length byte).
    if (o.U32(1) == static_cast<uint32_t>(kAuto) && o.U16(9) == 0) SetPar(s, 23, static_cast<int32_t>(o.U32(5)));
}
void ParShd6(TWordReader&, TWordParState& s, const TOperand& o, bool) {
    const uint16_t v = o.U16();
    // Bits 0-4 are the foreground, 5-9 the background and 10-15 the pattern. 0x00E0 has a clear
    // pattern, an automatic foreground and background 7, yellow. A background above 16 changes
    // nothing.
    if ((v & 0x1F) == 0 && (v >> 10) == 0 && ((v >> 5) & 0x1F) <= 16) SetPar(s, 23, WordColor((v >> 5) & 0x1F));
}
// HugePapx: the operand addresses paragraph modifiers in "Data"; they are read there only, never nested.
void ParHuge(TWordReader& r, TWordParState& s, const TOperand& o, bool styleMode) {
    TByteReader data(r.data_.data(), r.data_.size());
    // At that offset stand a 16-bit byte count and then the modifiers themselves.
    data.Seek(o.U32());
    const size_t n = data.U16();
    const uint8_t* sprms = data.Bytes(n);
    // When the counted bytes cannot be had, the state is left unchanged.
    if (!sprms) return;
    // Applied at this point of the outer block, so modifiers after this one still override what it
    // set. Depth 1 makes ApplyParSprm pass over further huge modifiers; otherwise a block that
    // names its own offset would recurse without end.
    r.ApplyParSprm(sprms, n, s, styleMode, 1);
}

// ---- tables

void TabJc(TWordReader&, TWordParState& s, const TOperand& o, bool) {
    s.row.alignment = o.U8();
}
void TabLeft(TWordReader&, TWordParState& s, const TOperand& o, bool) {
    // Works on boundaries that already exist, so the row definition must come earlier in the
    // block.
    if (s.row.cellCount == kUndefined || s.row.bounds[0] == kUndefined) return;
    const int32_t gap = s.row.gapHalf == kUndefined ? 0 : s.row.gapHalf;
    // Places the first boundary at the new left edge less half the gap. With left 200, gap 108 and
    // a first boundary of -108 the shift is 200, giving 92. Moving all the boundaries by the same
    // amount keeps the cell widths.
    const int32_t shift = o.S16() - gap - s.row.bounds[0];
    // A row of n cells has n + 1 boundaries, hence the inclusive end.
    for (int i = 0; i <= s.row.cellCount; ++i) s.row.bounds[i] += shift;
}
void TabGap(TWordReader&, TWordParState& s, const TOperand& o, bool) {
    const int32_t old = s.row.gapHalf == kUndefined ? 0 : s.row.gapHalf;
    s.row.gapHalf = o.S16();
    // Keeps the first boundary plus half the gap constant, so the text edge of the first cell
    // stays put: when the gap goes from 0 to 108, a first boundary of 0 moves to -108. The other
    // boundaries do not move.
    if (s.row.bounds[0] != kUndefined) s.row.bounds[0] += old - s.row.gapHalf;
}
void TabCantSplit(TWordReader&, TWordParState& s, const TOperand& o, bool) {
    s.row.cantSplit = o.U8();
}
void TabHeader(TWordReader&, TWordParState& s, const TOperand& o, bool) {
    s.row.header = o.U8();
}
void TabHeight(TWordReader&, TWordParState& s, const TOperand& o, bool) {
    // Kept signed because Word uses a negative height for an exact one and a positive height for a
    // minimum.
    s.row.height = o.S16();
}
// The definition: itcMac (at most 63 taken), the boundaries, then whole cell descriptors only.
void DefTable(TWordReader&, TWordParState& s, const TOperand& o, bool word97) {
    const size_t base = 2;  // after the 16-bit length
    const int count = std::min<int>(o.U8(base), kWordMaxCells);
    // The unclamped count is still needed to find the descriptors, which follow all the declared
    // boundaries. With 70 declared, 63 cells are taken but the descriptors start at 3 + 2 * 71 =
    // 145.
    const int declared = o.U8(base);
    s.row.cellCount = count;
    for (int i = 0; i <= count; ++i) s.row.bounds[i] = o.S16(base + 1 + 2 * i);
    size_t at = base + 1 + 2 * (declared + 1);
    const size_t size = word97 ? 20 : 10;
    // A descriptor cut off by the end of the operand stops the loop; the cells after it keep what
    // they held before.
    for (int i = 0; i < count && at + size <= o.n; ++i, at += size) {
        TWordCell& c = s.row.cells[i];
        const uint16_t flags = o.U16(at);
        if (word97) {
            // The two merge bits agree with the codes in TabVertMerge: flags 0x0060 set both, the
            // same as code 3 there, and 0x0020 alone matches code 1.
            c.vertMerge = (flags >> 5) & 1;
            c.mergeRestart = (flags >> 6) & 1;
            c.vertAlign = (flags >> 7) & 3;
            c.hide = ((flags >> 14) & 3) == 1;
            // The four borders follow the flags and another 16-bit field, 4 bytes each: 4 + 4 * 4
            // makes the 20-byte descriptor.
            for (int b = 0; b < 4; ++b) c.borders[b] = ToWordBorder(BorderFrom80(o.U32(at + 4 + 4 * b)));
        } else {
            // In Word 6 they follow the flags directly, 2 bytes each: 2 + 4 * 2 makes 10.
            for (int b = 0; b < 4; ++b) c.borders[b] = ToWordBorder(BorderFrom6(o.U16(at + 2 + 2 * b)));
        }
    }
}
void DefTable97(TWordReader& r, TWordParState& s, const TOperand& o, bool) {
    DefTable(r, s, o, true);
}
void DefTable6(TWordReader& r, TWordParState& s, const TOperand& o, bool) {
    DefTable(r, s, o, false);
}
void TabShd80(TWordReader&, TWordParState& s, const TOperand& o, bool) {
    // The length byte counts bytes and each shading takes two, so the cell count follows from it.
    const int count = std::min<int>(o.U8() / 2, kWordMaxCells);
    for (int i = 0; i < count; ++i) {
        const uint16_t v = o.U16(1 + 2 * i);
        // Pattern 1 is solid and hides the background, so the foreground is what shows. 0x0402 has
        // pattern 1 and foreground 2, which gives blue.
        s.row.cells[i].shading = (v >> 10) == 1 ? WordColor(v & 0x1F) : WordColor((v >> 5) & 0x1F);
    }
}
// A 10-byte SHD: the fill (the foreground when the pattern is solid, else the background) and a percentage
// pattern's colour and share.
void ReadShd(const TOperand& o, size_t at, int32_t& fill, int32_t& patternColor, int32_t& pattern) {
    const uint16_t ipat = o.U16(at + 8);
    // The foreground colour is at the start of the SHD, the background 4 bytes on and the pattern
    // 8 bytes on.
    fill = static_cast<int32_t>(ipat == 1 ? o.U32(at) : o.U32(at + 4));
    const int32_t share = WordPatternShare(ipat);
    pattern = share;
    // A pattern colour is meaningful only with a share above zero; otherwise it is marked
    // undefined.
    patternColor = share ? static_cast<int32_t>(o.U32(at)) : kUndefined;
}

void TabShd(TWordReader&, TWordParState& s, const TOperand& o, bool) {
    // Whole entries are counted: a length of 30 gives three cells, and so does 35.
    const int count = std::min<int>(o.U8() / 10, kWordMaxCells);
    for (int i = 0; i < count; ++i) {
        TWordCell& c = s.row.cells[i];
        ReadShd(o, 1 + 10 * static_cast<size_t>(i), c.shading, c.patternColor, c.pattern);
    }
}
void TabSetShdTable(TWordReader&, TWordParState& s, const TOperand& o, bool) {
    // Without room for one full SHD the table's shading stays as it was.
    if (o.U8() < 10) return;
    ReadShd(o, 1, s.row.shading, s.row.patternColor, s.row.pattern);
}
// The table's six borders: top, left, bottom, right, inside horizontal, inside vertical.
void TabBorders80(TWordReader&, TWordParState& s, const TOperand& o, bool) {
    // A shorter operand sets the leading sides only; the limit of six protects the borders array
    // from a large length byte.
    const int count = std::min(o.U8() / 4, 6);
    for (int b = 0; b < count; ++b) s.row.borders[b] = ToWordBorder(BorderFrom80(o.U32(1 + 4 * size_t(b))));
}
void TabBorders(TWordReader&, TWordParState& s, const TOperand& o, bool) {
    // The same layout with 8-byte borders, so a full set has a length of 48.
    const int count = std::min(o.U8() / 8, 6);
    for (int b = 0; b < count; ++b) s.row.borders[b] = ToWordBorder(BorderFrom64(o, 1 + 8 * size_t(b)));
}
void TabVertMerge(TWordReader&, TWordParState& s, const TOperand& o, bool) {
    const int cell = o.U8(1);
    // Cell numbers past the array are ignored; the row's current cell count is not consulted.
    if (cell >= kWordMaxCells) return;
    TWordCell& c = s.row.cells[cell];
    // 0 clears the merge, 1 continues the one from above and 3 starts a new one. Other codes leave
    // the cell alone.
    switch (o.U8(2)) {
        case 0: c.vertMerge = 0; c.mergeRestart = 0; break;
        case 1: c.vertMerge = 1; c.mergeRestart = 0; break;
        case 3: c.vertMerge = 1; c.mergeRestart = 1; break;
        default: break;
    }
}
void TabVertAlign(TWordReader&, TWordParState& s, const TOperand& o, bool) {
    // The first cell is included and the limit is not, so a first cell at or above the limit
    // changes nothing.
    for (int i = o.U8(1); i < std::min<int>(o.U8(2), kWordMaxCells); ++i) s.row.cells[i].vertAlign = o.U8(3);
}
void TabWidth(TWordReader&, TWordParState& s, const TOperand& o, bool) {
    // Unit 2 is Word's fiftieths of a percent, so 2500 means half the available width. Widths in
    // other units are stored as 0.
    s.row.width = o.U8() == 2 ? o.U16(1) : 0;
}
// Cell widths: cells itcFirst .. itcLim - 1 become dxaCol wide; later boundaries move by the change.
void TabDxaCol(TWordReader&, TWordParState& s, const TOperand& o, bool) {
    if (s.row.cellCount == kUndefined) return;
    const int first = o.U8(), lim = std::min<int>(o.U8(1), s.row.cellCount);
    const int32_t width = o.S16(2);
    if (first >= lim || s.row.bounds[first] == kUndefined) return;
    // Taken before the loop below overwrites this boundary, because the cells after the range move
    // by the difference.
    const int32_t oldEnd = s.row.bounds[lim];
    // With boundaries 0, 100, 200, 300 and the first cell made 150 wide, boundary 1 becomes 150
    // and the rest move by 50, giving 0, 150, 250, 350.
    for (int i = first; i < lim; ++i) s.row.bounds[i + 1] = s.row.bounds[i] + width;
    const int32_t change = s.row.bounds[lim] - oldEnd;
    for (int i = lim + 1; i <= s.row.cellCount; ++i) s.row.bounds[i] += change;
}

// Cells move with their descriptors and margins; the shading stays with the position.
void MoveCell(TWordRowState& row, int from, int to) {
    const int32_t shading = row.cells[to].shading;
    row.cells[to] = row.cells[from];
    row.cells[to].shading = shading;
}
// Resets a cell but keeps its shading, in line with MoveCell.
void ClearCell(TWordRowState& row, int i) {
    const int32_t shading = row.cells[i].shading;
    row.cells[i] = TWordCell{};
    row.cells[i].shading = shading;
}

// Insert cells: a row holds at most 63, so an insertion that would pass that inserts fewer.
void TabInsert(TWordReader&, TWordParState& s, const TOperand& o, bool) {
    TWordRowState& row = s.row;
    const int n = row.cellCount, at = o.U8();
    // An insertion point equal to the cell count is allowed and appends; a point further right is
    // refused.
    if (n == kUndefined || n < at) return;
    const int count = std::min<int>(o.U8(1), kWordMaxCells - n);
    const int32_t width = o.S16(2);
    if (count <= 0 || row.bounds[at] == kUndefined) return;
    // Runs from the last cell down, since source and target ranges can overlap and going up would
    // overwrite cells not yet moved.
    for (int i = n - 1; i >= at; --i) MoveCell(row, i, i + count);
    // Boundary `at` stays; those right of it move by the whole inserted width. One 50-wide cell
    // inserted at 1 into 0, 100, 200 first moves 200 to 250, then the loop below fills in 150,
    // giving 0, 100, 150, 250.
    for (int i = n; i > at; --i)
        row.bounds[i + count] = row.bounds[i] == kUndefined ? kUndefined : row.bounds[i] + count * width;
    for (int i = at; i < at + count; ++i) {
        ClearCell(row, i);
        row.bounds[i + 1] = row.bounds[i] + width;
    }
    row.cellCount = n + count;
}

void TabDelete(TWordReader&, TWordParState& s, const TOperand& o, bool) {
    TWordRowState& row = s.row;
    const int n = row.cellCount;
    if (n == kUndefined) return;
    const int first = o.U8(), lim = std::min<int>(o.U8(1), n);
    if (first >= lim) return;
    // An undefined boundary makes the width unknown, so the remaining boundaries are then not
    // moved.
    const int32_t removed = row.bounds[lim] == kUndefined || row.bounds[first] == kUndefined
                                ? 0
                                : row.bounds[lim] - row.bounds[first];
    const int gone = lim - first;
    // Cells move left, so running upwards never overwrites one that is still to be moved.
    for (int i = lim; i < n; ++i) MoveCell(row, i, i - gone);
    // Deleting the middle cell of 0, 100, 250, 400 removes 150, so the last boundary becomes 250
    // and the row reads 0, 100, 250.
    for (int i = lim + 1; i <= n; ++i)
        row.bounds[i - gone] = row.bounds[i] == kUndefined ? kUndefined : row.bounds[i] - removed;
    // The freed places at the end are emptied, so that a later insertion or definition does not
    // meet old cells or boundaries.
    for (int i = n - gone; i < n; ++i) {
        ClearCell(row, i);
        row.bounds[i + 1] = kUndefined;
    }
    row.cellCount = n - gone;
}

// Cell padding: bits 1, 2, 4, 8 of grfbrc name the top, left, bottom and right margin (model order left, top,
// right, bottom).
void SetPadding(int32_t (&margins)[4], uint8_t sides, int32_t width) {
    // A side whose bit is clear keeps its margin, so several modifiers can build up the four
    // sides.
    if (sides & 1) margins[1] = width;
    if (sides & 2) margins[0] = width;
    if (sides & 4) margins[3] = width;
    if (sides & 8) margins[2] = width;
}
void TabCellPadding(TWordReader&, TWordParState& s, const TOperand& o, bool) {
    const int first = o.U8(1), lim = std::min<int>(o.U8(2), kWordMaxCells);
    for (int i = first; i < lim; ++i) SetPadding(s.row.cells[i].margins, o.U8(3), o.S16(5));
}
// Ignores the cell range in the operand and sets the margins of the row as a whole, kept apart
// from those of single cells.
void TabCellPaddingDefault(TWordReader&, TWordParState& s, const TOperand& o, bool) {
    SetPadding(s.row.defaultMargins, o.U8(3), o.S16(5));
}

// One colour per cell for one side of its border (order top, left, bottom, right).
template <int Side>
void TabBorderColor(TWordReader&, TWordParState& s, const TOperand& o, bool) {
    const int count = std::min<int>(o.U8() / 4, kWordMaxCells);
    for (int i = 0; i < count; ++i) {
        const uint32_t cv = o.U32(1 + 4 * size_t(i));
        // Changes the colour only, leaving width and style from the cell definition. It has to
        // come after the definition, which replaces whole borders. A high byte of 0xFF means
        // automatic; otherwise that byte is dropped.
        s.row.cells[i].borders[Side].color = (cv >> 24) == 0xFF ? kAuto : static_cast<int32_t>(cv & 0xFFFFFF);
    }
}

void TabBorderTypes(TWordReader&, TWordParState& s, const TOperand& o, bool) {
    const int count = std::min<int>(o.U8() / 4, kWordMaxCells);
    for (int i = 0; i < count; ++i)
        for (int side = 0; side < 4; ++side) {
            const int style = o.U8(1 + 4 * size_t(i) + side);
            // The same limit as in BorderFrom80: a style past 27 becomes a single line.
            s.row.cells[i].borders[side].style = style > 27 ? 1 : style;
        }
}

// The stops of an interned tab table into a working list.
void CopyTabTable(TList& into, int32_t index) {
    // Cleared first, so an undefined, zero or unknown index leaves an empty list.
    into.Clear();
    if (index == kUndefined || index <= 0) return;
    if (const TTabTable* table = TabManager().GetTable(index))
        for (int i = 0; i < table->Count(); ++i) into.AddInt(table->IntAt(i));
}

// A tab change: deletions (with a tolerance each for the plain form), then additions; the set is interned.
void ParChgTabs(TWordReader& r, TWordParState& s, const TOperand& o, bool styleMode, bool relativeToStyle) {
    // The stops are edited in a working copy and interned again, since an interned table can be
    // shared by other paragraphs and styles.
    TList stops;
    const TStyleList& styles = r.Doc.GetStyles();
    if (styleMode) {
        // A style starts from the stops of the style it is based on; without a valid base it
        // starts from none.
        if (r.TabBaseStyle >= 0 && r.TabBaseStyle < styles.Count())
            CopyTabTable(stops, GetParProp(styles.GetStyle(r.TabBaseStyle)->ParFormat, 17));
    } else if (relativeToStyle) {
        const int32_t style = GetParProp(s.par, 15);
        const int32_t styleTabs = style != kUndefined && style >= 0 && style < styles.Count()
                                      ? GetParProp(styles.GetStyle(style)->ParFormat, 17)
                                      : 0;
        // The plain form edits the stops the paragraph has now, while this form starts from its
        // style's stops. It falls back to the paragraph's own when the style has none.
        CopyTabTable(stops, styleTabs != kUndefined && styleTabs > 0 ? styleTabs : GetParProp(s.par, 17));
    } else {
        CopyTabTable(stops, GetParProp(s.par, 17));
    }
    size_t at = 1;  // after the operand's length byte
    const int deletions = o.U8(at++);
    // In the plain form the tolerances follow all the positions, one for each; the other form has
    // no such array and matches exactly.
    const size_t closeAt = at + 2u * deletions;
    for (int i = 0; i < deletions; ++i) {
        const int32_t position = o.S16(at + 2u * i);
        const int32_t tolerance = relativeToStyle ? 0 : std::abs(static_cast<int32_t>(o.S16(closeAt + 2u * i)));
        // Runs backwards because deleting shifts the later entries down.
        for (int k = stops.Count() - 1; k >= 0; --k) {
            const int32_t p = TabStopPosition(stops.IntAt(k));
            // Both ends count: position 720 with tolerance 25 deletes stops from 695 to 745.
            if (p >= position - tolerance && p <= position + tolerance) stops.Delete(k);
        }
    }
    // Steps over the deletions: two of them take 8 bytes with tolerances and 4 without.
    at += (relativeToStyle ? 2u : 4u) * deletions;
    const int additions = o.U8(at++);
    const size_t kinds = at + 2u * additions;
    // Stops at the first addition whose kind byte lies outside the operand; it would otherwise
    // read as 0 and add a stop the file does not hold.
    for (int i = 0; i < additions && kinds + i < o.n; ++i) {
        const int32_t position = o.S16(at + 2u * i);
        const uint8_t tbd = o.U8(kinds + i);
        // An addition replaces a stop already at its position. For kind 6, skipped just below, the
        // removal is the whole effect.
        RemoveTabStop(stops, std::max(position, kMinTabPosition));
        const int kind = tbd & 7;
        if (kind == 6) continue;
        // Bits 0-2 are the kind and 3-5 the leader: 0x0A gives kind 2 with leader 1. Any leader
        // with bit 0x20 set becomes 3, and kinds 5 and 7 become 0.
        const int leader = (tbd & 0x20) ? 3 : (tbd >> 3) & 7;
        AddTabStop(stops, PackTabStop(position, kind > 4 ? 0 : kind, leader));
    }
    // Sorted before interning, so the same stops added in a different order give the same list.
    SortTabStops(stops);
    SetPar(s, 17, TabManager().GetTableIndex(stops));
}
void ParChgTabsPapx(TWordReader& r, TWordParState& s, const TOperand& o, bool styleMode) {
    ParChgTabs(r, s, o, styleMode, true);
}
void ParChgTabsPlain(TWordReader& r, TWordParState& s, const TOperand& o, bool styleMode) {
    ParChgTabs(r, s, o, styleMode, false);
}

// The lookup takes the first row that matches. Several codes may share a handler, as 0x2403 and
// 0x2461 both do with ParJc.
struct TParSprm {
    uint16_t code97;
    uint8_t code6;  // 0: none in Word 6
    TParHandler fn;
};

// clang-format off
const TParSprm kParSprms[] = {
    {0x4600, 2, ParIstd},
    {0x2403, 5, ParJc}, {0x2461, 0, ParJc},
    {0x2405, 7, ParToggle<7>}, {0x2406, 8, ParToggle<6>}, {0x2407, 9, ParToggle<8>},
    {0x240C, 14, ParToggle<14>}, {0x242A, 44, ParToggle<10>}, {0x246D, 0, ParToggle<13>},
    {0x2416, 24, ParInTable}, {0x2417, 25, ParTtp}, {0x2431, 51, ParWidow},
    {0x245B, 0, ParAuto<11>}, {0x245C, 0, ParAuto<12>},
    {0x260A, 0, ParIlvl}, {0x2640, 0, ParOutline}, {0x460B, 0, ParIlfo},
    {0, 12, ParAnld}, {0, 13, ParNLvlAnm},
    {0x442C, 46, ParDcs}, {0x842F, 49, ParDropDistance},
    {0x6412, 20, ParLine},
    {0x6424, 0, ParBorder80<0>}, {0x6425, 0, ParBorder80<1>}, {0x6426, 0, ParBorder80<2>},
    {0x6427, 0, ParBorder80<3>}, {0x6428, 0, ParBorder80<4>},
    {0xC64E, 0, ParBorder64<0>}, {0xC64F, 0, ParBorder64<1>}, {0xC650, 0, ParBorder64<2>},
    {0xC651, 0, ParBorder64<3>}, {0xC652, 0, ParBorder64<4>},
    {0, 38, ParBorder6<0>}, {0, 39, ParBorder6<1>}, {0, 40, ParBorder6<2>}, {0, 41, ParBorder6<3>},
    {0, 42, ParBorder6<4>},
    {0x840E, 16, ParS16<4>}, {0x845D, 0, ParS16<4>},
    {0x840F, 17, ParS16<1>}, {0x845E, 0, ParS16<1>},
    {0x8411, 19, ParS16<0>}, {0x8460, 0, ParS16<0>},
    {0xA413, 21, ParS16<11>}, {0xA414, 22, ParS16<12>},
    {0xC64D, 0, ParShd}, {0, 47, ParShd6},
    {0x6645, 0, ParHuge}, {0x6646, 0, ParHuge},
    {0xC60D, 15, ParChgTabsPapx}, {0xC615, 23, ParChgTabsPlain},
    {0x5400, 182, TabJc}, {0x9601, 183, TabLeft}, {0x9602, 184, TabGap}, {0x3403, 185, TabCantSplit},
    {0x3404, 186, TabHeader}, {0x9407, 189, TabHeight},
    {0xD608, 0, DefTable97}, {0, 190, DefTable6},
    {0xD609, 191, TabShd80}, {0xD612, 0, TabShd}, {0xD660, 0, TabSetShdTable},
    {0xD605, 0, TabBorders80}, {0xD613, 0, TabBorders},
    {0xD62B, 0, TabVertMerge}, {0xD62C, 0, TabVertAlign}, {0xF614, 0, TabWidth}, {0x7623, 196, TabDxaCol},
    {0x7621, 194, TabInsert}, {0x5622, 195, TabDelete},
    {0xD632, 0, TabCellPadding}, {0xD634, 0, TabCellPaddingDefault},
    {0xD61A, 0, TabBorderColor<0>}, {0xD61B, 0, TabBorderColor<1>}, {0xD61C, 0, TabBorderColor<2>},
    {0xD61D, 0, TabBorderColor<3>}, {0xD662, 0, TabBorderTypes},
};
// clang-format on

// ---- characters

using TCharHandler = void (*)(TWordReader& r, TWordCharState& s, const TOperand& o);

// Storing 129 over a stored 129 makes the toggle undefined (the style's value applies).
void SetCharToggle(TWordCharState& s, int prop, int32_t v) {
    // Three modifiers of 129 in a row thus leave 129, undefined and 129 again, while 129 after a 1
    // simply replaces it.
    if (v == 129 && s.v[prop] == 129)
        s.v[prop] = kUndefined;
    else
        s.v[prop] = v;
}
template <int Prop>
void CharToggle(TWordReader&, TWordCharState& s, const TOperand& o) {
    SetCharToggle(s, Prop, o.U8());
}
template <int Extra>
void CharExtra(TWordReader&, TWordCharState& s, const TOperand& o) {
    s.extra[Extra] = o.U8();
}
void CharHighlight(TWordReader&, TWordCharState& s, const TOperand& o) {
    s.v[cpHighlight] = WordColor(o.U8() & 0x1F);
}
void CharKul(TWordReader&, TWordCharState& s, const TOperand& o) {
    // Underline kinds outside this list, 5 for instance, are shown as a single underline. 0 is in
    // the list so that underlining can be turned off.
    static const uint8_t kKept[] = {0, 1, 2, 3, 4, 6, 7, 9, 10, 11, 20, 23, 25, 26, 27, 39, 43, 55};
    const uint8_t v = o.U8();
    s.v[cpUnderline] = std::find(std::begin(kKept), std::end(kKept), v) != std::end(kKept) ? v : 1;
}
void CharIco(TWordReader&, TWordCharState& s, const TOperand& o) {
    s.v[cpColor] = WordColor(o.U8());
}
void CharIss(TWordReader&, TWordCharState& s, const TOperand& o) {
    s.v[cpVertPos] = o.U8();
}
void CharHpsPos(TWordReader&, TWordCharState& s, const TOperand& o) {
    // The file counts half points. The division drops the remainder towards zero, so 3 gives 1 and
    // -3 gives -1.
    s.v[cpOffset] = o.S16() / 2;
}
void CharKern(TWordReader&, TWordCharState& s, const TOperand& o) {
    s.v[cpKerning] = o.S16();
}
void CharScale(TWordReader&, TWordCharState& s, const TOperand& o) {
    // A scale outside 1 to 600 is ignored, and the value set before it stays.
    if (o.U16() >= 1 && o.U16() <= 600) s.v[cpScale] = o.U16();
}
void CharLid(TWordReader&, TWordCharState& s, const TOperand& o) {
    s.v[cpLanguage] = LanguageIdFromPrimary(o.U16());
}
void CharHps(TWordReader&, TWordCharState& s, const TOperand& o) {
    s.v[cpSize] = o.U16();
}
// Font numbers index the file's font table, which Fonts maps to the document's fonts. An unknown
// number gives the default font, unlike the symbol handlers, which then leave the font alone.
int32_t FontOf(TWordReader& r, uint32_t ftc) {
    return ftc < r.Fonts.size() ? r.Fonts[ftc] : DefaultCharFormat[cpFont];
}
void CharFtc(TWordReader& r, TWordCharState& s, const TOperand& o) {
    s.v[cpFont] = FontOf(r, o.U16());
}
void CharEastFtc(TWordReader& r, TWordCharState& s, const TOperand& o) {
    s.extra[ceEastFont] = FontOf(r, o.U16());
}
void CharCv(TWordReader&, TWordCharState& s, const TOperand& o) {
    // The value is stored whole; Word's automatic colour, 0xFF000000, is the same number as kAuto
    // and needs no translation.
    s.v[cpColor] = static_cast<int32_t>(o.U32());
}
void CharCvUl(TWordReader&, TWordCharState& s, const TOperand& o) {
    s.v[cpUnderlineColor] = static_cast<int32_t>(o.U32());
}
void CharPicLocation(TWordReader&, TWordCharState& s, const TOperand& o) {
    s.extra[cePicLocation] = static_cast<int32_t>(o.U32());
    // Marks the character as special too, so that a location alone is enough even if no separate
    // special modifier is present.
    s.extra[ceSpecial] = 1;
}
void CharObjLocation(TWordReader&, TWordCharState& s, const TOperand& o) {
    s.extra[ceObjLocation] = static_cast<int32_t>(o.U32());
}
void CharSymbol97(TWordReader& r, TWordCharState& s, const TOperand& o) {
    // The low 16 bits are the font number and the high 16 the character; CharSymbol6 builds the
    // same layout.
    s.extra[ceSymbol] = static_cast<int32_t>(o.U32());
    if (o.U16() < r.Fonts.size()) s.v[cpFont] = r.Fonts[o.U16()];
    s.extra[ceSpecial] = 1;
}
// Packs the Word 6 operand into the Word 97 layout: font 3 with character 0xB7 becomes 0x00B70003.
void CharSymbol6(TWordReader& r, TWordCharState& s, const TOperand& o) {
    // The length byte, the font number, the character.
    s.extra[ceSymbol] = static_cast<int32_t>(o.U16(1) | uint32_t(o.U8(3)) << 16);
    if (o.U16(1) < r.Fonts.size()) s.v[cpFont] = r.Fonts[o.U16(1)];
    s.extra[ceSpecial] = 1;
}
void CharSpace(TWordReader&, TWordCharState& s, const TOperand& o) {
    s.v[cpSpacing] = o.S16();
}
void CharShd(TWordReader&, TWordCharState& s, const TOperand& o) {
    // The same condition as in ParShd. The result shares a property with CharHighlight, so
    // whichever modifier comes later in the block wins.
    if (o.U32(1) == static_cast<uint32_t>(kAuto) && o.U16(9) == 0) s.v[cpHighlight] = static_cast<int32_t>(o.U32(5));
}
void CharIstd(TWordReader&, TWordCharState& s, const TOperand& o) {
    // Stored as the file's style number, without the lookup ParIstd makes for paragraphs.
    s.v[cpCharStyle] = o.U16();
}

struct TCharSprm {
    uint16_t code97;
    uint8_t code6;
    TCharHandler fn;
};

// clang-format off
const TCharSprm kCharSprms[] = {
    {0x0800, 65, CharExtra<ceDeleted>}, {0x0806, 71, CharExtra<ceData>}, {0x080A, 75, CharExtra<ceOle>},
    {0x0835, 85, CharToggle<cpBold>}, {0x0836, 86, CharToggle<cpItalic>}, {0x0837, 87, CharToggle<cpStrike>},
    {0x0838, 88, CharToggle<cpOutline>}, {0x0839, 89, CharToggle<cpShadow>},
    {0x083A, 90, CharToggle<cpSmallCaps>}, {0x083B, 91, CharToggle<cpAllCaps>},
    {0x0854, 0, CharToggle<cpEngrave>}, {0x0858, 0, CharToggle<cpEmboss>}, {0x2A53, 0, CharToggle<cpDoubleStrike>},
    {0x0855, 117, CharExtra<ceSpecial>}, {0x0856, 118, CharExtra<ceObject>},
    {0x286F, 0, CharExtra<ceEastHint>}, {0x2A0C, 0, CharHighlight}, {0x2A3E, 94, CharKul}, {0x2A42, 98, CharIco},
    {0x2A48, 104, CharIss}, {0x4845, 101, CharHpsPos}, {0x484B, 107, CharKern}, {0x4852, 0, CharScale},
    {0x486D, 97, CharLid}, {0x4A30, 80, CharIstd}, {0x4A43, 99, CharHps}, {0x4A4F, 93, CharFtc},
    {0x4A50, 0, CharEastFtc}, {0x680E, 0, CharObjLocation}, {0x6870, 0, CharCv}, {0x6877, 0, CharCvUl},
    {0x6A03, 68, CharPicLocation}, {0x6A09, 0, CharSymbol97}, {0, 74, CharSymbol6}, {0x8840, 96, CharSpace},
    {0xCA71, 0, CharShd},
};
// clang-format on

// ---- sections

struct TSectSprm {
    uint16_t code97;
    uint8_t code6;
    uint8_t value;  // TWordSectValue
    // Matters for operands of two bytes or more; a single byte is read unsigned either way.
    bool isSigned;
    int8_t add;     // added to the operand (the column count is stored less one)
};

// clang-format off
const TSectSprm kSectSprms[] = {
    {0x301D, 162, svOrientation, false, 0}, {0xB01F, 164, svPageWidth, false, 0},
    {0xB020, 165, svPageHeight, false, 0}, {0xB021, 166, svLeft, true, 0}, {0xB022, 167, svRight, true, 0},
    {0x9023, 168, svTop, true, 0}, {0x9024, 169, svBottom, true, 0}, {0xB017, 156, svHeader, true, 0},
    {0xB018, 157, svFooter, true, 0}, {0x300A, 143, svTitlePage, false, 0}, {0, 153, svHdrKinds, false, 0},
    {0x500B, 144, svColumns, false, 1}, {0x3009, 142, svBreak, false, 0}, {0x3005, 138, svEvenly, false, 0},
    {0x900C, 145, svColSpacing, false, 0}, {0x3019, 158, svLineBetween, false, 0},
    {0x300E, 147, svPgnFormat, false, 0}, {0x501C, 161, svPgnStart, false, 0},
    {0x3011, 150, svPgnRestart, false, 0}, {0x303B, 0, svFtnPos, false, 0}, {0x5040, 0, svFtnFormat, false, 0},
    {0x503F, 0, svFtnStart, false, 0}, {0x303C, 0, svFtnRestart, false, 0}, {0x5042, 0, svEdnFormat, false, 0},
    {0x5041, 0, svEdnStart, false, 0}, {0x303E, 0, svEdnRestart, false, 0}, {0x3012, 151, svEndnoteHere, false, 0},
    {0x3013, 152, svLnRestart, false, 0}, {0x5015, 154, svLnCountBy, false, 0}, {0x9016, 155, svLnDistance, false, 0},
    {0x501B, 160, svLnStart, false, 0},
};
// clang-format on

// The code of the modifier of len bytes at p.
uint16_t CodeAt(const uint8_t* p, size_t len, bool word97) {
    TByteReader r(p, len);
    return word97 ? r.U16At(0) : r.U8At(0);
}

// Walks a block of modifiers, handing each to `use` with its row (nullptr when no row knows the code);
// one whose length does not fit ends the block.
template <typename Row, size_t N, typename Use>
void ForEachSprm(const uint8_t* p, size_t n, bool word97, const Row (&rows)[N], Use use) {
    while (n > 0) {
        // The length covers the code as well as the operand, so adding it leads to the next
        // modifier.
        const size_t len = SprmLength(p, n, word97);
        // Going on with a length of 0 would never advance.
        if (len == 0) return;
        const uint16_t code = CodeAt(p, len, word97);
        // The code takes two bytes in Word 97 and one in Word 6; the rest, including any length
        // byte, is the operand.
        const size_t head = word97 ? 2 : 1;
        const Row* row = nullptr;
        for (const Row& s : rows)
            if (word97 ? s.code97 == code : (s.code6 != 0 && s.code6 == code)) {
                row = &s;
                break;
            }
        // Called for unknown codes too, because ApplySectSprm handles the column widths and
        // spacings without a row.
        use(row, code, TOperand{p + head, len - head});
        p += len;
        n -= len;
    }
}

}  // namespace

// Indexed by TWordSectValue, so the order must follow that enum. The measures are in twips: 12240
// by 15840 is 8.5 by 11 inches. Entries of kUndefined stay undefined even after the defaults are
// filled in.
const int32_t kWordSectDefaults[kWordSectValueCount] = {
    1, 12240, 15840, 1800, 1800, 1440, 1440, 720, 720, 0, 0, 0, 2, 1, 720, 0, 0, 1, 0,
    kUndefined, kUndefined, kUndefined, kUndefined, kUndefined, kUndefined, kUndefined, 1, 0, 0, 0, 0};

// Adds to the state it is given without resetting it. A hugeDepth of 0 means the block did not
// itself come from a huge modifier.
void TWordReader::ApplyParSprm(const uint8_t* p, size_t n, TWordParState& state, bool styleMode, int hugeDepth) {
    ForEachSprm(p, n, Fib.word97, kParSprms, [&](const TParSprm* s, uint16_t, const TOperand& o) {
        // A huge block is never followed from inside another.
        if (s && !(s->fn == ParHuge && hugeDepth > 0)) s->fn(*this, state, o, styleMode);
    });
}

void TWordReader::ApplyCharSprm(const uint8_t* p, size_t n, TWordCharState& state) {
    ForEachSprm(p, n, Fib.word97, kCharSprms, [&](const TCharSprm* s, uint16_t, const TOperand& o) {
        if (s) s->fn(*this, state, o);
    });
}

void TWordReader::ApplySectSprm(const uint8_t* p, size_t n, TWordSectState& state) {
    const bool word97 = Fib.word97;
    ForEachSprm(p, n, word97, kSectSprms, [&](const TSectSprm* s, uint16_t code, const TOperand& o) {
        if (s) {
            // The operand's size decides how it is read: two bytes or more as 16 bits, otherwise
            // one byte.
            const int32_t v = o.n >= 2 ? (s->isSigned ? o.S16() : o.U16()) : o.U8();
            // The column count is stored less one, so operand 1 gives two columns.
            state.v[s->value] = v + s->add;
            return;
        }
        // Column i's width or spacing: the column byte, then 16 bits; indexes of 64 and above are ignored.
        const bool width = word97 ? code == 0xF203 : code == 136;
        const bool spacing = word97 ? code == 0xF204 : code == 137;
        const uint8_t column = o.U8();
        if ((width || spacing) && column < 64) (width ? state.colWidth : state.colSpacing)[column] = o.S16(1);
    });
}

void TWordReader::ApplyGrpprl(const uint8_t* p, size_t n, int kind, bool styleMode) {
    // Only kind 1, paragraph modifiers, has an effect. They go on top of whatever ParState already
    // holds.
    if (kind == 1) ApplyParSprm(p, n, ParState, styleMode, 0);
}

void TWordReader::ApplyPapx(const uint8_t* p, size_t n, TWordParState& state, bool styleMode) {
    state = TWordParState{};
    state.par = UndefinedParFormat;
    // Outside style mode the block opens with the style number, two bytes in Word 97 and one in
    // Word 6. The style's formats are laid down first so that the paragraph's own modifiers
    // override them.
    if (!styleMode && n >= 2) {
        const uint16_t istd = Fib.word97 ? TByteReader(p, n).U16At(0) : p[0];
        const int index = FindImportedStyle(Doc.GetStyles(), istd);
        if (const TStyle* style = Doc.GetStyles().StyleAt(index)) style->GetEffectiveFormats(nullptr, &state.par, 0);
        SetParProp(state.par, 15, index);
    }
    // Both are shared by the reader, so without this reset the borders of one paragraph would
    // reach the next. It must come before the modifiers run.
    InitBorderSet(Borders);
    BordersChanged = false;
    // The modifiers start at byte 2 in both versions, and Word 97 blocks leave out their last
    // byte. With n at least 3 the length cannot go below zero.
    if (n > 2) ApplyParSprm(p + 2, n - 2 - (Fib.word97 ? 1 : 0), state, styleMode, 0);
    // A first-line indent without a left indent gets a left indent of 0. A style is left as it is,
    // so that its missing value can still be inherited.
    if (!styleMode && !IsParPropUndefined(state.par, 0) && IsParPropUndefined(state.par, 1)) SetParProp(state.par, 1, 0);
    // Done once the whole block has been read, because the sides come in separate modifiers. A
    // paragraph without border modifiers keeps what its style gave it.
    if (BordersChanged)
        SetParProp(state.par, 22, Borders.Borders[bdLeft].Style == 0 ? 0 : InternBorderSet(Borders));
}

void TWordReader::ApplyChpx(const uint8_t* p, size_t n, TWordCharState& state) {
    // The run starts empty; its paragraph or character style is not merged in here.
    state.Clear();
    ApplyCharSprm(p, n, state);
}

void TWordReader::GetSectionProps(int64_t cp, TWordSectState& state) {
    // Undefined marks values no modifier has set, which lets the last loop tell them from a stored
    // 0.
    for (int i = 0; i < kWordSectValueCount; ++i) state.v[i] = kUndefined;
    for (int i = 0; i < 64; ++i) state.colWidth[i] = state.colSpacing[i] = 0;
    const size_t n = SedFcs.size();
    size_t index = n;  // none
    if (n > 0) {
        if (cp < 0) {
            // A negative position asks for the last section.
            index = n - 1;
        } else {
            // Finds the first boundary beyond cp; the section before it holds the position. With
            // boundaries 0, 100, 250 a cp of 100 gives section 1. A cp at or past the last
            // boundary finds none, and the defaults apply.
            for (size_t i = 1; i < SedCps.size(); ++i)
                if (SedCps[i] > cp) {
                    index = i - 1;
                    break;
                }
        }
    }
    // An offset of all ones means the section stores no properties, so it gets the defaults.
    if (index < n && SedFcs[index] != 0xFFFFFFFFu) {
        TByteReader w = WordBytes();
        const uint32_t at = SedFcs[index];
        const uint16_t length = w.U16At(at);
        // The whole block is checked against the stream first, since it is then passed on as a
        // bare pointer.
        if (w.Ok() && w.Fits(at + 2u, length)) ApplySectSprm(word_.data() + at + 2, length, state);
    }
    for (int i = 0; i < kWordSectValueCount; ++i)
        if (state.v[i] == kUndefined) state.v[i] = kWordSectDefaults[i];
}

void TWordReader::ApplySectionProps(TSection& section, int64_t cp) {
    TWordSectState s;
    GetSectionProps(cp, s);
    TPageParamsRec& pp = section.PageParams;
    pp.PageWidth = s.v[svPageWidth];
    pp.PageHeight = s.v[svPageHeight];
    // Word stores 1 for portrait, so true here means landscape.
    pp.Orientation = s.v[svOrientation] != 1;
    pp.LeftMargin = s.v[svLeft];
    pp.RightMargin = s.v[svRight];
    pp.TopMargin = s.v[svTop];
    pp.BottomMargin = s.v[svBottom];
    pp.HeaderDistance = s.v[svHeader];
    pp.FooterDistance = s.v[svFooter];
    pp.DifferentFirstPage = s.v[svTitlePage] != 0;
    // The file says that endnotes belong here and the model says that they do not, hence the
    // inverted test.
    pp.NoEndnotesHere = s.v[svEndnoteHere] == 0;
    // Between 1 and 64, the number of column entries copied below.
    section.Format.ColumnCount = std::clamp(s.v[svColumns], 1, 64);
    section.Format.EqualWidths = s.v[svEvenly];
    section.Format.Spacing = s.v[svColSpacing];
    for (int i = 0; i < 64; ++i) {
        section.Format.Columns[i].Width = s.colWidth[i];
        section.Format.Columns[i].Spacing = s.colSpacing[i];
    }
    section.Format.LineBetween = s.v[svLineBetween];
    section.PageNumbering.Format = static_cast<uint8_t>(NfcToPageNumberFormat(s.v[svPgnFormat]));
    // A start number counts only when numbering restarts in this section; -1 stands for carrying
    // on.
    section.PageNumbering.Start = s.v[svPgnRestart] ? s.v[svPgnStart] : -1;
    TLineNumberingRec& ln = pp.LineNumbering;
    // A step outside 0 to 100 becomes 0 rather than the nearest limit, and so does a distance over
    // 31680 twips, which is 22 inches.
    ln.Step = s.v[svLnCountBy] >= 0 && s.v[svLnCountBy] <= 100 ? s.v[svLnCountBy] : 0;
    ln.Restart = static_cast<uint8_t>(std::min(s.v[svLnRestart], 2));
    ln.Distance = s.v[svLnDistance] >= 0 && s.v[svLnDistance] <= 31680 ? s.v[svLnDistance] : 0;
    const int32_t start = s.v[svLnStart] + 1;
    ln.Start = start >= 1 && start <= 32767 ? start : 1;
}
