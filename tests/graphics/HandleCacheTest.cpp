// Fonts, pens and brushes: shared cache entries and handles, the bounded idle pool, system colours.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GraphicsTestSupport.h"
#include "foundation/runtime/Errors.h"
#include "graphics/Bitmap.h"
#include "graphics/Brush.h"
#include "graphics/Canvas.h"
#include "graphics/Font.h"
#include "graphics/GraphicsUnit.h"
#include "graphics/HandleCache.h"
#include "graphics/Pen.h"

namespace {

// Restores the cache's idle limit at the end of a test.
class TIdleLimitScope {
public:
    // Runs fonts, pens and brushes through their handle caches and looks at which entries and GDI
    // handles they share. Objects with equal descriptions use one entry, and its handle is made
    // only when RequireHandle asks for it. An entry without users stays idle with its handle until
    // the idle limit or TrimIdle removes it. The caches outlive a single test, so counts are
    // compared with values taken at its start, and the scope classes put back the limit or system
    // colour they change.
    TIdleLimitScope(TResourceMan& cache, int limit) : cache_(cache), old_(cache.IdleLimit()) {
        cache.SetIdleLimit(limit);
    }
    // Runs also when a failed ASSERT leaves the test early, so later tests see the old limit.
    ~TIdleLimitScope() { cache_.SetIdleLimit(old_); }

private:
    TResourceMan& cache_;
    int old_;
};

void SetFont(TFont& f, const char* name, int size, uint8_t style) {
    f.SetName(name);
    f.SetSize(size);
    f.SetStyle(style);
}

}  // namespace

TEST(HandleCache, HashRotatesAndXorsEachByte) {
    // The values fit a 16-bit hash rotated left by 5 before each byte is XORed in. For {1, 2}, 1
    // becomes 32 and 32 ^ 2 is 34. For 0xFF and three zeros, three rotations make 15 bits, the
    // same as one bit to the right: 0x807F. No bytes give 0.
    struct {
        std::vector<uint8_t> bytes;
        uint16_t hash;
    } cases[] = {{{}, 0}, {{1}, 1}, {{1, 2}, 34}, {{0xFF, 0, 0, 0}, 0x807F}};
    for (const auto& c : cases) EXPECT_EQ(TResourceMan::Hash(c.bytes.data(), c.bytes.size()), c.hash);
}

TEST(Font, EqualDescriptionsShareEntryAndHandleWhateverTheirColour) {
    TFont a, b;
    SetFont(a, "Arial", 12, fsBold);
    SetFont(b, "Arial", 12, fsBold);
    a.SetColor(0x0000FF);
    b.SetColor(0x00FF00);
    // The colours differ, yet entry and handle are the same, because a font's colour is not part
    // of its cached description.
    EXPECT_EQ(a.Entry(), b.Entry());
    EXPECT_EQ(a.RequireHandle(), b.RequireHandle());

    TResourceEntry* shared = a.Entry();
    // Changing b must move it to another entry and not edit the shared one, or a would change size
    // as well.
    b.SetSize(14);
    EXPECT_NE(b.Entry(), shared);
    EXPECT_EQ(a.Entry(), shared);
    EXPECT_NE(a.RequireHandle(), b.RequireHandle());
}

TEST(Font, DefaultDescription) {
    TFont f;
    EXPECT_EQ(f.GetName(), "MS Shell Dlg 2");
    // Heights are negative and come from points: at 96 pixels per inch, 8 points give 8 * 96 / 72
    // = 10.67, rounded to -11.
    EXPECT_EQ(f.GetHeight(), -MulDiv(8, ScreenPixelsPerInchY(), 72));
    EXPECT_EQ(f.GetCharset(), DEFAULT_CHARSET);
    EXPECT_EQ(f.GetStyle(), 0);
    EXPECT_EQ(f.GetColor(), kColorWindowText);
}

TEST(Font, NameKeepsThirtyOneCharactersAndIgnoresEmpty) {
    const std::string forty(40, 'x');
    // A LOGFONT face name has 32 characters with its terminator, which leaves 31. An empty name is
    // ignored, so the default stays.
    struct {
        std::string set;
        std::string expected;
    } cases[] = {{"Times New Roman", "Times New Roman"}, {forty, std::string(31, 'x')}, {"", "MS Shell Dlg 2"}};
    for (const auto& c : cases) {
        TFont f;
        f.SetName(c.set);
        EXPECT_EQ(f.GetName(), c.expected);
    }
    // A long name and its 31-character prefix are the same description.
    TFont longName, prefix;
    longName.SetName(forty);
    prefix.SetName(std::string(31, 'x'));
    EXPECT_EQ(longName.Entry(), prefix.Entry());
}

TEST(Font, SizeAndHeightFollowTheScreenResolution) {
    TFont f;
    // At 96 pixels per inch 12 points become a height of -16, and reading the size back gives 12
    // again.
    f.SetSize(12);
    EXPECT_EQ(f.GetHeight(), -MulDiv(12, ScreenPixelsPerInchY(), 72));
    EXPECT_EQ(f.GetSize(), 12);
    // Bits outside the four known styles are dropped.
    f.SetStyle(0xFF);
    EXPECT_EQ(f.GetStyle(), fsBold | fsItalic | fsUnderline | fsStrikeOut);
}

TEST(Font, HandleMatchesTheDescription) {
    TFont f;
    SetFont(f, "Arial", 10, fsItalic | fsUnderline);
    LOGFONTA lf;
    // GetObjectA returns the bytes it copied; anything but the full size would leave lf partly
    // unset, so the test stops there.
    ASSERT_EQ(GetObjectA(f.RequireHandle(), sizeof lf, &lf), static_cast<int>(sizeof lf));
    EXPECT_EQ(std::string(lf.lfFaceName), "Arial");
    EXPECT_EQ(lf.lfHeight, f.GetHeight());
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfUnderline, 1);
    EXPECT_EQ(lf.lfStrikeOut, 0);

    TFont d;
    // The name "Default" is not passed on to GDI: the handle gets the default face.
    d.SetName("Default");
    ASSERT_EQ(GetObjectA(d.RequireHandle(), sizeof lf, &lf), static_cast<int>(sizeof lf));
    EXPECT_EQ(std::string(lf.lfFaceName), "MS Shell Dlg 2");
}

TEST(Font, OnChangeOnlyWhenSomethingChanges) {
    TFont f;
    int changes = 0;
    f.OnChange = [&](TObject*) { ++changes; };
    f.SetName("Arial");
    f.SetName("Arial");
    f.SetColor(0x123456);
    f.SetColor(0x123456);
    // One change for the name and one for the colour; setting an equal value again is silent.
    EXPECT_EQ(changes, 2);
}

TEST(Font, AssignSharesTheEntryAndCopiesTheColour) {
    TFont a, b;
    SetFont(a, "Courier New", 9, fsBold);
    a.SetColor(0x0000FF);
    b.Assign(&a);
    EXPECT_EQ(b.Entry(), a.Entry());
    EXPECT_EQ(b.GetColor(), 0x0000FF);
    EXPECT_EQ(b.GetName(), "Courier New");
}

TEST(Font, AdoptedHandleIsKeptAndDeletedWithItsLastUser) {
    // Bold is reported for weight 700 but not for 600, so the description can say less than the
    // adopted handle. That is why the handle itself is kept and not made again from the
    // description.
    struct {
        int weight;
        uint8_t style;
    } cases[] = {{FW_BOLD, fsBold | fsItalic}, {600, fsItalic}};
    for (const auto& c : cases) {
        HFONT handle = CreateFontA(-13, 0, 0, 0, c.weight, TRUE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        ASSERT_TRUE(handle);
        // Held by pointers so that the test can end each user at a chosen moment.
        auto first = std::make_unique<TFont>();
        first->AdoptHandle(handle);
        EXPECT_EQ(first->RequireHandle(), handle);
        EXPECT_EQ(first->GetHeight(), -13);
        EXPECT_EQ(first->GetStyle(), c.style);
        EXPECT_EQ(first->GetCharset(), ANSI_CHARSET);
        EXPECT_EQ(first->GetName(), "Arial");
        // A font with the same description but no adopted handle has an entry of its own.
        TFont plain;
        TFontDescription d;
        first->GetData(d);
        // plain lives to the end of this pass. If it shared the entry, the handle would still have
        // a user at the last check and could not be gone.
        plain.SetData(d);
        EXPECT_NE(plain.Entry(), first->Entry());

        auto second = std::make_unique<TFont>();
        // The second font becomes a user of the same entry, so the handle outlives the first one.
        second->Assign(first.get());
        first.reset();
        EXPECT_EQ(GetObjectType(handle), static_cast<DWORD>(OBJ_FONT));
        // With its last user gone an adopted handle is deleted at once; it does not wait in the
        // idle pool like a handle the cache made.
        second.reset();
        EXPECT_EQ(GetObjectType(handle), 0u);
    }
}

TEST(Font, AdoptingSomethingElseAborts) {
    TFont f;
    f.SetName("Arial");
    TResourceEntry* before = f.Entry();
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    // A pen handle passed as a font must be refused before anything changes: the font keeps its
    // entry, and the pen stays alive and still belongs to the caller, who deletes it below.
    EXPECT_THROW(f.AdoptHandle(reinterpret_cast<HFONT>(pen)), EAbort);
    EXPECT_THROW(f.AdoptHandle(nullptr), EAbort);
    EXPECT_EQ(f.Entry(), before);
    EXPECT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_PEN));
    DeleteObject(pen);
}

TEST(Pen, WidthAndColour) {
    TPen p;
    EXPECT_EQ(p.GetColor(), kColorBlack);
    EXPECT_EQ(p.GetWidth(), 1);
    p.SetWidth(3);
    // A negative width is ignored, so 3 stays.
    p.SetWidth(-2);
    EXPECT_EQ(p.GetWidth(), 3);
    p.SetColor(0x00FF00);
    LOGPEN lp;
    ASSERT_EQ(GetObjectA(p.RequireHandle(), sizeof lp, &lp), static_cast<int>(sizeof lp));
    EXPECT_EQ(lp.lopnWidth.x, 3);
    EXPECT_EQ(lp.lopnColor, 0x00FF00u);
    EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_SOLID));
}

TEST(Brush, ClearMakesWhiteAndAColourMakesSolid) {
    TBrush b;
    b.SetColor(0x0000FF);
    // Clearing the style also replaces the red set before with white, and GDI gets a hollow brush.
    b.SetStyle(bsClear);
    EXPECT_EQ(b.GetStyle(), bsClear);
    EXPECT_EQ(b.GetColor(), kColorWhite);
    LOGBRUSH lb;
    ASSERT_EQ(GetObjectA(b.RequireHandle(), sizeof lb, &lb), static_cast<int>(sizeof lb));
    EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_HOLLOW));
    // Setting a colour on a clear brush turns it solid, so the fill becomes visible without a call
    // to SetStyle.
    b.SetColor(0x00FF00);
    EXPECT_EQ(b.GetStyle(), bsSolid);
    ASSERT_EQ(GetObjectA(b.RequireHandle(), sizeof lb, &lb), static_cast<int>(sizeof lb));
    EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_SOLID));
    EXPECT_EQ(lb.lbColor, 0x00FF00u);
}

TEST(Brush, PatternBitmapPaints) {
    TBitmap pattern;
    MakeFilled(pattern, 8, 8, 0x0000FF);
    pattern.GetCanvas()->PutPixel(0, 0, 0x00FF00);
    TBitmap target;
    MakeFilled(target, 16, 16, 0xFFFFFF);
    target.GetCanvas()->Brush().SetBitmap(&pattern);
    target.GetCanvas()->FillRect(TRect{0, 0, 16, 16});
    // The 8 × 8 pattern repeats from the origin: (8, 8) falls on its pixel (0, 0) again, and (1,
    // 0) shows the red around it.
    EXPECT_EQ(PixelOf(target, 0, 0), 0x00FF00u);
    EXPECT_EQ(PixelOf(target, 8, 8), 0x00FF00u);
    EXPECT_EQ(PixelOf(target, 1, 0), 0x0000FFu);
    target.GetCanvas()->Brush().SetBitmap(nullptr);
}

TEST(HandleCache, ReleasingAnEntryWhoseHandleWasNeverMadeDeletesNothing) {
    TResourceMan& cache = PenCache();
    const int handles = cache.HandleCount();
    {
        // The pen ends with this block, before the count is read. No other pen in these tests has
        // this colour, so its entry cannot already hold a handle.
        TPen p;
        p.SetColor(0x010203);
        EXPECT_EQ(p.Entry()->handle, nullptr);
    }
    EXPECT_EQ(cache.HandleCount(), handles);
}

TEST(HandleCache, IdleEntriesKeepTheirHandlesUpToTheLimitLeastRecentlyUsedGoFirst) {
    TResourceMan& cache = PenCache();
    // Empties the idle pool first, so that the entries counted below are those in use and the pool
    // fills from nothing.
    cache.TrimIdle();
    TIdleLimitScope limit(cache, 4);
    const int entries = cache.EntryCount();
    std::vector<HPEN> handles;
    for (int i = 0; i < 10; ++i) {
        // Each pen ends with its pass and leaves its entry idle, so the passes also set the order
        // of last use.
        TPen p;
        p.SetColor(0x100000 + i);
        handles.push_back(p.RequireHandle());
    }
    EXPECT_EQ(cache.IdleCount(), 4);
    EXPECT_EQ(cache.EntryCount(), entries + 4);
    // The four most recent still hold their handles; an older one is made again.
    TPen recent;
    recent.SetColor(0x100009);
    // Reads the entry directly, since RequireHandle would make a missing handle and hide the
    // difference. Colour 9 went idle last and is found with its handle; colour 0 was dropped, so
    // its entry is new and empty.
    EXPECT_EQ(recent.Entry()->handle, handles[9]);
    TPen old;
    old.SetColor(0x100000);
    EXPECT_EQ(old.Entry()->handle, nullptr);
}

TEST(HandleCache, ManyDistinctFontsDoNotExhaustHandles) {
    TResourceMan& cache = FontCache();
    cache.TrimIdle();
    const int before = cache.HandleCount();
    for (int i = 0; i < 12000; ++i) {
        TFont f;
        // Heights run from -8 to -407, and each block of 400 takes the next of 16 styles: i = 400
        // is height -8 with style 1. After 6400 fonts the descriptions repeat.
        f.SetHeight(-(8 + i % 400));
        f.SetStyle(static_cast<uint8_t>(i / 400 % 16));
        ASSERT_TRUE(f.RequireHandle()) << i;
    }
    // Fonts no longer used may hold handles only up to the idle limit; trimming brings the count
    // back to where it began.
    EXPECT_LE(cache.HandleCount(), before + cache.IdleLimit());
    cache.TrimIdle();
    EXPECT_EQ(cache.HandleCount(), before);
}

namespace {

// Sets a system colour for the length of a scope.
class TSysColorScope {
public:
    // The original colour is read before SetSysColors replaces it. The setting is global to the
    // desktop, and the cache is told through SystemColorsChanged so that it gives up handles made
    // with the old colour.
    TSysColorScope(int element, COLORREF color) : element_(element), original_(GetSysColor(element)) {
        ok_ = SetSysColors(1, &element_, &color);
        SystemColorsChanged();
    }
    ~TSysColorScope() {
        SetSysColors(1, &element_, &original_);
        SystemColorsChanged();
    }
    bool ok() const { return ok_; }

private:
    INT element_;
    COLORREF original_;
    bool ok_;
};

}  // namespace

TEST(HandleCache, SystemColourChangeRemakesOnlySystemColourHandles) {
    const COLORREF original = GetSysColor(COLOR_BTNSHADOW);
    // Picks a colour that differs from the current one even if that is already RGB(10, 200, 30);
    // with equal colours the checks would pass without any change.
    const COLORREF changed = original == RGB(10, 200, 30) ? RGB(30, 10, 200) : RGB(10, 200, 30);
    TPen system, plain;
    system.SetColor(kColorBtnShadow);
    plain.SetColor(0x000080);
    // Both handles exist before the change, so there is one to remake and one to keep.
    system.RequireHandle();
    HPEN plainHandle = plain.RequireHandle();

    TBitmap bitmap;
    MakeFilled(bitmap, 8, 8, 0xFFFFFF);
    TCanvas* canvas = bitmap.GetCanvas();
    canvas->Pen().SetColor(kColorBtnShadow);
    canvas->MoveTo(0, 1);
    canvas->LineTo(8, 1);
    EXPECT_EQ(PixelOf(bitmap, 2, 1), original);

    // Declared after the pens and the bitmap, so it ends first and restores the colour while they
    // still exist.
    TSysColorScope scope(COLOR_BTNSHADOW, changed);
    ASSERT_TRUE(scope.ok());
    LOGPEN lp;
    ASSERT_EQ(GetObjectA(system.RequireHandle(), sizeof lp, &lp), static_cast<int>(sizeof lp));
    EXPECT_EQ(lp.lopnColor, changed);
    EXPECT_EQ(plain.RequireHandle(), plainHandle);
    // The canvas had its pen selected: it deselected it and selects the new handle.
    canvas->MoveTo(0, 3);
    canvas->LineTo(8, 3);
    // Row 3 is still white before this line is drawn, so the colour found there can come only from
    // the new pen.
    EXPECT_EQ(PixelOf(bitmap, 2, 3), changed);
}
