// Shared fonts against real GDI: making, reusing and selecting them, their widths and metrics, the bound on
// their number (least recently used released first), what the system gives for faces it lacks, scaling and
// kerning pairs.
#include <gtest/gtest.h>

#include <windows.h>
#undef GetKerningPairs

#include <set>
#include <string>
#include <vector>

#include "FontTestSupport.h"
#include "RenamedFaceSupport.h"
#include "document/formatting/FormatOps.h"
#include "document/fonts/FontManager.h"
#include "document/fonts/SharedFont.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/streams/EncryptionManager.h"
#include "foundation/TestFolder.h"
#include "graphics/GdiScope.h"
#include "graphics/ServiceBitmap.h"

using namespace fonttest;

namespace {

// The index comes from the manager passed in, so the format is meant for calls on that same
// manager. The size is not set here; each test gives it to SelectSharedFont or GetKerningPairs as
// a separate argument.
TCharFormatRec FormatOf(TFontManager& m, const char* face, int bold = 0, int italic = 0) {
    TCharFormatRec f = DefaultCharFormat;
    f[cpFont] = m.GetFontIndex(face, DefaultCharset(), true);
    f[cpBold] = bold;
    f[cpItalic] = italic;
    return f;
}

// A manager of its own over the real fonts, so that the shared fonts of other tests do not count.
class SharedFonts : public testing::Test {
protected:
    // From here FontManager() yields the empty manager, while previous_ keeps the earlier one
    // alive for TearDown to put back.
    void SetUp() override { previous_ = ReplaceFontManager(std::make_unique<TFontManager>()); }
    // TSharedFont pointers a test obtained belong to the manager being replaced here and must not
    // outlive the test body.
    void TearDown() override { ReplaceFontManager(std::move(previous_)); }
    TFontManager& m() { return FontManager(); }

private:
    std::unique_ptr<TFontManager> previous_;
};

}  // namespace

TEST_F(SharedFonts, OneFontPerFormatAndSize) {
    const TCharFormatRec times = FormatOf(m(), "Times New Roman");
    // The arguments after the size are the context, whether to select the font into it, and
    // whether this is for printing. A null context stands for MeasuringDC().
    TSharedFont* a = m().SelectSharedFont(times, -16, nullptr, true, false);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->UseCount(), 1);
    EXPECT_EQ(m().SelectSharedFont(times, -16, nullptr, true, false), a);
    // A request answered from the list counts as a use just as making the font did, so the count
    // goes from 1 to 2 while the list still holds one font.
    EXPECT_EQ(a->UseCount(), 2);
    EXPECT_EQ(m().SharedFontCount(), 1);
    EXPECT_EQ(a->Format()[cpSize], -16);

    // Properties outside the key (colour, language, spacing) share the font; those in it do not.
    TCharFormatRec coloured = times;
    coloured[cpColor] = 0xFF;
    coloured[cpLanguage] = 0x407;
    coloured[cpSpacing] = 20;
    EXPECT_EQ(m().SelectSharedFont(coloured, -16, nullptr, true, false), a);
    // A set of pointers counts distinct fonts: the plain one, five with one property switched on,
    // one scaled and one of another size make 8. A property missing from the key would return a
    // again and leave the set smaller.
    std::set<TSharedFont*> fonts = {a};
    for (int prop : {cpBold, cpItalic, cpStrike, cpDoubleStrike, cpUnderline}) {
        TCharFormatRec other = times;
        other[prop] = 1;
        fonts.insert(m().SelectSharedFont(other, -16, nullptr, true, false));
    }
    TCharFormatRec scaled = times;
    scaled[cpScale] = 80;
    fonts.insert(m().SelectSharedFont(scaled, -16, nullptr, true, false));
    fonts.insert(m().SelectSharedFont(times, -17, nullptr, true, false));
    EXPECT_EQ(fonts.size(), 8u);
    EXPECT_EQ(m().SharedFontCount(), 8);
    // Back to the first: found in the list, made current again.
    EXPECT_EQ(m().SelectSharedFont(times, -16, nullptr, true, false), a);
    EXPECT_EQ(m().CurrentSharedFont(), a);
}

TEST_F(SharedFonts, SelectingIntoAContext) {
    const TCharFormatRec arial = FormatOf(m(), "Arial");
    const TCharFormatRec times = FormatOf(m(), "Times New Roman");
    TServiceBitmap other(64, 64);
    TSharedFont* a = m().SelectSharedFont(arial, -20, nullptr, true, false);
    EXPECT_EQ(GetCurrentObject(MeasuringDC(), OBJ_FONT), a->Font());
    // The font is already current from the call above, yet it still has to be selected into this
    // second context. One font handle may sit in several contexts at once.
    m().SelectSharedFont(arial, -20, other.DC(), true, false);
    EXPECT_EQ(GetCurrentObject(other.DC(), OBJ_FONT), a->Font());
    // Without select, a font found in the list is only made current.
    TSharedFont* t = m().SelectSharedFont(times, -20, nullptr, true, false);
    m().SelectSharedFont(arial, -20, nullptr, false, false);
    EXPECT_EQ(m().CurrentSharedFont(), a);
    EXPECT_EQ(GetCurrentObject(MeasuringDC(), OBJ_FONT), t->Font());
    // The arial font is already current here, but the context still holds the times font. Being
    // current therefore does not prove that a context holds the font, and skipping the selection
    // on that ground would measure with the wrong one.
    m().SelectSharedFont(arial, -20, nullptr, true, false);
    EXPECT_EQ(GetCurrentObject(MeasuringDC(), OBJ_FONT), a->Font());
}

TEST_F(SharedFonts, WidthsAreTheSystemsAndMeasuringNeedsNoCall) {
    const char* const text = "The quick brown fox, 1234567890 \xE9t\xE9!";
    for (const char* face : {"Times New Roman", "Arial", "Courier New"}) {
        for (int bold = 0; bold <= 1; ++bold) {
            TSharedFont* f = m().SelectSharedFont(FormatOf(m(), face, bold), -19, nullptr, true, false);
            SIZE extent;
            // SelectSharedFont has just put f into the measuring context, so the system measures
            // with the same font whose stored widths GetTextWidth adds up. Another selection in
            // between would make the two sides incomparable.
            ASSERT_TRUE(GetTextExtentPoint32A(MeasuringDC(), text, static_cast<int>(strlen(text)), &extent));
            EXPECT_EQ(f->GetTextWidth(text), extent.cx) << face << bold;
            INT w = 0;
            GetCharWidthA(MeasuringDC(), 'W', 'W', &w);
            EXPECT_EQ(f->CharWidth('W'), w);
        }
    }
    TSharedFont* regular = m().SelectSharedFont(FormatOf(m(), "Arial"), -19, nullptr, true, false);
    TSharedFont* bold = m().SelectSharedFont(FormatOf(m(), "Arial", 1), -19, nullptr, true, false);
    EXPECT_GT(bold->GetTextWidth("Hello world"), regular->GetTextWidth("Hello world"));
    TSharedFont* mono = m().SelectSharedFont(FormatOf(m(), "Courier New"), -19, nullptr, true, false);
    EXPECT_EQ(mono->GetTextWidth("iiii"), mono->GetTextWidth("WWWW"));
    EXPECT_EQ(mono->GetTextWidth(""), 0);
}

TEST_F(SharedFonts, Metrics) {
    TSharedFont* f = m().SelectSharedFont(FormatOf(m(), "Times New Roman"), -24, nullptr, true, false);
    const TEXTMETRICA& tm = f->TextMetrics();
    // A negative height asks GDI for the em height rather than the cell height. The cell height
    // less the internal leading is the em height, so -24 should come back as about 24.
    EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, 24, 1);  // the em height asked for, give or take rounding
    EXPECT_EQ(f->Ascent(), tm.tmAscent);
    // The external leading is counted into the descent, so Ascent() plus Descent() equals
    // LineHeight() and the gap between lines lies below the text.
    EXPECT_EQ(f->Descent(), tm.tmDescent + tm.tmExternalLeading);
    EXPECT_EQ(f->LineHeight(), tm.tmAscent + tm.tmDescent + tm.tmExternalLeading);
    EXPECT_TRUE(SameTextLoc(f->ReportedFace(), "Times New Roman"));
}

TEST_F(SharedFonts, ScaleNarrowsTheFont) {
    TCharFormatRec f = FormatOf(m(), "Arial");
    // The width is kept rather than the font pointer, so nothing here depends on the font staying
    // in the list.
    const int32_t full = m().SelectSharedFont(f, -40, nullptr, true, false)->GetTextWidth("Measure me");
    f[cpScale] = 50;
    const int32_t half = m().SelectSharedFont(f, -40, nullptr, true, false)->GetTextWidth("Measure me");
    // Glyph widths are rounded one by one, so the half is not exact. With a full width of 200,
    // anything from 80 to 120 passes.
    EXPECT_NEAR(half, full / 2, full / 10);
    // A scale that is no percentage is no scaling.
    for (int32_t bad : {0, -20, kUndefined}) {
        f[cpScale] = bad;
        EXPECT_EQ(m().SelectSharedFont(f, -40, nullptr, true, false)->GetTextWidth("Measure me"), full) << bad;
    }
}

TEST_F(SharedFonts, TheCacheIsBoundedAndReleasesTheLeastRecentlyUsed) {
    m().SetSharedFontLimit(4);
    const TCharFormatRec arial = FormatOf(m(), "Arial");
    TSharedFont* kept = m().SelectSharedFont(arial, -10, nullptr, true, false);
    // A copy of the handle lets the end of the test show that the font was kept throughout, not
    // released and made again.
    const HFONT keptHandle = kept->Font();
    std::vector<HFONT> released;
    // Sizes -11 to -59 make 49 fonts, far more than the limit of 4, so nearly each pass has to
    // release one.
    for (int size = -11; size > -60; --size) {
        TSharedFont* f = m().SelectSharedFont(arial, size, nullptr, true, false);
        released.push_back(f->Font());
        // The bound is checked straight after each new font, so releasing has to happen within the
        // call that makes it, not at some later clean-up.
        EXPECT_LE(m().SharedFontCount(), 4);
        EXPECT_EQ(m().CurrentSharedFont(), f);
        // Using the first font keeps it among the most recent.
        EXPECT_EQ(m().SelectSharedFont(arial, -10, nullptr, true, false), kept);
    }
    EXPECT_EQ(m().SharedFontCount(), 4);
    EXPECT_EQ(kept->Font(), keptHandle);
    EXPECT_EQ(GetObjectType(keptHandle), static_cast<DWORD>(OBJ_FONT));
    // The handles of the fonts that were released are deleted (all but the last three made).
    for (size_t i = 0; i + 3 < released.size(); ++i) EXPECT_EQ(GetObjectType(released[i]), 0u) << i;
    // The measuring context never holds a deleted font.
    EXPECT_NE(GetObjectType(GetCurrentObject(MeasuringDC(), OBJ_FONT)), 0u);
    // Lowering the limit releases the surplus at once, without waiting for the next font to be
    // made.
    m().SetSharedFontLimit(2);
    EXPECT_EQ(m().SharedFontCount(), 2);
    EXPECT_EQ(m().SharedFontLimit(), 2);
    // A limit of 0 is ignored and the one in force stays.
    m().SetSharedFontLimit(0);
    EXPECT_EQ(m().SharedFontLimit(), 2);
}

// A GDI object must not be deleted while a context holds it, so a font has to leave each context
// it was selected into, not just the latest one.
TEST_F(SharedFonts, AReleasedFontIsSelectedOutOfItsContextsFirst) {
    m().SetSharedFontLimit(2);
    TServiceBitmap other(16, 16);
    TServiceBitmap third(16, 16);
    const TCharFormatRec times = FormatOf(m(), "Times New Roman");
    TSharedFont* first = m().SelectSharedFont(times, -12, other.DC(), true, false);
    m().SelectSharedFont(times, -12, nullptr, true, false);  // the measuring context too
    // The handle is copied because first is no longer valid once its font has been released below.
    const HFONT handle = first->Font();
    ASSERT_EQ(GetCurrentObject(other.DC(), OBJ_FONT), handle);
    ASSERT_EQ(GetCurrentObject(MeasuringDC(), OBJ_FONT), handle);
    // The newer fonts go into a third context on purpose. Selected into the other two, they would
    // push the first font out by themselves and the release would have nothing left to undo.
    m().SelectSharedFont(times, -13, third.DC(), true, false);
    m().SelectSharedFont(times, -14, third.DC(), true, false);  // releases the first
    EXPECT_EQ(GetObjectType(handle), 0u);
    for (HDC dc : {other.DC(), MeasuringDC()}) {
        EXPECT_NE(GetCurrentObject(dc, OBJ_FONT), handle);
        // Which font takes the place of the released one is left open; it just has to be a live
        // object.
        EXPECT_NE(GetObjectType(GetCurrentObject(dc, OBJ_FONT)), 0u);
    }
}

TEST_F(SharedFonts, SortingByUse) {
    const TCharFormatRec times = FormatOf(m(), "Times New Roman");
    for (int size : {-10, -11, -12}) m().SelectSharedFont(times, size, nullptr, true, false);
    for (int i = 0; i < 5; ++i) m().SelectSharedFont(times, -10, nullptr, true, false);
    m().SelectSharedFont(times, -11, nullptr, true, false);
    // The uses are now 6 for -10, 2 for -11 and 1 for -12, which is the order expected. Ordering
    // by latest use would put -11 first, so the test tells the two apart.
    m().SortSharedFonts();
    EXPECT_EQ(m().SharedFont(0)->Format()[cpSize], -10);
    EXPECT_EQ(m().SharedFont(1)->Format()[cpSize], -11);
    EXPECT_EQ(m().SharedFont(2)->Format()[cpSize], -12);
}

TEST_F(SharedFonts, WhatTheSystemGivesForAMissingFaceIsRemembered) {
    TCharFormatRec f = DefaultCharFormat;
    f[cpFont] = m().GetFontIndex("Quxbaz Nonexistent", 0, false);
    // Printing records nothing.
    TSharedFont* printed = m().SelectSharedFont(f, -16, nullptr, true, true);
    EXPECT_EQ(m().SubstitutionObservationCount(), 0);
    const std::string reported = printed->ReportedFace();
    // If the system did have this face, there would be no substitution to observe and the rest
    // would prove nothing.
    ASSERT_FALSE(SameTextLoc(reported, "Quxbaz Nonexistent"));
    // This size has not been asked for yet, so a font is made here rather than found, and the
    // system's answer can be noted.
    m().SelectSharedFont(f, -17, nullptr, true, false);
    EXPECT_EQ(m().SubstitutionObservationCount(), 1);
    EXPECT_EQ(m().ResolveSubstitute("Quxbaz Nonexistent", false), reported);
    m().SelectSharedFont(f, -18, nullptr, true, false);
    // The count goes by face, not by font: another size with the same substitute adds nothing.
    EXPECT_EQ(m().SubstitutionObservationCount(), 1);
}

TEST_F(SharedFonts, MakingAFontFeedsTheEntropyPool) {
    // The count belongs to the encryption manager, which the fixture does not replace, so it is
    // compared with its earlier value and not with a fixed number. The fixture's font list starts
    // empty, so the next call has to make a font.
    const uint64_t before = GetEncryptionManager().EntropyCount();
    m().SelectSharedFont(FormatOf(m(), "Arial"), -33, nullptr, true, false);
    EXPECT_GT(GetEncryptionManager().EntropyCount(), before);
}

// ---------------------------------------------------------------- kerning

TEST(KerningPairs, LookupByFirstAndSecondCharacter) {
    // Given out of order, with pairs beyond the first 256 characters.
    const TKerningPairs::TPair pairs[] = {{'V', 'A', -90}, {'A', 'V', -80}, {'A', 0x410, -5}, {0x410, 'A', -7},
                                          {'A', 'T', -60}, {'T', 'o', -40}, {'A', 'W', -50},  {'A', 'T', -61}};
    TKerningPairs k(DefaultCharFormat, -16, pairs, 8);
    // The count covers all pairs given, including the repeated A-T and the two with a character
    // beyond 255.
    EXPECT_EQ(k.PairCount(), 8);
    // Beside pairs that exist, the cases try a reversed pair, seconds lying before and after those
    // listed for A, and both ends of the byte range. The last one guards against truncation: 0x410
    // cut to eight bits is 0x10, which would wrongly find -5.
    struct {
        uint8_t first;
        uint8_t second;
        int32_t amount;
    } const cases[] = {{'A', 'V', -80}, {'V', 'A', -90}, {'A', 'W', -50}, {'T', 'o', -40}, {'A', 'X', 0},
                       {'A', 'B', 0},   {'o', 'T', 0},   {0, 0, 0},       {255, 255, 0},   {'A', 0x10, 0}};
    for (const auto& c : cases) EXPECT_EQ(k.GetAmount(c.first, c.second), c.amount) << c.first << c.second;
    // Either amount of a repeated pair is accepted, so callers should not count on the first or
    // the last one winning.
    const int32_t at = k.GetAmount('A', 'T');
    EXPECT_TRUE(at == -60 || at == -61);
    TKerningPairs none(DefaultCharFormat, -16, nullptr, 0);
    EXPECT_EQ(none.GetAmount('A', 'V'), 0);
}

TEST_F(SharedFonts, KerningPairsOfTheInstalledFont) {
    const TCharFormatRec times = FormatOf(m(), "Times New Roman");
    // The windows.h macro of this name is undefined at the top so that the method can be called by
    // it; the GDI calls below therefore name the A variant outright.
    TKerningPairs* k = m().GetKerningPairs(times, -40, nullptr);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(m().GetKerningPairs(times, -40, nullptr), k);
    EXPECT_EQ(m().CurrentKerningPairs(), k);
    // Every pair the system lists for the font selected is found.
    TSharedFont* f = m().SelectSharedFont(times, -40, nullptr, true, false);
    // GetKerningPairsA reads the font held by the context, so its list is comparable with k just
    // when this very font is selected.
    ASSERT_EQ(GetCurrentObject(MeasuringDC(), OBJ_FONT), f->Font());
    // Called without a buffer, the function returns the number of pairs, which sizes the vector
    // for the second call.
    const DWORD n = GetKerningPairsA(MeasuringDC(), 0, nullptr);
    ASSERT_GT(n, 0u);
    std::vector<KERNINGPAIR> system(n);
    ASSERT_EQ(GetKerningPairsA(MeasuringDC(), n, system.data()), n);
    EXPECT_EQ(k->PairCount(), static_cast<int32_t>(n));
    int checked = 0;
    for (const KERNINGPAIR& p : system) {
        // GetAmount takes bytes, and casting a larger character would look up a different pair.
        if (p.wFirst > 255 || p.wSecond > 255) continue;
        EXPECT_EQ(k->GetAmount(static_cast<uint8_t>(p.wFirst), static_cast<uint8_t>(p.wSecond)), p.iKernAmount);
        ++checked;
    }
    // Without this, a font whose pairs were all skipped would pass with nothing compared.
    EXPECT_GT(checked, 10);
    // Another size, another table; the tables are bounded.
    TKerningPairs* other = m().GetKerningPairs(times, -20, nullptr);
    EXPECT_NE(other, k);
    // This asks for twice as many sizes as the limit allows; with a limit of 4 it would run from
    // -21 to -28. Tables obtained earlier, k and other among them, may be gone afterwards.
    for (int size = -21; size > -21 - 2 * TFontManager::kKerningTableLimit; --size)
        m().GetKerningPairs(times, size, nullptr);
    EXPECT_LE(m().KerningTableCount(), TFontManager::kKerningTableLimit);
}

// A face whose name the ANSI code page cannot hold is made through its exact name when the system has it, and
// measured in it (here a monospaced face, unlike the fallback); a name the system lacks is made as before.
TEST_F(SharedFonts, AnInstalledFaceOfAWideNameIsMadeByItsExactName) {
    const std::wstring face = L"\x041C\x043E\x043D\x043E \x0422\x0435\x0441\x0442";  // "Моно Тест"
    std::string narrow;
    // The exact-name path matters when the ANSI name loses characters. On a system whose code page
    // holds Cyrillic the narrow name is already exact, so there is nothing to test.
    if (WideToCodePageExact(face, kNoCodePage, narrow)) GTEST_SKIP() << "the ANSI code page holds Cyrillic";
    TRenamedFace installedFace(face);
    ASSERT_TRUE(installedFace.Installed());
    TCharFormatRec installed = DefaultCharFormat;
    installed[cpFont] = m().GetFontIndexW(face, DefaultCharset(), true);
    // This name is Cyrillic too, so the two formats differ in whether the system has the face and
    // not in how the name is encoded.
    TCharFormatRec missing = DefaultCharFormat;
    missing[cpFont] = m().GetFontIndexW(L"\x041D\x0435\x0442 \x0422\x0430\x043A\x043E\x0433\x043E", DefaultCharset(), true);
    EXPECT_TRUE(m().RegFontOf(installed[cpFont]).wideInstalled);
    EXPECT_FALSE(m().RegFontOf(missing[cpFont]).wideInstalled);

    const TSharedFont* made = m().SelectSharedFont(installed, -20, nullptr, true, false);
    wchar_t reported[LF_FACESIZE] = {};
    GetTextFaceW(MeasuringDC(), LF_FACESIZE, reported);
    EXPECT_EQ(std::wstring(reported), face);
    EXPECT_EQ(made->CharWidth('i'), made->CharWidth('W'));
    // The system gave the very face asked for, so no substitute may be recorded.
    EXPECT_EQ(m().SubstitutionObservationCount(), 0);
    const TSharedFont* fallback = m().SelectSharedFont(missing, -20, nullptr, true, false);
    EXPECT_NE(fallback->CharWidth('i'), fallback->CharWidth('W'));
    // The renamed face object is destroyed when the body ends, before TearDown drops the manager,
    // so the fonts made from that face are released first.
    m().ReleaseSharedFonts();
}
