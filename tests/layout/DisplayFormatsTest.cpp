// Display formats and the display font: interning (one index per distinct record, more than 65,535 of them),
// reading back for display, and the selection of main and companion fonts, the reductions and kerning pairs.
#include <gtest/gtest.h>

#include <windows.h>
#undef GetKerningPairs

#include <cstring>
#include <memory>
#include <vector>

#include "document/formatting/DisplayFormats.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Line.h"
#include "document/fonts/FontManager.h"
#include "document/fonts/SharedFont.h"
#include "foundation/numbers/Units.h"
#include "graphics/ServiceBitmap.h"
#include "layout/lines/DisplayFont.h"

namespace {

// Starts from DefaultCharFormat, so each property other than font and size keeps a defined value.
// The size is stored as given and the caller chooses the unit: the display font tests pass
// half-points (24 is 12 points), the tests that read a format back pass document units such as 24
// * 16.
TCharFormatRec Arial(int32_t size) {
    TCharFormatRec f = DefaultCharFormat;
    f[cpFont] = FontManager().ArialFont();
    f[cpSize] = size;
    return f;
}

}  // namespace

// ---------------------------------------------------------------- interning

TEST(DisplayFormats, InterningTwiceGivesOneIndex) {
    auto doc = std::make_unique<TDoc>(true);
    const TCharFormatRec plain = Arial(24);
    TCharFormatRec bold = plain;
    bold[cpBold] = 1;
    const uint32_t a = doc->InternCharFormat(plain);
    const uint32_t b = doc->InternCharFormat(bold);
    // Indexes are given out in the order of first interning, starting at 0. Getting 0 here also
    // shows that a new document has interned nothing by itself.
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(b, 1u);
    // Asking for plain, bold and plain again makes the lookup go back past the latest record, so a
    // table that compared with its last entry alone would fail here.
    EXPECT_EQ(doc->InternCharFormat(plain), a);
    EXPECT_EQ(doc->InternCharFormat(bold), b);
    EXPECT_EQ(doc->InternCharFormat(plain), a);
    EXPECT_EQ(doc->GetDisplayFormats().Count(), 2u);
}

// Every one of the 23 properties counts, the font by its entry (not by face group).
TEST(DisplayFormats, EveryPropertyMakesADistinctFormat) {
    TDisplayFormats formats;
    const TCharFormatRec base = Arial(24);
    formats.Intern(base);
    for (int i = 0; i < kCharPropCount; ++i) {
        TCharFormatRec changed = base;
        // XOR with 0x40 flips one bit whatever the default value is, so the record is certain to
        // differ from base in property i and nowhere else. The changed records also differ from
        // each other, which is why number i gets index i + 1 after base at 0.
        changed[i] ^= 0x40;
        const uint32_t index = formats.Intern(changed);
        EXPECT_EQ(index, static_cast<uint32_t>(i + 1)) << "property " << i;
        // Both are looked up again after each insertion, because the table may have grown in
        // between and an index once handed out must not move.
        EXPECT_EQ(formats.Intern(base), 0u);
        EXPECT_EQ(formats.Intern(changed), index);
        EXPECT_STREQ(formats.BrokenInvariant(), nullptr) << "property " << i;
    }
}

// Lines hold 32-bit indexes: past 65,535 formats a line still finds its own format, not one 65,536 earlier.
TEST(DisplayFormats, MoreThan65535FormatsKeepTheirOwnIndexes) {
    auto doc = std::make_unique<TDoc>(true);
    constexpr uint32_t kCount = 70000;
    for (uint32_t i = 0; i < kCount; ++i) {
        TCharFormatRec f = Arial(24 * 16);
        f[cpColor] = static_cast<int32_t>(i);
        // The colour equals the index from here on, and the reads after the loop rely on that.
        // ASSERT stops at the first mismatch, since one wrong index would shift the thousands that
        // follow.
        ASSERT_EQ(doc->InternCharFormat(f), i);
        // At the counts where the slots grow.
        if ((i & (i - 1)) == 0 || i == kCount - 1) {
            // The condition holds for 0 and for powers of two, so the check runs at 0, 1, 2, 4 and
            // so on up to 65,536, and once more at the last index 69,999. Running it for each of
            // the 70,000 insertions would make the test needlessly slow.
            ASSERT_STREQ(doc->GetDisplayFormats().BrokenInvariant(), nullptr) << i;
        }
    }
    TLine line;
    // This format equals the one the loop added with colour 65,543, so it must be found and not
    // added. Cut to 16 bits the index would be 65,543 - 65,536 = 7, which is why index 7 is read
    // as well below.
    line.FormatIndex = doc->InternCharFormat([] {
        TCharFormatRec f = Arial(24 * 16);
        f[cpColor] = 65536 + 7;
        return f;
    }());
    EXPECT_EQ(line.FormatIndex, 65543u);
    TCharFormatRec read;
    doc->GetCharFormatByIndex(line.FormatIndex, read);
    EXPECT_EQ(read[cpColor], 65543);
    doc->GetCharFormatByIndex(7, read);
    EXPECT_EQ(read[cpColor], 7);
    // The lookup for the line added no record.
    EXPECT_EQ(doc->GetDisplayFormats().Count(), kCount);
}

// Gives the tests the two containers of the table by reference, so that a case can damage the
// table itself and not a copy.
template <>
struct TInvariantProbe<TDisplayFormats> {
    static std::vector<TCharFormatRec>& Records(TDisplayFormats& f) { return f.records_; }
    static std::vector<uint32_t>& Slots(TDisplayFormats& f) { return f.slots_; }
};

// Each invariant broken by hand is reported.
TEST(DisplayFormats, TheCheckReportsWhatIsBroken) {
    using Probe = TInvariantProbe<TDisplayFormats>;
    const TCharFormatRec plain = Arial(24);
    TCharFormatRec bold = plain;
    bold[cpBold] = 1;
    // Each case damages a table of two records (plain at index 0, bold at index 1). The functions
    // are plain pointers, so the lambdas may not capture anything. One change can break several
    // rules at once: cutting the slots down to two may also lose a record's slot. Expected
    // therefore also fixes which rule is reported.
    struct Case {
        const char* what;
        void (*breakIt)(TDisplayFormats& f);
        const char* expected;
    } cases[] = {
        {"two equal records", [](TDisplayFormats& f) { Probe::Records(f)[1] = Probe::Records(f)[0]; },
         "TDisplayFormats: no two records equal, each reachable from its hash's slot"},
        {"a record's slot emptied",
         [](TDisplayFormats& f) {
             // A slot holds a record's index + 1, and 0 means empty. The value 2 is therefore the
             // bold record, and clearing it leaves one filled slot for two records. By the same
             // rule, 3 in the next case points past the two records.
             for (uint32_t& slot : Probe::Slots(f))
                 if (slot == 2) slot = 0;
         },
         "TDisplayFormats: one slot per record"},
        {"a slot past the records", [](TDisplayFormats& f) { Probe::Slots(f)[0] = 3; },
         "TDisplayFormats: every slot is empty or holds a record's index + 1"},
        {"slots not a power of two", [](TDisplayFormats& f) { Probe::Slots(f).push_back(0); },
         "TDisplayFormats: the slot count is a power of two"},
        {"more than half full", [](TDisplayFormats& f) { Probe::Slots(f).resize(2); },
         "TDisplayFormats: the slots at most half full"},
    };
    for (const Case& c : cases) {
        // A new table for each case, as the one before is left damaged. The check before breakIt
        // proves that what is reported afterwards comes from that one change.
        TDisplayFormats formats;
        formats.Intern(plain);
        formats.Intern(bold);
        ASSERT_STREQ(formats.BrokenInvariant(), nullptr);
        c.breakIt(formats);
        EXPECT_STREQ(formats.BrokenInvariant(), c.expected) << c.what;
    }
}

TEST(DisplayFormats, ReadingBackConvertsSizesForDisplay) {
    auto doc = std::make_unique<TDoc>(true);
    TCharFormatRec f = Arial(24 * 16);  // line breaking's document units
    // The table keeps document units, 16 to the half-point, and reading back divides: 384 becomes
    // 24 and 256 becomes 16.
    f[cpKerning] = 16 * 16;
    const uint32_t kerned = doc->InternCharFormat(f);
    // With kerning at 0 this is a second record, so indexes 0 and 1 are taken and 2 is the first
    // one never handed out, which the loop below uses.
    f[cpKerning] = 0;
    const uint32_t plain = doc->InternCharFormat(f);
    TCharFormatRec read;
    doc->GetCharFormatByIndex(kerned, read);
    EXPECT_EQ(read[cpSize], 24);
    EXPECT_EQ(read[cpKerning], 16);
    EXPECT_EQ(read[cpFont], FontManager().ArialFont());
    doc->GetCharFormatByIndex(plain, read);
    EXPECT_EQ(read[cpKerning], 0);

    // An index never handed out (a stale line, corrupt data) reads the default format, not memory past the table.
    for (uint32_t bad : {2u, 0xFFFFFFFFu}) {
        // 2 lies just past the end, and 0xFFFFFFFF would wrap to 0 if 1 were added to it. The
        // comparison covers the whole record, so the default must come back as it stands, without
        // the division applied to stored formats.
        doc->GetCharFormatByIndex(bad, read);
        EXPECT_EQ(std::memcmp(&read, &DefaultCharFormat, sizeof read), 0) << bad;
    }
    auto fresh = std::make_unique<TDoc>(true);
    // In an empty table even index 0 is out of range.
    fresh->GetCharFormatByIndex(0, read);
    EXPECT_EQ(read[cpSize], DefaultCharFormat[cpSize]);
}

// ---------------------------------------------------------------- the display font

TEST(DisplayFont, ReductionsAndCompanionFonts) {
    auto doc = std::make_unique<TDoc>(true);
    // The format asks for a reduction, but the flags decide whether it is applied. The main size
    // is 100, or 80 with small capitals. The companion is 65 % of that for raised or lowered text,
    // so both together give 100 x 0.8 x 0.65 = 52. Where mainSize and measuredSize are equal no
    // companion is expected.
    struct Case {
        const char* what;
        int32_t smallCaps, vertPos;
        uint32_t flags;
        int32_t mainSize, measuredSize;  // half-points
    };
    const Case cases[] = {
        {"plain", 0, 0, kMeasuringFontFlags, 100, 100},
        {"small capitals at 80 %", 1, 0, sdfSmallCaps, 80, 80},
        {"small capitals without the flag", 1, 0, sdfScriptFont, 100, 100},
        {"superscript companion at 65 %", 0, 1, sdfScriptFont, 100, 65},
        {"subscript companion at 65 %", 0, -1, kMeasuringFontFlags, 100, 65},
        {"superscript in small capitals at 52 %", 1, 1, sdfScriptFont | sdfSmallCaps, 80, 52},
        {"superscript in small capitals, no reduction flag", 1, 1, sdfScriptFont, 100, 65},
        {"superscript without the companion flag", 0, 1, sdfSmallCaps, 100, 100},
    };
    for (const Case& c : cases) {
        TCharFormatRec f = Arial(100);
        f[cpSmallCaps] = c.smallCaps;
        f[cpVertPos] = c.vertPos;
        TSharedFont* measured = doc->SelectDisplayFont(f, c.flags);
        ASSERT_NE(measured, nullptr) << c.what;
        // The returned font must also be the font manager's current one: the companion where there
        // is one, otherwise the main font.
        EXPECT_EQ(measured, FontManager().CurrentSharedFont()) << c.what;
        EXPECT_EQ(measured->Format()[cpSize], HalfPointsToFontHeight(c.measuredSize)) << c.what;
        // Taken as a copy before the main font is selected again below, so the values compared are
        // those SelectDisplayFont left.
        const TDisplayFontMetrics m = DisplayFontMetrics();
        EXPECT_EQ(m.Height, HalfPointsToFontHeight(c.mainSize)) << c.what;
        // A script height of 0 stands for no companion font.
        EXPECT_EQ(m.ScriptHeight, c.measuredSize == c.mainSize ? 0 : HalfPointsToFontHeight(c.measuredSize))
            << c.what;
        // The line's ascent and descent are the main font's, also when the text is measured in the companion.
        TSharedFont* main = FontManager().SelectSharedFont(f, m.Height, MeasuringDC(), false, false);
        EXPECT_EQ(m.Ascent, main->Ascent()) << c.what;
        EXPECT_EQ(m.Descent, main->Descent()) << c.what;
    }
}

TEST(DisplayFont, ZoomedHeightsFollowTheDocument) {
    auto doc = std::make_unique<TDoc>(true);
    doc->PixelsPerInchY = 192;
    const TCharFormatRec f = Arial(24);
    doc->SelectDisplayFont(f, sdfZoomed);
    // 24 half-points are 12 points, and 12 x 192 / 72 = 32 pixels. The sign is the Windows
    // convention for a height that measures the characters without internal leading.
    EXPECT_EQ(DisplayFontMetrics().Height, -32);
    doc->SelectDisplayFont(f, 0);
    // Without sdfZoomed the document's resolution has no influence on the height.
    EXPECT_EQ(DisplayFontMetrics().Height, HalfPointsToFontHeight(24));
}

// The companion is made in the second context, so the measuring context keeps the main font.
TEST(DisplayFont, TheCompanionLeavesTheMainFontInTheMeasuringContext) {
    auto doc = std::make_unique<TDoc>(true);
    TCharFormatRec f = Arial(137);  // a size no other test makes
    f[cpVertPos] = 1;
    TSharedFont* companion = doc->SelectDisplayFont(f, sdfScriptFont);
    const HFONT companionFont = companion->Font();
    // Asking the font manager for the same record at the unreduced height gives the main font's
    // handle to compare with.
    const HFONT mainFont = FontManager().SelectSharedFont(f, HalfPointsToFontHeight(137), MeasuringDC(), false,
                                                          false)->Font();
    EXPECT_NE(mainFont, companionFont);
    // GetCurrentObject asks GDI what is really selected, independently of what the font manager
    // has noted.
    EXPECT_EQ(GetCurrentObject(MeasuringDC(), OBJ_FONT), mainFont);
    EXPECT_EQ(GetCurrentObject(ScriptMeasuringDC(), OBJ_FONT), companionFont);

    // With sdfSelect both are selected again even when the font manager has them already.
    SelectObject(MeasuringDC(), GetStockObject(SYSTEM_FONT));
    // The stock fonts are selected behind the font manager's back, so its notes still name the two
    // fonts while the contexts hold another. Only a forced selection puts that right.
    SelectObject(ScriptMeasuringDC(), GetStockObject(SYSTEM_FONT));
    doc->SelectDisplayFont(f, sdfScriptFont | sdfSelect);
    EXPECT_EQ(GetCurrentObject(MeasuringDC(), OBJ_FONT), mainFont);
    EXPECT_EQ(GetCurrentObject(ScriptMeasuringDC(), OBJ_FONT), companionFont);
}

TEST(DisplayFont, KerningPairsFromTheThreshold) {
    auto doc = std::make_unique<TDoc>(true);
    TCharFormatRec kerned = Arial(48);
    kerned[cpKerning] = 20;
    // 48 is above the threshold of 20, so the pairs for this font and height are loaded. They
    // serve as the marker for the cases below.
    doc->SelectDisplayFont(kerned, sdfKerning);
    ASSERT_NE(FontManager().CurrentKerningPairs(), nullptr);
    EXPECT_TRUE(FontManager().CurrentKerningPairs()->Matches(kerned, HalfPointsToFontHeight(48)));

    struct Case {
        const char* what;
        int32_t size, threshold;
        uint32_t flags;
    };
    // Loading needs the flag, a threshold other than 0 and a size that reaches it. In the last row
    // 30 is reduced to 30 x 0.8 = 24, which is below 30.
    const Case notLoaded[] = {
        {"below the threshold", 30, 31, sdfKerning},
        {"no threshold", 30, 0, sdfKerning},
        {"without the flag", 30, 10, 0},
        {"small capitals bring the size below it", 30, 30, sdfKerning | sdfSmallCaps},
    };
    for (const Case& c : notLoaded) {
        TCharFormatRec f = Arial(c.size);
        f[cpKerning] = c.threshold;
        // Set in each row, yet it lowers the size just where sdfSmallCaps is passed.
        f[cpSmallCaps] = 1;
        doc->SelectDisplayFont(f, c.flags);
        // The pairs of the 48 half-point font must still be current. Had a case loaded its own,
        // they would be for size 30 and no longer match.
        EXPECT_TRUE(FontManager().CurrentKerningPairs()->Matches(kerned, HalfPointsToFontHeight(48))) << c.what;
    }

    // Loading pairs does not take the companion's place as the font text is measured with.
    TCharFormatRec raised = Arial(64);
    raised[cpKerning] = 10;
    raised[cpVertPos] = 1;
    TSharedFont* measured = doc->SelectDisplayFont(raised, kMeasuringFontFlags);
    EXPECT_EQ(measured->Format()[cpSize], HalfPointsToFontHeight(ScriptFontSize(64, false)));
    EXPECT_EQ(FontManager().CurrentSharedFont(), measured);
    // The pairs belong to the main size 64, although the text is measured in the companion at 64 x
    // 0.65 = 41.6, rounded to 42.
    EXPECT_TRUE(FontManager().CurrentKerningPairs()->Matches(raised, HalfPointsToFontHeight(64)));
}

// A format that is not complete (undefined size) is measured at the default size, not at an absurd height.
TEST(DisplayFont, AnUndefinedSizeMeasuresAtTheDefaultSize) {
    auto doc = std::make_unique<TDoc>(true);
    TCharFormatRec f = Arial(kUndefined);
    doc->SelectDisplayFont(f, kMeasuringFontFlags);
    // The undefined marker must be replaced before the size is turned into a height.
    EXPECT_EQ(DisplayFontMetrics().Height, HalfPointsToFontHeight(DefaultCharFormat[cpSize]));
}

TEST(DisplayFont, SizesOfTheReductions) {
    // Results are rounded to the nearest whole number: 24 x 0.8 = 19.2 gives 19, and 13.65 gives
    // 14, where cutting off would give 13. The second argument of ScriptFontSize adds the small
    // capitals' reduction, so 100 becomes 80 and then 52.
    EXPECT_EQ(SmallCapsFontSize(100), 80);
    EXPECT_EQ(SmallCapsFontSize(24), 19);
    EXPECT_EQ(ScriptFontSize(100, false), 65);
    EXPECT_EQ(ScriptFontSize(100, true), 52);
    EXPECT_EQ(ScriptFontSize(24 * 16, true), 200);  // 199.68 in document units
    EXPECT_EQ(ScriptFontSize(21, false), 14);       // 13.65
}
