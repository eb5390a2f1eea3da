// The Word binary reader's modifier tables applied to its property state: one reader over an empty Word 97
// context per case, its streams filled by the test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/lists/AutoList.h"
#include "document/formatting/BorderSet.h"
#include "document/HandleTable.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/sections/Section.h"
#include "document/fonts/FontManager.h"
#include "document/formatting/TabTable.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "formats/DocOpen.h"
#include "formats/doc/DocReaderInternal.h"
#include "formats/doc/EscherRecord.h"
#include "document/DocProps.h"

namespace {

// Members are built in declaration order, so doc and options must stay above ctx, which is
// constructed from both. The reader comes last because it is made from ctx, and it is therefore
// destroyed first.
struct TReaderFixture {
    explicit TReaderFixture(bool word97 = true) : doc(true), ctx(doc, options) {
        // With 0xA5 as the high byte these form the little-endian identifiers 0xA5EC (Word 97) and
        // 0xA5DC (Word 6). They are written before the reader is created, so the format is already
        // in the header when the reader first sees the context.
        ctx.FibHead[0] = word97 ? 0xEC : 0xDC;
        ctx.FibHead[1] = 0xA5;
        reader = std::make_unique<TWordReader>(ctx);
    }
    TDoc doc;
    TDocOpeningOptions options;
    TDocOpenContext ctx;
    std::unique_ptr<TWordReader> reader;
};

// Starts from an undefined paragraph format, so a property that no modifier touches can be told
// from one set to 0. The returned state is fresh on each call, but the reader is not: its borders,
// streams and document keep what an earlier call left there.
TWordParState Par(TWordReader& r, const std::vector<uint8_t>& sprms) {
    TWordParState s;
    s.par = UndefinedParFormat;
    r.ApplyParSprm(sprms.data(), sprms.size(), s, false, 0);
    return s;
}

// The character counterpart of Par. Clear comes first so that an expected kUndefined shows that
// the modifier left the property without a value.
TWordCharState Char(TWordReader& r, const std::vector<uint8_t>& sprms) {
    TWordCharState s;
    s.Clear();
    r.ApplyCharSprm(sprms.data(), sprms.size(), s);
    return s;
}

TEST(DocReaderSprmsTest, ParagraphAlignment) {
    TReaderFixture f;
    // Each modifier is a two-byte code, low byte first, followed by its operand. Two different
    // codes set the same alignment field, and the operands 5 and 4 fall back to 0 instead of being
    // stored.
    struct TCase {
        std::vector<uint8_t> sprm;
        int8_t alignment;
    } cases[] = {{{0x61, 0x24, 5}, 0}, {{0x03, 0x24, 3}, 3}, {{0x61, 0x24, 1}, 1}, {{0x03, 0x24, 4}, 0}};
    for (const TCase& c : cases) EXPECT_EQ(c.alignment, Par(*f.reader, c.sprm).par.Alignment);
}

TEST(DocReaderSprmsTest, SpaceBeforeAuto) {
    TReaderFixture f;
    // Automatic spacing is held as -20 in SpaceBefore itself. Switching it off turns that marker
    // into 0, so the marker does not stay behind as a real distance.
    EXPECT_EQ(0, Par(*f.reader, {0x5B, 0x24, 1, 0x5B, 0x24, 0}).par.SpaceBefore);
    // Switching automatic spacing off when it was not on must leave an explicit distance alone, so
    // the 120 set just before survives.
    EXPECT_EQ(120, Par(*f.reader, {0x13, 0xA4, 120, 0, 0x5B, 0x24, 0}).par.SpaceBefore);
    EXPECT_EQ(-20, Par(*f.reader, {0x5B, 0x24, 1}).par.SpaceBefore);
}

TEST(DocReaderSprmsTest, CharacterValues) {
    TReaderFixture f;
    // The operand follows the two code bytes. A value out of range, such as a scale of 0 or 601,
    // leaves the property undefined and is not clamped, while 600 is still accepted. Underline 5
    // becomes 1 but 39 is kept. Colours have red in the low byte, so index 6 gives 0x0000FF, and
    // index 17 gives 0xFF000000, the value for automatic.
    struct TCase {
        std::vector<uint8_t> sprm;
        int prop;
        int32_t expected;
    } cases[] = {
        {{0x3E, 0x2A, 5}, cpUnderline, 1},   {{0x3E, 0x2A, 39}, cpUnderline, 39},
        {{0x52, 0x48, 0, 0}, cpScale, kUndefined}, {{0x52, 0x48, 0x59, 0x02}, cpScale, kUndefined},  // 601
        {{0x52, 0x48, 0x58, 0x02}, cpScale, 600},
        {{0x35, 0x08, 129, 0x35, 0x08, 129}, cpBold, kUndefined},  // twice the inverse: the style's value
        {{0x35, 0x08, 129}, cpBold, 129},    {{0x35, 0x08, 1}, cpBold, 1},
        {{0x45, 0x48, 0xF9, 0xFF}, cpOffset, -3},  // -7 half-points, rounded toward zero
        {{0x42, 0x2A, 6}, cpColor, 0x0000FF},      {{0x42, 0x2A, 17}, cpColor, static_cast<int32_t>(0xFF000000u)},
    };
    // sprm[2] is the first operand byte, which is printed on failure to help find the case.
    for (const TCase& c : cases) EXPECT_EQ(c.expected, Char(*f.reader, c.sprm).v[c.prop]) << int(c.sprm[2]);
}

TEST(DocReaderSprmsTest, Word6CharactersUseTheirOwnCodes) {
    // Word 6 codes are a single byte, so the operand starts at index 1. The results land in the
    // same properties as in Word 97, and underline 5 becomes 1 here too.
    TReaderFixture f(false);
    EXPECT_EQ(1, Char(*f.reader, {85, 1}).v[cpBold]);
    EXPECT_EQ(24, Char(*f.reader, {99, 24, 0}).v[cpSize]);
    EXPECT_EQ(1, Char(*f.reader, {94, 5}).v[cpUnderline]);
}

TEST(DocReaderSprmsTest, BorderCodes) {
    TReaderFixture f;
    TWordReader& r = *f.reader;
    // Paragraph borders are collected in the reader's own Borders and not in the returned state,
    // so the result of Par is dropped and the reader is inspected instead.
    Par(r, {0x24, 0x64, 0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(255, r.Borders.Borders[bdTop].Style);  // all ones: no line
    EXPECT_EQ(0, r.Borders.Borders[bdTop].Width);
    Par(r, {0x25, 0x64, 8, 40, 6, 3});  // line style 40 is out of range
    EXPECT_EQ(1, r.Borders.Borders[bdLeft].Style);
    // The four operand bytes are width, style, colour index and distance. The width is in eighths
    // of a point, so 8 is one point or 20 twips. The distance is in whole points, so 3 gives 60
    // twips.
    EXPECT_EQ(20, r.Borders.Borders[bdLeft].Width);
    EXPECT_EQ(0x0000FF, r.Borders.Borders[bdLeft].Color);
    EXPECT_EQ(60, r.Borders.Borders[bdLeft].Distance);
}

// sprmTDefTable with count cells, boundaries 0, 100, 200 ... and no descriptors.
std::vector<uint8_t> DefTable(int count, int bounds) {
    // A row of n cells has n + 1 boundaries, so callers pass bounds as count + 1. The boundaries
    // are 16-bit values, low byte first; the largest one used here, 200 * 100 = 20000, still fits.
    std::vector<uint8_t> op;
    op.push_back(static_cast<uint8_t>(count));
    for (int i = 0; i < bounds; ++i) {
        op.push_back(static_cast<uint8_t>((i * 100) & 0xFF));
        op.push_back(static_cast<uint8_t>((i * 100) >> 8));
    }
    // This modifier has a two-byte length that counts one more than the bytes after it. Two cells
    // with three boundaries make 1 + 6 = 7 bytes and a stored length of 8. With 200 cells the
    // length is 404, which needs the high byte.
    const uint16_t length = static_cast<uint16_t>(op.size() + 1);
    std::vector<uint8_t> s = {0x08, 0xD6, static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8)};
    s.insert(s.end(), op.begin(), op.end());
    return s;
}

TEST(DocReaderSprmsTest, TableLeftMovesEveryBoundary) {
    TReaderFixture f;
    const std::vector<uint8_t> gap = {0x02, 0x96, 108, 0};  // sprmTDxaGapHalf 108
    const std::vector<uint8_t> left = {0x01, 0x96, 0, 0};   // sprmTDxaLeft 0
    // Gap half 108 on a row whose boundary 0 is at 0: every boundary moves by -108.
    std::vector<uint8_t> s = gap;
    const std::vector<uint8_t> def = DefTable(2, 3);
    s.insert(s.end(), def.begin(), def.end());
    s.insert(s.end(), left.begin(), left.end());
    const TWordParState st = Par(*f.reader, s);
    // The cells keep their widths: 0, 100 and 200 become -108, -8 and 92, still 100 apart.
    EXPECT_EQ(-108, st.row.bounds[0]);
    EXPECT_EQ(-8, st.row.bounds[1]);
    EXPECT_EQ(92, st.row.bounds[2]);
    // A gap half set after the definition moves boundary 0 alone.
    std::vector<uint8_t> g = DefTable(2, 3);
    g.insert(g.end(), gap.begin(), gap.end());
    const TWordParState after = Par(*f.reader, g);
    // Only the left edge moves here, so the first cell widens from 100 to 208 while the second
    // boundary stays at 100.
    EXPECT_EQ(-108, after.row.bounds[0]);
    EXPECT_EQ(100, after.row.bounds[1]);
}

TEST(DocReaderSprmsTest, RowsHoldAtMost63Cells) {
    TReaderFixture f;
    // The definition claims 200 cells, and the reader must hold it to 63. These have 64
    // boundaries, so bounds[63] is the right edge of the last cell, at 63 * 100 = 6300.
    const TWordParState st = Par(*f.reader, DefTable(200, 201));
    EXPECT_EQ(63, st.row.cellCount);
    EXPECT_EQ(6300, st.row.bounds[63]);
}

TEST(DocReaderSprmsTest, VerticalMergeValues) {
    TReaderFixture f;
    // Bit 0 of the value says the cell is merged and bit 1 that it starts the merge, but only 0, 1
    // and 3 are accepted. A restart without a merge (2) or a value with further bits (7) leaves
    // both fields undefined.
    struct TCase {
        uint8_t value;
        int32_t merge, restart;
    } cases[] = {{0, 0, 0}, {1, 1, 0}, {3, 1, 1}, {2, kUndefined, kUndefined}, {7, kUndefined, kUndefined}};
    for (const TCase& c : cases) {
        // The operand is its length 2, the cell index and the value. No row has been defined at
        // this point, so cell properties must be kept even while the cell count is still
        // undefined.
        const TWordParState st = Par(*f.reader, {0x2B, 0xD6, 2, 1, c.value});
        EXPECT_EQ(c.merge, st.row.cells[1].vertMerge) << int(c.value);
        EXPECT_EQ(c.restart, st.row.cells[1].mergeRestart) << int(c.value);
    }
    EXPECT_NO_FATAL_FAILURE(Par(*f.reader, {0x2B, 0xD6, 2, 200, 1}));  // a cell beyond the row: ignored
}

TEST(DocReaderSprmsTest, TableWidthOnlyInPercent) {
    TReaderFixture f;
    // The byte after the code gives the unit and the next two the amount, 0x09C4 = 2500. Unit 2 is
    // fiftieths of a percent, so 2500 means 50 percent. With unit 3 the same amount is not taken
    // and the width remains 0.
    EXPECT_EQ(2500, Par(*f.reader, {0x14, 0xF6, 2, 0xC4, 0x09}).row.width);
    EXPECT_EQ(0, Par(*f.reader, {0x14, 0xF6, 3, 0xC4, 0x09}).row.width);
}

TEST(DocReaderSprmsTest, HugePapxIsReadOnlyOnceFromData) {
    TReaderFixture f;
    TWordReader& r = *f.reader;
    // In "Data" at 0: 6 bytes of modifiers: sprmPHugePapx pointing at itself, then sprmPJc 2.
    r.data_ = {9, 0, 0x46, 0x66, 0, 0, 0, 0, 0x61, 0x24, 2};
    // The operand is a four-byte offset into the data, where a two-byte length precedes the
    // modifiers. That length is 9: six bytes for the nested reference and three for the alignment.
    // The nested reference is passed over, so reading ends instead of recursing into itself, and
    // the alignment after it still applies.
    EXPECT_EQ(2, Par(r, {0x46, 0x66, 0, 0, 0, 0}).par.Alignment);
}

TEST(DocReaderSprmsTest, HugePapxReachingPastDataIsPassedOver) {
    // The field at is the low byte of the offset. In the first case the length promises 3 bytes
    // but 2 follow; in the second, offset 3 leaves one byte for a two-byte length; in the third,
    // offset 9 lies past the 4 bytes present. Each must leave the alignment undefined.
    const struct {
        const char* what;
        std::vector<uint8_t> data;
        uint8_t at;
    } cases[] = {
        {"modifiers cut short", {3, 0, 0x61, 0x24}, 0},
        {"the length cut in half", {0x61, 0x24, 2, 3}, 3},
        {"an offset past the end", {2, 0, 0x61, 0x24}, 9},
        {"no data", {}, 0},
    };
    for (const auto& c : cases) {
        TReaderFixture f;
        TWordReader& r = *f.reader;
        r.data_ = c.data;
        EXPECT_EQ(UndefinedParFormat.Alignment, Par(r, {0x46, 0x66, c.at, 0, 0, 0}).par.Alignment) << c.what;
    }
}

TEST(DocReaderSprmsTest, SectionColumnsAreClamped) {
    // The SEPX starts with a two-byte length, here 4 for a two-byte code and a two-byte operand.
    // An empty one leaves the default of one column. A stored 1 means 2 columns, and 69 would mean
    // 70, which is held to 64.
    struct TCase {
        std::vector<uint8_t> sepx;
        int32_t expected;
    } cases[] = {{{0, 0}, 1}, {{4, 0, 0x0B, 0x50, 69, 0}, 64}, {{4, 0, 0x0B, 0x50, 1, 0}, 2}};
    for (const TCase& c : cases) {
        TReaderFixture f;
        TWordReader& r = *f.reader;
        // One section descriptor whose SEPX lies at 0 of "WordDocument"; the column count is stored less one.
        r.word_ = c.sepx;
        // SedCps has one entry more than SedFcs, since it holds the boundaries of the sections: 0
        // and 10 enclose the only one.
        r.SedCps = {0, 10};
        r.SedFcs = {0};
        TSection section(&f.doc);
        r.ApplySectionProps(section, -1);
        EXPECT_EQ(c.expected, section.Format.ColumnCount) << c.expected;
    }
}

TEST(DocReaderSprmsTest, ColumnIndexesFrom64AreIgnored) {
    TReaderFixture f;
    TWordReader& r = *f.reader;
    TWordSectState s;
    // The arrays start at known zeros, so the 10000 checked below can come only from the modifier.
    for (int i = 0; i < 64; ++i) s.colWidth[i] = s.colSpacing[i] = 0;
    // Each operand is a column index and a 16-bit width. Index 63 gets 0x2710 = 10000 and is the
    // last one valid. Index 64 with 0x4E20 = 20000 must be dropped, leaving the last column's
    // width as it was.
    const std::vector<uint8_t> sprms = {0x03, 0xF2, 63, 0x10, 0x27, 0x03, 0xF2, 64, 0x20, 0x4E};
    r.ApplySectSprm(sprms.data(), sprms.size(), s);
    EXPECT_EQ(10000, s.colWidth[63]);
}

TEST(DocReaderSprmsTest, DocumentZoomOutsideItsRangeIs100) {
    struct TCase {
        int32_t saved, expected;
    } cases[] = {{0, 100}, {511, 100}, {501, 100}, {9, 100}, {10, 10}, {500, 500}, {150, 150}};  // 9 bits
    for (const TCase& c : cases) {
        TReaderFixture f;
        TWordReader& r = *f.reader;
        r.table_.assign(0x60, 0);
        // The zoom sits above the three low bits of the word at 0x52 of the document properties. A
        // zoom of 500 is stored as 4000, or 0x0FA0, split into bytes 0xA0 and 0x0F. Values from 10
        // to 500 are kept, and 511 is the largest that nine bits can hold.
        const uint16_t word = static_cast<uint16_t>(c.saved << 3);
        r.table_[0x52] = static_cast<uint8_t>(word);
        r.table_[0x53] = static_cast<uint8_t>(word >> 8);
        r.Fib.Value[fibDop] = 0;
        r.Fib.Lcb[fibDop] = 0x60;
        r.ReadDocProperties();
        EXPECT_EQ(c.expected, f.doc.ZoomX) << c.saved;
    }
}

}  // namespace

namespace {

// Appends low byte first. The cast to unsigned before the shift makes the high byte of a negative
// position come from its bit pattern, so -1 becomes FF FF.
void Put16(std::vector<uint8_t>& v, int16_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(static_cast<uint16_t>(x) >> 8));
}

// The low three bits of tbd are the kind of stop and the next three the leader: 2 | 1 << 3 is kind
// 2 with leader 1, and 0x28 is kind 0 with leader bits 5.
struct TTabAdd {
    int16_t position;
    uint8_t tbd;
};

// sprmPChgTabsPapx (relative: no tolerances) or sprmPChgTabs (a tolerance after each deletion).
std::vector<uint8_t> ChgTabs(bool relative, const std::vector<std::pair<int16_t, int16_t>>& deletions,
                             const std::vector<TTabAdd>& additions) {
    // The values are grouped by field, not by stop: a count and the deleted positions, their
    // tolerances, then a count, the added positions and finally their descriptors. Two additions
    // and no deletions take 1 + 1 + 4 + 2 = 8 bytes.
    std::vector<uint8_t> body;
    body.push_back(static_cast<uint8_t>(deletions.size()));
    for (const auto& d : deletions) Put16(body, d.first);
    // The relative form has no room for tolerances, so the second number of each deletion is
    // ignored there.
    if (!relative)
        for (const auto& d : deletions) Put16(body, d.second);
    body.push_back(static_cast<uint8_t>(additions.size()));
    for (const TTabAdd& a : additions) Put16(body, a.position);
    for (const TTabAdd& a : additions) body.push_back(a.tbd);
    std::vector<uint8_t> out = {0x0D, 0xC6};
    if (!relative) out[0] = 0x15;
    // The length is a single byte, so the body must stay within 255 bytes.
    out.push_back(static_cast<uint8_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// "position kind leader" for each stop of an interned table.
std::string Stops(int32_t index) {
    std::string out;
    // An index of 0 or below stands for no table and gives an empty string, the same result as a
    // table without stops. Each stop ends in a space, which the expected strings must include.
    const TTabTable* table = index > 0 ? TabManager().GetTable(index) : nullptr;
    for (int i = 0; table && i < table->Count(); ++i) {
        const TTabStop t = UnpackTabStop(table->IntAt(i));
        out += std::to_string(t.position) + ":" + std::to_string(t.kind) + ":" + std::to_string(t.leader) + " ";
    }
    return out;
}

}  // namespace

TEST(DocReaderSprmsTest, TabChanges) {
    // The stops are given out of order on purpose: the reader has to sort them by position.
    const std::vector<uint8_t> twoStops = ChgTabs(true, {}, {{1440, 2 | 1 << 3}, {720, 1}});
    // Puts a second change after the two stops in the same modifier list, so it acts on what the
    // first one left.
    auto then = [&](std::vector<uint8_t> more) {
        std::vector<uint8_t> v = twoStops;
        v.insert(v.end(), more.begin(), more.end());
        return v;
    };
    // A tolerance reaches equally far to both sides and includes its ends. Deleting 700 with 20
    // covers 680 to 720 and takes the stop at 720, while 19 ends at 719 and misses it. Deleting
    // 1400 with 40 ends exactly at 1440.
    struct TCase {
        const char* name;
        std::vector<uint8_t> sprms;
        const char* stops;
    } cases[] = {
        {"additions are sorted", twoStops, "720:1:0 1440:2:1 "},
        {"kind 6 adds nothing", ChgTabs(true, {}, {{720, 6}}), ""},
        {"kinds above 4 are left", ChgTabs(true, {}, {{720, 5}}), "720:0:0 "},
        {"leader bit 5 gives 3", ChgTabs(true, {}, {{720, 0x28}}), "720:0:3 "},
        {"relative deletion is exact", then(ChgTabs(true, {{700, 0}}, {})), "720:1:0 1440:2:1 "},
        {"relative deletion at the position", then(ChgTabs(true, {{720, 0}}, {})), "1440:2:1 "},
        {"tolerance takes the near stop", then(ChgTabs(false, {{700, 20}}, {})), "1440:2:1 "},
        {"tolerance ends are included", then(ChgTabs(false, {{1400, 40}}, {})), "720:1:0 "},
        {"outside the tolerance stays", then(ChgTabs(false, {{700, 19}}, {})), "720:1:0 1440:2:1 "},
        {"an addition replaces the stop", then(ChgTabs(true, {}, {{720, 2}})), "720:2:0 1440:2:1 "},
        {"kind 6 clears the stop", then(ChgTabs(false, {}, {{720, 6}})), "1440:2:1 "},
    };
    for (const TCase& c : cases) {
        TReaderFixture f;
        // Stops are compared as text because the index of an interned table depends on which
        // tables were interned before it.
        EXPECT_EQ(c.stops, Stops(Par(*f.reader, c.sprms).par.TabTable)) << c.name;
    }
}

TEST(DocReaderSprmsTest, RelativeTabChangesStartFromTheStyle) {
    TReaderFixture f;
    TList styleStops;
    AddTabStop(styleStops, PackTabStop(2880, 0, 0));
    TStyleList& styles = f.doc.GetStyles();
    // The modifiers below refer to style 0, so the list must have at least one style before its
    // format is changed.
    if (styles.Count() == 0) styles.AddStyle(new TStyle(&styles));
    SetParProp(styles.GetStyle(0)->ParFormat, 17, TabManager().GetTableIndex(styleStops));
    std::vector<uint8_t> sprms = {0x00, 0x46, 0x00, 0x00};  // style 0
    const std::vector<uint8_t> add = ChgTabs(true, {}, {{720, 0}});
    // The style modifier must come before the tab change, because the relative form looks up the
    // stops of the style the paragraph has at that moment. The result joins the added 720 with the
    // inherited 2880.
    sprms.insert(sprms.end(), add.begin(), add.end());
    EXPECT_EQ("720:0:0 2880:0:0 ", Stops(Par(*f.reader, sprms).par.TabTable));
    // The plain form starts from the paragraph's own stops, which the style's are not.
    std::vector<uint8_t> plain = {0x00, 0x46, 0x00, 0x00};
    const std::vector<uint8_t> addPlain = ChgTabs(false, {}, {{720, 0}});
    plain.insert(plain.end(), addPlain.begin(), addPlain.end());
    EXPECT_EQ("720:0:0 ", Stops(Par(*f.reader, plain).par.TabTable));
}

namespace {

// A document properties block of 512 zero bytes, addressed by offset from its start. Offsets are
// not checked, so a write must end below 0x200; the highest used here is the word at 0x1EE.
struct TDop {
    std::vector<uint8_t> b = std::vector<uint8_t>(0x200, 0);
    void Put16(size_t at, uint16_t v) {
        b[at] = static_cast<uint8_t>(v);
        b[at + 1] = static_cast<uint8_t>(v >> 8);
    }
    void Put32(size_t at, uint32_t v) {
        Put16(at, static_cast<uint16_t>(v));
        Put16(at + 2, static_cast<uint16_t>(v >> 16));
    }
};

// Replaces the whole table stream with the block and points the header at offset 0, so anything
// placed in the table before this call is lost.
void ReadDop(TReaderFixture& f, const TDop& dop) {
    TWordReader& r = *f.reader;
    r.table_ = dop.b;
    r.Fib.Value[fibDop] = 0;
    r.Fib.Lcb[fibDop] = static_cast<uint32_t>(dop.b.size());
    r.ReadDocProperties();
}

}  // namespace

TEST(DocReaderSprmsTest, DocumentPropertiesFillTheDocumentAndTheFirstSection) {
    TDop dop;
    dop.b[0] = 1 | 2 << 5;            // facing pages; footnotes beneath the text
    dop.b[5] = 1 << 3;                // hyphenate capitals, no automatic hyphenation
    dop.b[6] = 1 << 5;                // mirror margins
    // The two low bits are the restart rule and the rest is the starting number, so the word is 2
    // + 28 = 30. The endnote word at 0x34 is laid out the same way: 0xFFFD is restart 1 with the
    // other fourteen bits set, which gives 16383.
    dop.Put16(0x02, 2 | 7 << 2);      // footnotes restart on every page, from 7
    dop.Put16(0x0E, 288);
    dop.Put16(0x10, 3);
    dop.Put32(0x14, 0x06933B99);      // 2005-03-07 14:25
    dop.Put32(0x26, 1234);
    dop.Put32(0x2A, 5678);
    dop.Put16(0x2E, 9);
    dop.Put16(0x34, 1 | 0xFFFC);  // endnote start 16383 at most
    dop.Put16(0x36, 3);
    dop.Put32(0x1AA, 6789);
    dop.Put16(0x1EC, 2);
    dop.Put16(0x1EE, 4);
    TReaderFixture f;
    // Note and page settings are stored in the first section, which a new document must already
    // have. The check stops the test here because Sections[0] is used further down.
    ASSERT_EQ(1, f.doc.Sections.Count());
    ReadDop(f, dop);
    EXPECT_EQ(1, f.doc.Hyphenation.HyphenateCaps);
    EXPECT_EQ(0, f.doc.Hyphenation.AutoHyphenate);
    EXPECT_EQ(288, f.doc.Hyphenation.Zone);
    EXPECT_EQ(3, f.doc.Hyphenation.ConsecutiveLimit);
    const TAutoDocProps& a = f.doc.DocProps.Auto;
    EXPECT_EQ(1234, a.Words);
    EXPECT_EQ(5678, a.Characters);
    EXPECT_EQ(6789, a.CharactersWithSpaces);
    EXPECT_EQ(9, a.Pages);
    // The top three bits of this date format hold the weekday. They are zero in the input but may
    // be filled in when the date is converted back, so the mask compares only the minute, hour,
    // day, month and year.
    EXPECT_EQ(0x06933B99u, DateTimeToDttm(a.Created) & 0x1FFFFFFFu);
    // The print date was left as zero in the block and must come out as 0.0, not as a date built
    // from zero fields.
    EXPECT_EQ(0.0, a.Printed);
    const auto* s = static_cast<const TSection*>(f.doc.Sections[0]);
    EXPECT_EQ(1, s->PageParams.DifferentOddEven);
    EXPECT_EQ(1, s->PageParams.MirrorMargins);
    EXPECT_EQ(2, s->FootnoteOptions.Position);
    EXPECT_EQ(2, s->FootnoteOptions.Restart);
    EXPECT_EQ(7, s->FootnoteOptions.StartNumber);
    // The number formats 2 and 4 come from the separate words at 0x1EC and 0x1EE.
    EXPECT_EQ(2, s->FootnoteOptions.NumberFormat);
    EXPECT_EQ(1, s->EndnoteOptions.Restart);
    EXPECT_EQ(16383, s->EndnoteOptions.StartNumber);
    EXPECT_EQ(3, s->EndnoteOptions.Position);
    EXPECT_EQ(4, s->EndnoteOptions.NumberFormat);
}

TEST(DocReaderSprmsTest, Word6NoteNumberFormatsShareTheEndnotePositionWord) {
    TDop dop;
    // One word carries three values: the endnote position 3 in the two low bits, the footnote
    // format 1 from bit 2 and the endnote format 4 from bit 6, together 3 + 4 + 256 = 263.
    dop.Put16(0x36, 3 | 1 << 2 | 4 << 6);
    dop.Put16(0x34, 0);  // start 0 is held to 1
    TReaderFixture f(false);
    ReadDop(f, dop);
    const auto* s = static_cast<const TSection*>(f.doc.Sections[0]);
    EXPECT_EQ(1, s->FootnoteOptions.NumberFormat);
    EXPECT_EQ(4, s->EndnoteOptions.NumberFormat);
    EXPECT_EQ(3, s->EndnoteOptions.Position);
    EXPECT_EQ(1, s->EndnoteOptions.StartNumber);
}

namespace {

// "count: boundaries / vertical alignment per cell ('-' undefined) / shading per cell ('-' automatic or none)".
std::string RowShape(const TWordRowState& row) {
    // A row that was never defined has an undefined count, which must be caught before it is used
    // as a loop limit.
    if (row.cellCount == kUndefined) return "none";
    std::string out = std::to_string(row.cellCount) + ":";
    // The loop includes cellCount itself because the last cell's right edge is one more boundary.
    for (int i = 0; i <= row.cellCount; ++i)
        out += (i ? "," : "") + (row.bounds[i] == kUndefined ? std::string("?") : std::to_string(row.bounds[i]));
    out += "/";
    for (int i = 0; i < row.cellCount; ++i)
        out += row.cells[i].vertAlign == kUndefined ? std::string("-") : std::to_string(row.cells[i].vertAlign);
    out += "/";
    for (int i = 0; i < row.cellCount; ++i) out += row.cells[i].shading == kUndefined ? '-' : 's';
    return out;
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace

TEST(DocReaderSprmsTest, InsertAndDeleteCells) {
    // Three cells 0-100-200-300; the middle cell aligned 1, the first shaded.
    const std::vector<uint8_t> row = Join({DefTable(3, 4), {0x2C, 0xD6, 3, 1, 2, 1}, {0x09, 0xD6, 2, 0x41, 0x00}});
    // Insertion takes an index, a count and a width; deletion takes a first cell and a limit that
    // is not included. Two cells of 50 before cell 1 add 150 and 200 and push the old 200 and 300
    // to 300 and 400. The alignment moves with its cell, from 1 to 3. The shading stays at index 0
    // in the expected shapes, even when the first two cells are deleted.
    struct TCase {
        const char* name;
        std::vector<uint8_t> sprm;
        const char* shape;
    } cases[] = {
        {"the row as defined", {}, "3:0,100,200,300/-1-/s--"},
        {"insert two of 50 before cell 1", {0x21, 0x76, 1, 2, 50, 0}, "5:0,100,150,200,300,400/---1-/s----"},
        {"insert at the end", {0x21, 0x76, 3, 1, 10, 0}, "4:0,100,200,300,310/-1--/s---"},
        {"insert beyond the count changes nothing", {0x21, 0x76, 4, 1, 10, 0}, "3:0,100,200,300/-1-/s--"},
        {"delete the middle cell", {0x22, 0x56, 1, 2}, "2:0,100,200/--/s-"},
        {"delete the first two", {0x22, 0x56, 0, 2}, "1:0,100/-/s"},
        {"delete past the count stops at it", {0x22, 0x56, 2, 9}, "2:0,100,200/-1/s-"},
        {"delete nothing", {0x22, 0x56, 2, 2}, "3:0,100,200,300/-1-/s--"},
    };
    for (const TCase& c : cases) {
        TReaderFixture f;
        EXPECT_EQ(c.shape, RowShape(Par(*f.reader, Join({row, c.sprm})).row)) << c.name;
    }
    TReaderFixture f;
    EXPECT_EQ("none", RowShape(Par(*f.reader, {0x21, 0x76, 0, 2, 50, 0}).row));  // no row yet
    // A row of 62 cells takes one more, not two.
    const TWordParState full = Par(*f.reader, Join({DefTable(62, 63), {0x21, 0x76, 0, 2, 10, 0}}));
    // One of the two requested cells fits. It takes 0 to 10 and shifts the rest by 10, so the old
    // right edge 6200 ends at 6210.
    EXPECT_EQ(63, full.row.cellCount);
    EXPECT_EQ(0, full.row.bounds[0]);
    EXPECT_EQ(10, full.row.bounds[1]);
    EXPECT_EQ(6210, full.row.bounds[63]);
}

TEST(DocReaderSprmsTest, CellPaddingBorderColoursAndTypes) {
    TReaderFixture f;
    // Cell ranges leave out their limit, so 1 and 3 mean cells 1 and 2. In the side mask 1 is top,
    // 2 is left and 8 is right. The results use two orders: margins have left at 0, top at 1 and
    // right at 2, while borders run top, left, bottom, right.
    const TWordParState st = Par(*f.reader, Join({
        {0x32, 0xD6, 6, 1, 3, 1 | 8, 3, 90, 0},  // cells 1-2: top and right 90
        {0x34, 0xD6, 6, 0, 1, 2, 3, 40, 0},      // default left 40
        {0x1B, 0xD6, 8, 0x11, 0x22, 0x33, 0x00, 0x00, 0x00, 0x00, 0xFF},  // left colours: cell 0, cell 1 automatic
        {0x62, 0xD6, 4, 1, 3, 28, 0},            // cell 0: top 1, left 3, bottom 28 -> 1, right 0
    }));
    EXPECT_EQ(kUndefined, st.row.cells[0].margins[1]);
    for (int cell : {1, 2}) {
        EXPECT_EQ(90, st.row.cells[cell].margins[1]) << cell;
        EXPECT_EQ(90, st.row.cells[cell].margins[2]) << cell;
        EXPECT_EQ(kUndefined, st.row.cells[cell].margins[0]) << cell;
    }
    EXPECT_EQ(kUndefined, st.row.cells[3].margins[1]);
    EXPECT_EQ(40, st.row.defaultMargins[0]);
    EXPECT_EQ(kUndefined, st.row.defaultMargins[1]);
    // Each colour takes four bytes, red first, so 11 22 33 becomes 0x332211. A fourth byte of 0xFF
    // marks the automatic colour of the next cell.
    EXPECT_EQ(0x332211, st.row.cells[0].borders[1].color);
    EXPECT_EQ(static_cast<int32_t>(0xFF000000u), st.row.cells[1].borders[1].color);
    EXPECT_EQ(1, st.row.cells[0].borders[0].style);
    EXPECT_EQ(3, st.row.cells[0].borders[1].style);
    EXPECT_EQ(1, st.row.cells[0].borders[2].style);
    EXPECT_EQ(0, st.row.cells[0].borders[3].style);
}

// Word 6 style names follow the STD base, whose size the style sheet header gives.
TEST(DocReaderSprmsTest, Word6StyleNamesFollowTheStdBase) {
    TReaderFixture f(false);
    TWordReader& r = *f.reader;
    std::vector<uint8_t> t = {18, 0, 2, 0, 8, 0};  // cbStshi, then cstd 2 and 8-byte STD bases
    // Pads the header to its declared 18 bytes after the two-byte length, so the first style
    // starts at offset 20.
    t.resize(2 + 18, 0);
    // Each style is preceded by a two-byte length; the high byte is always 0 here, so a style must
    // stay under 256 bytes.
    auto addStd = [&](std::vector<uint8_t> std) {
        t.push_back(static_cast<uint8_t>(std.size()));
        t.push_back(0);
        t.insert(t.end(), std.begin(), std.end());
    };
    addStd({0, 0, 0x01, 0xFF, 0x02, 0, 0, 0, 6, 'N', 'o', 'r', 'm', 'a', 'l', 0, 0, 2, 0, 0, 0, 0, 0});
    // After the 8 base bytes comes the name, as a length byte 5, the 8-bit characters and a zero.
    // If the base were taken as 10 bytes, the 'u' would be read as the length and the name would
    // not be found.
    addStd({0xFE, 0x0F, 0x01, 0x00, 0x02, 0, 0, 0, 5, 'Q', 'u', 'o', 't', 'e', 0, 2, 0, 1, 0, 0, 0});
    r.table_ = t;
    r.Fib.Value[fibStshf] = 0;
    r.Fib.Lcb[fibStshf] = static_cast<uint32_t>(t.size());
    r.ReadStyles();
    EXPECT_GE(f.doc.GetStyles().IndexOfName("Quote"), 0);
}

namespace {

// The header-table CPs the reader will walk, in entry order.
std::vector<uint32_t> HeaderCps(const TWordReader& r) {
    std::vector<uint32_t> out;
    for (const TWordEvent& e : r.Events)
        if (e.kind == evHeader) out.push_back(e.cp);
    return out;
}

// Appends the header CPs and then a two-byte properties block to whatever the table stream holds,
// and records both offsets. Only byte 1 of that block matters to the callers: its bits tell which
// separator entries a Word 6 file has.
void SetHeaderTable(TWordReader& r, const std::vector<uint32_t>& cps, uint8_t dopByte1) {
    std::vector<uint8_t>& t = r.table_;  // Word 6 keeps its tables in the word stream, which the reader copies here
    const size_t at = t.size();
    for (uint32_t cp : cps)
        for (int k = 0; k < 4; ++k) t.push_back(static_cast<uint8_t>(cp >> (8 * k)));
    r.Fib.Value[fibPlcfHdd] = at;
    r.Fib.Lcb[fibPlcfHdd] = static_cast<uint32_t>(4 * cps.size());
    const size_t dop = t.size();
    t.push_back(0);
    t.push_back(dopByte1);
    r.Fib.Value[fibDop] = dop;
    r.Fib.Lcb[fibDop] = 2;
}

}  // namespace

TEST(DocReaderSprmsTest, NoteSeparatorsTwoCharactersLongAreNone) {
    // Entry i runs from cps[i] to cps[i + 1], so seven CPs make six entries. The footnote
    // separator is entry 0 and the endnote separator entry 3. A length of two characters clears
    // its flag, 1 or 2; in the third case 6 to 9 is three characters, so flag 2 stays. Six CPs
    // make only five entries, and the initial 3 is kept.
    struct TCase {
        std::vector<uint32_t> cps;
        uint8_t flags;
    } cases[] = {
        {{0, 2, 4, 6, 8, 10, 12}, 0},   // both separators a paragraph mark and its end
        {{0, 3, 5, 6, 8, 10, 12}, 1},   // the footnote separator holds text
        {{0, 2, 4, 6, 9, 10, 12}, 2},   // the endnote separator holds text
        {{0, 2, 4, 6, 8, 10}, 3},       // fewer than six entries: the flags stay
    };
    for (const TCase& c : cases) {
        TReaderFixture f;
        SetHeaderTable(*f.reader, c.cps, 0);
        f.reader->AddHeaderEvents(0);
        EXPECT_EQ(c.flags, f.doc.NoteSeparators) << c.cps.size() << " " << c.cps[1] << " " << c.cps[4];
    }
}

// Word 6 lists only the entries that exist; the reader gives every group of six its empty entries back.
TEST(DocReaderSprmsTest, Word6HeaderTableIsExpandedToSixEntriesPerSection) {
    TReaderFixture f(false);
    TWordReader& r = *f.reader;
    r.word_.assign(0x40, 0);
    // Two sections: the first with a first-page header only (kind 4), the second with both even and odd headers.
    const uint8_t masks[2] = {0x10, 0x03};
    for (uint8_t mask : masks) {
        // Each section's SEPX is appended to the word stream, so the offsets are 0x40 and 0x44. It
        // holds a length of 2, the one-byte code 153 and the mask of header kinds present.
        r.SedFcs.push_back(static_cast<uint32_t>(r.word_.size()));
        r.word_.insert(r.word_.end(), {2, 0, 153, mask});  // sprmSGprfIhdt
    }
    r.SedCps = {0, 10, 20};
    // The mask 0x20 has only bit 5 set, so 0 to 3 is the separator of kind 5. Then 3 to 6 is the
    // first section's kind 4, and 6 to 9 and 9 to 12 are the second section's kinds 0 and 1.
    // Missing entries become empty ones that repeat the next CP.
    SetHeaderTable(r, {0, 3, 6, 9, 12}, 0x20);  // the separators: only kind 5
    r.AddHeaderEvents(0);
    const std::vector<uint32_t> expected = {0, 0, 0, 0, 0, 0,  3, 3, 3, 3, 3, 6,  6, 9, 12, 12, 12, 12,  12};
    EXPECT_EQ(expected, HeaderCps(r));
    // One group of separators and two sections give 3 * 6 = 18 entries. The event list has 19 CPs
    // because the end of the last entry is included.
    EXPECT_EQ(18, r.HeaderEntries);
}

TEST(DocReaderSprmsTest, EastAsianHintChoosesTheFont) {
    TFontManager& fm = FontManager();
    // The second argument is the character set: 128 is Japanese and 134 simplified Chinese, which
    // mark these two fonts as East Asian, while 0 is the Western set.
    const int32_t arial = fm.GetFontIndex("Arial", 0, false);
    const int32_t mincho = fm.GetFontIndex("MS Mincho", 128, false);
    const int32_t simsun = fm.GetFontIndex("SimSun", 134, false);
    const int32_t courier = fm.GetFontIndex("Courier New", 0, false);
    // Without the hint the current font stays. With it, an East Asian font given by the text is
    // used, even Courier New with its Western character set. Failing that, a current font that is
    // already East Asian is kept, and otherwise the first such font in list order is taken, or the
    // current one if there is none.
    struct TCase {
        const char* name;
        int32_t hint, eastFont, current;
        std::vector<int32_t> fonts;
        int32_t expected;
    } cases[] = {
        {"the East Asian font given", 1, courier, arial, {arial, mincho}, courier},
        {"the first East Asian font of the list", 1, kUndefined, arial, {arial, simsun, mincho}, simsun},
        {"an East Asian font already", 1, kUndefined, mincho, {arial, simsun}, mincho},
        {"no hint", 0, courier, arial, {arial, mincho}, arial},
        {"no East Asian font in the list", 1, kUndefined, arial, {arial, courier}, arial},
    };
    for (const TCase& c : cases) {
        TReaderFixture f;
        TWordReader& r = *f.reader;
        r.Fonts = c.fonts;
        r.Char[cpFont] = c.current;
        r.CharState.extra[ceEastHint] = c.hint;
        r.CharState.extra[ceEastFont] = c.eastFont;
        r.ApplyEastAsianFont();
        EXPECT_EQ(c.expected, r.Char[cpFont]) << c.name;
    }
}

namespace {

// Word 6 sprmPAnld: number format, text lengths, flags, font, size, start and the 8-bit texts.
std::vector<uint8_t> Anld(uint8_t nfc, const std::string& text, uint8_t before, uint8_t after, uint8_t f3, uint8_t f4) {
    // A fixed part of 20 bytes is followed by 32 bytes for the texts, so text must not be longer
    // than 32. The values before and after are end positions in it: for "()" with 1 and 2, "(" is
    // byte 0 and ")" is byte 1.
    std::vector<uint8_t> anld(20 + 32, 0);
    anld[0] = nfc;
    anld[1] = before;
    anld[2] = after;
    // f3 says which character attributes the numbering sets and f4 gives their values. With f3
    // 0x10 and f4 0x08 | 0x10 both bold and italic are on, but only bold is marked as set, so
    // italic stays undefined.
    anld[3] = f3;
    anld[4] = f4;
    anld[8] = 24;  // 12 points
    anld[10] = 3;  // start at 3
    for (size_t k = 0; k < text.size(); ++k) anld[20 + k] = static_cast<uint8_t>(text[k]);
    std::vector<uint8_t> out = {12, static_cast<uint8_t>(anld.size())};
    out.insert(out.end(), anld.begin(), anld.end());
    return out;
}

// Turns the handle in the paragraph's format into the list it refers to; a paragraph without
// numbering gives a null pointer.
const TAutoList* ListOf(const TWordParState& s) {
    return ObjectOf<TAutoList>(static_cast<THandle>(s.par.AutoList));
}

}  // namespace

TEST(DocReaderSprmsTest, Word6NumberingMakesAListOfItsOwn) {
    struct TCase {
        const char* name;
        std::vector<uint8_t> sprms;
        int level;
        std::wstring text;
        int32_t bold, italic;
    } cases[] = {
        {"a text after of 0 shows a full stop", Anld(0, std::string(1, '\0'), 0, 1, 0, 0), 0, L".", kUndefined, kUndefined},
        {"texts before and after", Anld(1, "()", 1, 2, 0, 0), 0, L"()", kUndefined, kUndefined},
        {"bold set, italic not", Anld(0, ".", 0, 1, 0x10, 0x08 | 0x10), 0, L".", 1, kUndefined},
        {"at level 3", Join({{13, 3}, Anld(0, ".", 0, 1, 0, 0)}), 2, L".", kUndefined, kUndefined},
    };
    for (const TCase& c : cases) {
        TReaderFixture f(false);
        const TWordParState st = Par(*f.reader, c.sprms);
        const TAutoList* list = ListOf(st);
        ASSERT_NE(nullptr, list) << c.name;
        // A list is simple only when the numbering is at the first level. The level modifier
        // counts from 1, so {13, 3} places it in Levels[2] and the list is not simple.
        EXPECT_EQ(c.level == 0 ? 1 : 0, list->Simple) << c.name;
        const TListLevel& l = list->Levels[c.level];
        EXPECT_EQ(c.text, l.LevelText) << c.name;
        EXPECT_EQ(3, l.StartNumber) << c.name;
        // The size is in half-points, so 24 is the 12 points written by Anld.
        EXPECT_EQ(24, l.CharFormat[cpSize]) << c.name;
        EXPECT_EQ(c.bold, l.CharFormat[cpBold]) << c.name;
        EXPECT_EQ(c.italic, l.CharFormat[cpItalic]) << c.name;
        EXPECT_EQ(1, f.doc.AutoLists.Count()) << c.name;
    }
    // A level modifier of 12 suppresses the numbering that follows it.
    TReaderFixture f(false);
    const TWordParState st = Par(*f.reader, Join({{13, 12}, Anld(0, ".", 0, 1, 0, 0)}));
    EXPECT_EQ(nullptr, ListOf(st));
    // The suppressed numbering must not create a list at all; leaving an unused one in the
    // document would be wrong too.
    EXPECT_EQ(0, f.doc.AutoLists.Count());
}
