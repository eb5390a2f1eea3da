// The font dialog's preview, through the dialog as its callers open it: the sample's source (a caller's text, the
// active document's selection, the font name, "Preview"), the sample laid out between plain underscores in a
// centred paragraph, and what the controls change showing in the painted pixels.
#include <windows.h>

#include <commctrl.h>  // after windows.h, which it needs

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/format/FontFormatForm.h"
#include "dialogs/format/FontPreview.h"
#include "dialogs/format/ModalDriver.h"
#include "dialogs/format/PaletteSample.h"
#include "dialogs/format/RecordedBoxes.h"
#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/DocTestSupport.h"
#include "document/colors/ColorScheme.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/words/Words.h"
#include "foundation/FormatRec.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "foundation/numbers/Units.h"
#include "foundation/strings/CodePages.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/TabControls.h"
#include "framework/themes/Themes.h"
#include "graphics/Bitmap.h"
#include "tests/document/ActiveDocScope.h"

namespace fontpreviewtest {

namespace {

using D = TModalDriver;

// The document the services report as active, or null for none. It does not own the document.
TDoc* gActive = nullptr;
// The scope object takes this function once, when the fixture is built; reading the global on each
// call lets a test switch the active document afterwards.
TDoc* ActiveForTest() {
    return gActive;
}

// 12 pt text (24 half-points) at 100 % width with no effects, so that any difference in the
// painted sample comes from the property a test sets. The font is left undefined and no name is
// needed.
TCharFormatRec PlainRecord() {
    TCharFormatRec rec{};
    for (int i = 0; i < kCharPropCount; ++i) rec[i] = 0;
    rec[cpFont] = kUndefined;
    rec[cpSize] = 24;
    rec[cpScale] = 100;
    rec[cpColor] = kAutoColorValue;
    rec[cpHighlight] = kAutoColorValue;
    rec[cpUnderlineColor] = kAutoColorValue;
    return rec;
}

// Gives null when the window does not belong to a font form, so most steps check the result before
// using it.
TFontFormatForm* FontFormOf(HWND d) {
    return dynamic_cast<TFontFormatForm*>(FindControl(d));
}

// What the painted preview shows, read from its pixels: everything but the background and the frame is ink.
struct TInk {
    // -1 means that no ink was found; both stay -1 together.
    int left = -1, right = -1;  // columns holding ink
    int inkBelow = 0;           // ink pixels below the baseline in the middle band of columns
    int reddish = 0;            // ink pixels whose red clearly outweighs green and blue
};

// Scans the preview's bitmap once. The background colour comes from the current interface scheme
// and the baseline from the laid-out line, so the counts follow the theme and the line's placement
// instead of fixed coordinates.
TInk ReadInk(TFontFormatForm& form) {
    TInk ink;
    TBitmap& bitmap = *form.PreviewBitmap;
    const uint32_t back = CurrentInterfaceScheme().GetColor(sePageBackground);
    const int w = bitmap.GetWidth(), h = bitmap.GetHeight();
    TLine* line = SampleLine(form.Preview->Doc());
    // LineTop is already in pixels while the ascent is in document units and has to be converted
    // first. Without a line the baseline falls back to LineTop.
    const int baseline = form.Preview->LineTop + (line ? DocUnitsToPixels(line->Ascent, &form.Preview->Doc()) : 0);
    // The outermost pixel on every side is the frame and would otherwise count as ink at both
    // edges.
    for (int y = 1; y < h - 1; ++y) {
        const auto* row = static_cast<const uint8_t*>(bitmap.GetScanLine(y));
        for (int x = 1; x < w - 1; ++x) {
            // Three bytes per pixel, stored as blue, green, red; RGB() below puts them into the
            // order of the scheme's colour.
            const uint8_t b = row[3 * x], g = row[3 * x + 1], r = row[3 * x + 2];
            if (RGB(r, g, b) == back) continue;
            if (ink.left < 0 || x < ink.left) ink.left = x;
            ink.right = std::max(ink.right, x);
            // The band is the 23 columns around the centre, where the centred sample stands. The
            // underscores on either side also paint below the baseline, so counting whole rows
            // would find ink without any underline. The row just below the baseline is skipped as
            // well.
            if (y > baseline + 1 && x > w / 2 - 12 && x < w / 2 + 12) ++ink.inkBelow;
            // The margins leave out grey and black text and the pale pixels of smoothed edges, so
            // only clearly red ink counts.
            if (r > 160 && g < 90 && b < 90) ++ink.reddish;
        }
    }
    return ink;
}

D::TStep Sheet(int index) {
    return D::OnSheet("Pages", index);
}
// The sheet with the character scale and spacing controls; steps that use them switch to it first.
const D::TStep kSpacingSheet = Sheet(1);

// The scratch paragraph's text without its mark, no-break spaces as U+00A0.
std::wstring PreviewText(TFontFormatForm& form) {
    TDoc& scratch = form.Preview->Doc();
    TDocRangeRec range{};
    // The end is one short of the character count, which leaves the paragraph mark out of the
    // text.
    SetDocRange(0, 0, 0, scratch.GetPar(0)->GetCharCount() - 1, range);
    std::wstring text;
    scratch.GetRangeTextInParW(range, tfPlain | tfKeepNoBreakSpaces, text);
    return text;
}

class FontPreviewTest : public testing::Test {
protected:
    void SetUp() override {
        // A global outlives each fixture, so every test starts with no active document and opts in
        // by setting it.
        gActive = nullptr;
        bool first = false;
        doctest::AddParagraph(doc, first, "Alpha beta gamma{2}", stMain, DefaultParFormat);
        doctest::AddParagraph(doc, first, "Second paragraph{2}", stMain, DefaultParFormat);
    }
    // Runs before the fixture's members are destroyed, so the pointer is dropped while the
    // document still exists.
    void TearDown() override { gActive = nullptr; }

    // Members are destroyed in reverse order: the document goes first, while the services and
    // options it was built under are still in place.
    TOptionsScope options;
    TActiveDocScope services{ActiveForTest};
    TDoc doc{true};
};

}  // namespace

// Tries the four sources in order: the caller's text, the selection of the active document, the
// font name, then "Preview". A source that is empty after trimming passes the choice on to the
// next.
TEST_F(FontPreviewTest, SampleIsTheCallersTextTheSelectionTheFontNameOrPreview) {
    struct Case {
        const char* name;
        const char* callerText;
        bool active;
        int32_t startPar, startChar, endPar, endChar;  // the selection; equal ends: the caret
        const char* fontName;
        const char* expected;
    };
    // In "Alpha beta gamma" beta takes characters 6 to 9, and the end of a selection is exclusive:
    // 6 to 16 is "beta gamma", 5 to 11 is " beta " and trims to "beta", and 5 to 6 is a single
    // space that trims to nothing.
    const Case cases[] = {
        {"the caller's text, trimmed, before the selection", "  iv  ", true, 0, 6, 0, 10, "Arial", "iv"},
        {"the selected text", "", true, 0, 6, 0, 16, "Arial", "beta gamma"},
        {"a selection into the next paragraph ends with the first", "", true, 0, 6, 1, 6, "", "beta gamma"},
        {"spaces around the selection are trimmed", "", true, 0, 5, 0, 11, "", "beta"},
        {"only spaces selected: the font name", "", true, 0, 5, 0, 6, "Arial", "Arial"},
        {"a caret: the font name", "", true, 0, 3, 0, 3, "Arial", "Arial"},
        {"nothing and no name: Preview", "", true, 0, 3, 0, 3, "", "Preview"},
        {"no active document: the font name", "", false, 0, 6, 0, 16, "Arial", "Arial"},
    };
    for (const Case& c : cases) {
        // The selection is set even when the document is not made active, so the last case shows
        // that a selection counts only in the active document.
        doc.Selection->SetSingleRange(c.startPar, c.startChar, c.endPar, c.endChar);
        gActive = c.active ? &doc : nullptr;
        const TFontPreviewSampleScope caller(c.callerText);
        EXPECT_EQ(c.expected, FontPreviewSample(Utf8ToWide(c.fontName))) << c.name;
    }
    // The scope objects lived inside the loop, so by now the last one has gone and the text must
    // be empty again.
    EXPECT_EQ("", FontPreviewSampleText()) << "the caller's text ends with its scope";
}

// The record goes on the sample only: the underscores and the no-break spaces keep the base format, the paragraph
// is centred, and a highlight of "(Any)" shows none.
TEST_F(FontPreviewTest, TheRecordFormatsTheSampleBetweenPlainUnderscores) {
    TCharFormatRec rec = PlainRecord();
    rec[cpBold] = 1;
    rec[cpHighlight] = kAnyHighlight;
    std::wstring text;
    TCharFormatRec first{}, sampleStart{}, sampleEnd{}, after{};
    int alignment = -1;
    const TFontPreviewSampleScope caller("Two words");
    D driver("Font Format", {[&](HWND d) {
                                 TFontFormatForm* form = FontFormOf(d);
                                 // ASSERT_NE returns from this step only, not from the test; the
                                 // values below then keep their defaults and the expectations at
                                 // the end fail.
                                 ASSERT_NE(form, nullptr);
                                 text = PreviewText(*form);
                                 TPar* par = form->Preview->Doc().GetPar(0);
                                 par->GetFormatOfChar(0, first);
                                 // Seven underscores and three no-break spaces come first, so the
                                 // sample starts at 10. "Two words" has nine characters and ends
                                 // at 18, which makes 19 the first no-break space after it.
                                 par->GetFormatOfChar(10, sampleStart);
                                 par->GetFormatOfChar(18, sampleEnd);
                                 par->GetFormatOfChar(19, after);
                                 alignment = par->Format.Alignment;
                             },
                             D::ClickOn("Cancel")});
    ShowFontFormatDialog(rec, kFontDlgAnyHighlight, 0);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(L"_______\u00A0\u00A0\u00A0Two\u00A0words\u00A0\u00A0\u00A0_______", text);
    EXPECT_EQ(0, first[cpBold]);
    EXPECT_EQ(1, sampleStart[cpBold]);
    EXPECT_EQ(1, sampleEnd[cpBold]);
    EXPECT_EQ(0, after[cpBold]);
    EXPECT_EQ(kAutoColorValue, sampleStart[cpHighlight]);
    EXPECT_EQ(1, alignment);
}

// Each change is painted by the document's own line painter: the pixels show it.
TEST_F(FontPreviewTest, WhatTheControlsChangeShowsInThePaintedSample) {
    using TCheck = std::function<void(const TInk& before, const TInk& after)>;
    struct Case {
        const char* name;
        std::vector<D::TStep> change;
        TCheck check;
    };
    // An index into the style list, not a stored style number.
    const int32_t singleUnderline = 2;  // the style list's third item
    const Case cases[] = {
        {"bold widens the sample", {D::ClickOn("&Bold")},
         [](const TInk& b, const TInk& a) { EXPECT_GT(a.right - a.left, b.right - b.left); }},
        {"a chosen underline shows under the text", {D::ChooseIn("UStyleCmbBx", singleUnderline)},
         [](const TInk& b, const TInk& a) {
             EXPECT_EQ(0, b.inkBelow);
             // A threshold well under the 23 columns of the band, so a thin underline passes but a
             // few stray pixels do not.
             EXPECT_GT(a.inkBelow, 8);
         }},
        {"a scale of 200 % widens the sample", {kSpacingSheet, D::TypeInto("CharScaleUpDnEdt", "200")},
         [](const TInk& b, const TInk& a) { EXPECT_GT(a.right - a.left, b.right - b.left + 20); }},
        {"expanded spacing widens the sample", {kSpacingSheet, D::ChooseIn("IntervalTypeCmbBx", skExpanded)},
         [](const TInk& b, const TInk& a) { EXPECT_GT(a.right - a.left, b.right - b.left); }},
        {"the size grows the sample", {D::TypeInto("FontSizeEdt", "24")},
         [](const TInk& b, const TInk& a) { EXPECT_GT(a.right - a.left, b.right - b.left + 20); }},
    };
    for (const Case& c : cases) {
        TRecordedBoxes boxes;
        TCharFormatRec rec = PlainRecord();
        const TFontPreviewSampleScope caller("mmmm");  // no descenders: ink below the baseline is the underline
        TInk before, after;
        // The two readings bracket the change within one run of the dialog, so both come from the
        // same form, bitmap size and starting record.
        std::vector<D::TStep> steps{[&](HWND d) { before = ReadInk(*FontFormOf(d)); }};
        steps.insert(steps.end(), c.change.begin(), c.change.end());
        steps.push_back([&](HWND d) { after = ReadInk(*FontFormOf(d)); });
        steps.push_back(D::ClickOn("Cancel"));
        D driver("Font Format", steps);
        ShowFontFormatDialog(rec, 0, 0);
        EXPECT_TRUE(driver.Finished()) << c.name;
        SCOPED_TRACE(c.name);
        // Without ink both ends are -1 and the width comes out as 0, which would make "wider than
        // before" easy to satisfy.
        ASSERT_GE(before.left, 0) << "nothing painted";
        c.check(before, after);
    }
}

TEST_F(FontPreviewTest, TheFontColourPaintsTheSampleOnly) {
    TCharFormatRec rec = PlainRecord();
    // Pure red, the one colour that ReadInk counts separately.
    rec[cpColor] = 0x0000FF;
    TInk ink;
    const TFontPreviewSampleScope caller("mmmm");
    D driver("Font Format", {[&](HWND d) { ink = ReadInk(*FontFormOf(d)); }, D::ClickOn("Cancel")});
    ShowFontFormatDialog(rec, 0, 0);
    EXPECT_TRUE(driver.Finished());
    EXPECT_GT(ink.reddish, 20);
}

// A line taller than the image shows from its bottom when underlined, so that the underline stays in view;
// otherwise it is centred.
TEST_F(FontPreviewTest, ATallUnderlinedSampleKeepsItsUnderlineInView) {
    // The sizes are in half-points: 200 is 100 pt, taller than the image, and 20 is 10 pt, which
    // fits.
    struct Case {
        const char* name;
        int32_t halfPoints;
        int32_t underline;
        bool fromBottom;
    };
    const Case cases[] = {
        {"a tall underlined line", 200, 1, true},
        {"a tall line without underline is centred", 200, 0, false},
        {"a short underlined line is centred", 20, 1, false},
    };
    for (const Case& c : cases) {
        TCharFormatRec rec = PlainRecord();
        rec[cpSize] = c.halfPoints;
        rec[cpUnderline] = c.underline;
        int32_t top = 0, height = 0, lineHeight = 0, ascent = 0;
        int inkInBottomRows = 0;
        D driver("Font Format", {[&](HWND d) {
                                     TFontFormatForm* form = FontFormOf(d);
                                     ASSERT_NE(form, nullptr);
                                     TLine* line = SampleLine(form->Preview->Doc());
                                     ASSERT_NE(line, nullptr);
                                     top = form->Preview->LineTop;
                                     lineHeight = form->Preview->LineHeight;
                                     height = form->PreviewBitmap->GetHeight();
                                     ascent = DocUnitsToPixels(line->Ascent, &form->Preview->Doc());
                                     inkInBottomRows = ReadInk(*form).inkBelow;
                                 },
                                 D::ClickOn("Cancel")});
        ShowFontFormatDialog(rec, 0, 0);
        EXPECT_TRUE(driver.Finished()) << c.name;
        ASSERT_GT(ascent, 0) << c.name;
        if (c.fromBottom) {
            // The line counts as tall when 140 % of its ascent exceeds the image height. With an
            // ascent of 100 and a height of 60 that is 140 against 60, and the top becomes 60 -
            // 140 = -80: the upper part is cut off and the space under the baseline stays visible.
            EXPECT_GT(ascent * 140 / 100, height) << c.name;
            EXPECT_EQ(height - ascent * 140 / 100, top) << c.name;
            EXPECT_GT(inkInBottomRows, 0) << c.name << ": the underline is painted inside the image";
        } else {
            // For a line taller than the image this is negative too, cutting it equally at top and
            // bottom.
            EXPECT_EQ((height - lineHeight) / 2, top) << c.name;
        }
    }
}

// With visual styles the preview sits on the active sheet, keeping its place on the screen, and moves with the
// tabs; without them it stays on the form.
TEST_F(FontPreviewTest, WithVisualStylesThePreviewFollowsTheActiveSheet) {
    // Static so that the lambdas below can use its address without capturing; only lambdas without
    // captures convert to plain function pointers. The address merely serves as a non-null handle.
    static int themeHandle = 0;
    TThemeApi api;
    api.module = &themeHandle;
    api.OpenThemeData = [](void*, const wchar_t*) -> void* { return &themeHandle; };
    api.CloseThemeData = [](void*) -> int32_t { return 0; };
    api.IsThemeActive = []() -> int32_t { return 1; };
    for (bool themed : {false, true}) {
        SCOPED_TRACE(themed ? "visual styles" : "classic");
        // Built anew for each pass, with an empty API for the classic look. The override is
        // declared after the services and so ends before them.
        TThemeServices services(themed ? api : TThemeApi(), true);
        TThemeServicesOverride themes(services);
        struct Seen {
            TObject* parent = nullptr;
            TObject* expected = nullptr;
            RECT onScreen{};
        } first, second;
        const auto look = [](Seen& seen, bool onSheet) {
            // Captures the result by reference, because the step fills it in later while the
            // dialog runs, and the flag by value.
            return [&seen, onSheet](HWND d) {
                TFontFormatForm* form = FontFormOf(d);
                ASSERT_NE(form, nullptr);
                seen.parent = form->PreviewPanel->Parent();
                // Read when the step runs, not when the script is built, since the active page
                // changes between the two looks.
                seen.expected = onSheet ? static_cast<TObject*>(form->Pages->ActivePage()) : form;
                GetWindowRect(form->PreviewPanel->Handle(), &seen.onScreen);
            };
        };
        TCharFormatRec rec = PlainRecord();
        D driver("Font Format", {look(first, themed), Sheet(1), look(second, themed), Sheet(0),
                                 D::ClickOn("Cancel")});
        ShowFontFormatDialog(rec, 0, 0);
        EXPECT_TRUE(driver.Finished());
        EXPECT_EQ(first.expected, first.parent);
        EXPECT_EQ(second.expected, second.parent);
        // Compared in screen coordinates: the panel may have changed parents, so positions
        // relative to the parent would not show whether it stayed in place.
        EXPECT_EQ(first.onScreen.left, second.onScreen.left);
        EXPECT_EQ(first.onScreen.top, second.onScreen.top);
        EXPECT_GT(first.onScreen.bottom - first.onScreen.top, 40) << "the panel keeps its size";
    }
}

}  // namespace fontpreviewtest
