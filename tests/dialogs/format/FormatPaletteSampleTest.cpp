// The Format Palette's samples: each item is laid out as the first paragraph of the palette's own document, in
// the item's formats held to what a row can show, and painted by the document's line painter into the row with
// its frames; the sample never becomes part of the stored palette.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "dialogs/format/FormatPalette.h"
#include "dialogs/format/PaletteSample.h"
#include "document/Doc.h"
#include "document/colors/ColorScheme.h"
#include "document/fonts/FontManager.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/styles/Style.h"
#include "editing/format/FormatBrush.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CodePages.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "layout/paint/LinePaint.h"

namespace {

struct TTextCall {
    std::wstring text;
    int32_t x, y;
};
std::vector<TTextCall> gCalls;

void RecordTextOut(const TLineTextOut& call) {
    TTextCall c{{}, call.x, call.y};
    if (call.units) c.text.assign(call.units, static_cast<size_t>(call.length));
    if (call.bytes)
        for (int32_t i = 0; i < call.length; ++i) c.text += static_cast<wchar_t>(call.bytes[i]);
    gCalls.push_back(c);
}

std::wstring DrawnText() {
    std::wstring all;
    for (const TTextCall& c : gCalls) all += c.text;
    return all;
}

class FormatPaletteSample : public testing::Test {
protected:
    void SetUp() override {
        FreeFormatPalette();
        saved_ = Answers<TFormatPaletteStoreServices>();
        Install<TFormatPaletteStoreServices>({});
        FormatBrushState().Clear();
        gCalls.clear();
    }
    void TearDown() override {
        FreeFormatPalette();
        Install<TFormatPaletteStoreServices>(saved_);
    }
    static int IndexOf(const std::string& name) {
        for (int i = 0; i < FormatPalette().Count(); ++i)
            if (FormatPalette().Item(i)->Name == name) return i;
        ADD_FAILURE() << "no item " << name;
        return 0;
    }
    // The text of the palette document's first paragraph, without its mark.
    static std::string SampleText() {
        TPar* par = FormatPalette().Doc()->GetPar(0);
        par->UpdateWideText();
        std::wstring text = par->GetWideText();
        if (!text.empty()) text.pop_back();
        return WideToUtf8(text);
    }
    static TCharFormatRec SampleFormat() {
        TCharFormatRec f;
        FormatPalette().Doc()->GetPar(0)->GetFormatOfChar(0, f);
        return f;
    }
    static int32_t SymbolFont() {
        for (int32_t i = 0; i < FontManager().RegFontCount(); ++i)
            if (FontManager().RegFontCharset(i) == SYMBOL_CHARSET) return i;
        return -1;
    }
    TOptionsScope options_;
    TFormatPaletteStoreServices saved_;
};

}  // namespace

// The item's name is the text of the palette document's first paragraph, in the item's formats: the default
// font at 11 pt under them, the size held to 4..14 pt, a symbol font replaced by the default font.
TEST_F(FormatPaletteSample, TheItemsNameIsLaidOutInItsFormatsInThePaletteDocument) {
    TCharFormatRec big;
    ClearCharFormat(big);
    big[cpSize] = 96;  // 48 pt
    const int bigItem = AddPaletteFormat(&big);
    const int32_t symbol = SymbolFont();
    int symbolItem = -1;
    if (symbol >= 0) {
        TCharFormatRec f;
        ClearCharFormat(f);
        f[cpFont] = symbol;
        symbolItem = AddPaletteFormat(&f);
    }
    struct TCase {
        int item;
        int prop;
        int32_t value;
    };
    const TCase cases[] = {
        {IndexOf("No formatting"), cpSize, 22},
        {IndexOf("No formatting"), cpFont, DefaultCharFormat[cpFont]},
        {IndexOf("Bold"), cpBold, 1},
        {IndexOf("Bold Red"), cpColor, 0x0000FF},
        {IndexOf("Font Size 8pt"), cpSize, 16},
        {IndexOf("Font Size 14pt"), cpSize, 28},
        {IndexOf("Expanded"), cpSpacing, 25},
        {IndexOf("Embossed"), cpEmboss, 1},
        {bigItem, cpSize, 28},
        {symbolItem, cpFont, DefaultCharFormat[cpFont]},
    };
    for (const TCase& c : cases) {
        if (c.item < 0) continue;  // no symbol font on this system
        const std::string& name = FormatPalette().Item(c.item)->Name;
        const int32_t height = FormatPalette().DrawItem(c.item, nullptr, 1, 0, TRect{0, 0, 200, 30});
        EXPECT_EQ(SampleText(), name);
        EXPECT_EQ(SampleFormat()[c.prop], c.value) << name;
        EXPECT_GT(height, 10) << name << ": the sample's line and the margin";
    }
    // A larger sample needs more room.
    EXPECT_GT(FormatPalette().DrawItem(IndexOf("Font Size 14pt"), nullptr, 1, 0, TRect{0, 0, 200, 30}),
              FormatPalette().DrawItem(IndexOf("Font Size 8pt"), nullptr, 1, 0, TRect{0, 0, 200, 30}));
    // With the hot-key flag the key's text follows the name; without a key, or without the flag, it does not.
    SetPaletteHotKey(IndexOf("Bold"), 0x4442);
    FormatPalette().DrawItem(IndexOf("Bold"), nullptr, 1, TFormatPalette::dfHotKey, TRect{0, 0, 200, 30}, "Ctrl+B");
    EXPECT_EQ(SampleText(), "Bold (Ctrl+B)");
    FormatPalette().DrawItem(IndexOf("Bold"), nullptr, 1, 0, TRect{0, 0, 200, 30}, "Ctrl+B");
    EXPECT_EQ(SampleText(), "Bold");
    FormatPalette().DrawItem(IndexOf("Italic"), nullptr, 1, TFormatPalette::dfHotKey, TRect{0, 0, 200, 30}, "Ctrl+I");
    EXPECT_EQ(SampleText(), "Italic");
}

// The line painter draws the sample 10 pixels into the row, centred in its height; the frames tell a selected
// item (blue) and one the Format Brush holds (red) from the others (the page background outside).
TEST_F(FormatPaletteSample, TheSampleIsPaintedByTheLinePainterAndFramed) {
    TSeamScope<TLinePaintTestHooks> hooks({RecordTextOut});
    TBitmap bitmap;
    bitmap.SetSize(220, 40);
    HDC dc = bitmap.GetCanvas()->RequireHandle();
    const TRect row{0, 4, 220, 36};
    const int italic = IndexOf("Italic");
    FormatPalette().DrawItem(italic, dc, 1, 0, row);
    GdiFlush();
    ASSERT_FALSE(gCalls.empty());
    EXPECT_EQ(DrawnText(), L"Italic");
    EXPECT_EQ(gCalls[0].x, row.left + 10);
    EXPECT_GE(gCalls[0].y, row.top + 3);
    EXPECT_LT(gCalls[0].y, row.top + (row.bottom - row.top) / 2) << "centred, not at the bottom";
    const COLORREF page = CurrentInterfaceScheme().GetColor(sePageBackground);
    const COLORREF ruler = CurrentInterfaceScheme().GetColor(seRulerBackground);
    struct TCase {
        const char* what;
        uint32_t flags;
        bool brushOn;
        COLORREF outer, inner;  // pixels of the left edge at inset 0 and 1
    };
    const TCase cases[] = {
        {"plain", 0, false, page, ruler},
        {"selected", TFormatPalette::dfSelected, false, page, RGB(0, 0, 255)},
        {"matches the brush", TFormatPalette::dfMatchesBrush, true, RGB(255, 0, 0), RGB(255, 0, 0)},
    };
    const int midY = (row.top + row.bottom) / 2;
    for (const TCase& c : cases) {
        FormatPalette().DrawItem(italic, dc, 1, c.flags, row);
        GdiFlush();
        EXPECT_EQ(GetPixel(dc, row.left, midY), c.outer) << c.what;
        EXPECT_EQ(GetPixel(dc, row.left + 1, midY), c.inner) << c.what;
    }
    // Marks of the view are no part of a sample.
    gCalls.clear();
    Options().viewFlags |= vfFormattingMarks;
    FormatPalette().DrawItem(italic, dc, 1, 0, row);
    EXPECT_EQ(DrawnText(), L"Italic");
    EXPECT_NE(Options().viewFlags & vfFormattingMarks, 0u) << "the view's option comes back";
}

// Drawing leaves the palette as it was: unchanged, and the stored text holds no sample paragraph.
TEST_F(FormatPaletteSample, ASampleIsNoPartOfThePalette) {
    FormatPalette().DrawItem(IndexOf("Bold"), nullptr, 1, 0, TRect{0, 0, 200, 30});
    EXPECT_FALSE(FormatPalette().Modified);
    AddPaletteFormat(nullptr);
    FormatPalette().DrawItem(IndexOf("Strikethrough"), nullptr, 1, 0, TRect{0, 0, 200, 30});
    const std::string stored = FormatPalette().StoredText();
    ASSERT_FALSE(stored.empty());
    TFormatPalette reread;
    ASSERT_TRUE(reread.LoadFromRtf(stored.data(), stored.size()));
    EXPECT_EQ(reread.Count(), 23);
    EXPECT_LE(reread.Doc()->GetPar(0)->GetCharCount(), 1) << "the first paragraph holds no sample text";
}
