// The hyperlink box: links read from the markup, clicks on release, double clicks, disabled links,
// the drag of a link after the threshold with its scrolling timer, line breaking (words, separators,
// backgrounds), the scroll bar, and markup with any code in it.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "PanelTestFixture.h"
#include "foundation/Seam.h"
#include "framework/application/Hints.h"
#include "framework/themes/ToolbarLook.h"
#include "framework/panels/HyperBox.h"
#include "framework/panels/ScrollBarEx.h"
#include "graphics/DrawUtils.h"
#include "graphics/SharedGlyphs.h"

namespace {

using namespace HyperCode;

class HyperBoxTest : public PanelTest {
protected:
    THyperBox* Box(const std::wstring& text, int width = 300, int height = 200) {
        auto* box = Add<THyperBox>(10, 10, width, height);
        box->Text = text;
        box->VisibleLines = 0x7FFFFFFF;
        Show();
        box->Layout(0, nullptr);
        return box;
    }
    // The client point in the middle of the character at a text position (1-based) of the first
    // visible lines.
    static TPoint32 PointOf(THyperBox* box, int32_t position) {
        const int32_t top = box->FirstVisibleLine();
        for (size_t k = static_cast<size_t>(top); k < box->Lines().size(); ++k) {
            const THyperBoxLine& line = *box->Lines()[k];
            if (position < line.Start || position >= line.Start + line.Length) continue;
            int32_t x = THyperBox::LeftMargin();
            for (int32_t i = 0; i < position - line.Start; ++i) x += line.Widths[static_cast<size_t>(i)];
            const int32_t w = line.Widths[static_cast<size_t>(position - line.Start)];
            const int32_t y = box->TopMargin + static_cast<int32_t>(k - static_cast<size_t>(top)) * box->GetLineHeight();
            return {x + w / 2, y + box->GetLineHeight() / 2};
        }
        return {-1, -1};
    }
    static int32_t PositionOf(const std::wstring& text, const std::wstring& what) {
        return static_cast<int32_t>(text.find(what)) + 1;
    }
    void MoveTo(THyperBox* box, TPoint32 p) {
        MouseTo(box->Handle(), p.x, p.y);
        SendMessageA(box->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
    }
    void Press(THyperBox* box, TPoint32 p, UINT msg = WM_LBUTTONDOWN) {
        MouseTo(box->Handle(), p.x, p.y);
        SendMessageA(box->Handle(), msg, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    }
    void Release(THyperBox* box, TPoint32 p) {
        MouseTo(box->Handle(), p.x, p.y);
        SendMessageA(box->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    }

    struct TClick {
        int32_t id;
        int32_t id2;
        bool doubleClick;
    };
    std::vector<TClick> clicks;
    void CountClicks(THyperBox* box) {
        box->OnLinkClick = [this](THyperBoxHLink* link, TPoint32, bool doubleClick) {
            clicks.push_back({link->LinkId, link->LinkId2, doubleClick});
        };
    }
};

std::wstring Wide(std::initializer_list<wchar_t> codes) {
    return std::wstring(codes);
}

struct TLinkCase {
    const char* name;
    std::wstring markup;
    size_t links;
    int32_t id, id2;
    const char* hint;
    uint8_t disabled;
};

TEST_F(HyperBoxTest, LinksAreReadFromTheMarkup) {
    const std::wstring pair = L"A " + Wide({kLink, kHeadStart}) + L"7:9" + Wide({kHeadEnd, kHint}) + L"Tip" +
                              Wide({kHint}) + L"Here" + Wide({kLink});
    const TLinkCase cases[] = {
        {"pair with hint", pair, 1, 7, 9, "Tip", 0},
        {"made", MakeLinkMarkup(12, L"x"), 1, 12, 0, "", 0},
        {"made pair", MakeLinkPairMarkup(3, 4, L"x"), 1, 3, 4, "", 0},
        {"disabled", Wide({kDisabledLink, kHeadStart}) + L"5" + Wide({kHeadEnd}) + L"x" + Wide({kLink}), 1, 5, 0, "", 1},
        {"not a number", Wide({kLink, kHeadStart}) + L"1x:y" + Wide({kHeadEnd}) + L"x" + Wide({kLink}), 1, 0, 0, "", 0},
        {"too big", Wide({kLink, kHeadStart}) + L"99999999999" + Wide({kHeadEnd}) + L"x" + Wide({kLink}), 1, 0, 0, "", 0},
        {"unclosed head", Wide({kLink, kHeadStart}) + L"12 and more", 0, 0, 0, "", 0},
        {"unclosed hint", Wide({kLink, kHeadStart}) + L"4" + Wide({kHeadEnd, kHint}) + L"text", 0, 0, 0, "", 0},
        {"marks in a hint are text", Wide({kLink, kHeadStart}) + L"4" + Wide({kHeadEnd, kHint, kLink, kHint}) + L"t" +
                                         Wide({kLink}),
         1, 4, 0, "\x01", 0},
    };
    auto* box = Box(L"");
    for (const TLinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        box->Text = c.markup;
        box->Layout(0, nullptr);
        ASSERT_EQ(box->Links().size(), c.links);
        if (!c.links) continue;
        const THyperBoxHLink& link = *box->Links()[0];
        EXPECT_EQ(link.LinkId, c.id);
        EXPECT_EQ(link.LinkId2, c.id2);
        EXPECT_EQ(link.Hint, c.hint);
        EXPECT_EQ(link.Disabled, c.disabled);
        EXPECT_EQ(link.MarkStart, 1 + static_cast<int32_t>(c.markup.find_first_of(Wide({kLink, kDisabledLink}))));
        EXPECT_EQ(link.MarkEnd, static_cast<int32_t>(c.markup.find_last_of(kLink)) + 1);
    }
}

TEST_F(HyperBoxTest, ALinkClicksOnceOnReleaseAndTwiceOnADoubleClick) {
    const std::wstring text = L"Go " + Wide({kLink, kHeadStart}) + L"7:9" + Wide({kHeadEnd, kHint}) + L"Tip" +
                              Wide({kHint}) + L"Here" + Wide({kLink}) + L" now";
    auto* box = Box(text);
    CountClicks(box);
    const TPoint32 p = PointOf(box, PositionOf(text, L"Here") + 1);
    MoveTo(box, p);
    ASSERT_NE(box->HotLink, nullptr);
    Press(box, p);
    EXPECT_TRUE(clicks.empty());
    Release(box, p);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].id, 7);
    EXPECT_EQ(clicks[0].id2, 9);
    EXPECT_FALSE(clicks[0].doubleClick);
    Press(box, p, WM_LBUTTONDBLCLK);
    Release(box, p);
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_TRUE(clicks[1].doubleClick);
    // Outside the link nothing clicks.
    const TPoint32 outside = PointOf(box, PositionOf(text, L"now"));
    MoveTo(box, outside);
    Press(box, outside);
    Release(box, outside);
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(HyperBoxTest, ALayoutWhileALinkIsPressedCancelsWithoutAClick) {
    const std::wstring text = MakeLinkMarkup(2, L"Pressed link");
    auto* box = Box(text);
    CountClicks(box);
    const TPoint32 p = PointOf(box, 5);
    MoveTo(box, p);
    Press(box, p);
    ASSERT_NE(box->PressedLink, nullptr);
    box->Layout(0, nullptr);
    EXPECT_EQ(box->PressedLink, nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    Release(box, p);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(HyperBoxTest, ADisabledLinkGivesNoCursorHintOrClick) {
    const std::wstring text = Wide({kDisabledLink, kHeadStart}) + L"3" + Wide({kHeadEnd}) + L"Off" + Wide({kLink});
    auto* box = Box(text);
    CountClicks(box);
    int cursorAsked = 0;
    int hintAsked = 0;
    box->OnGetCursor = [&](int32_t) {
        ++cursorAsked;
        return 8;
    };
    box->OnGetLinkHint = [&](THintInfo& info, int32_t, int32_t) {
        ++hintAsked;
        info.HintStr = L"hint";
    };
    const TPoint32 p = PointOf(box, PositionOf(text, L"Off") + 1);
    MoveTo(box, p);
    EXPECT_NE(box->HotLink, nullptr);
    EXPECT_EQ(box->Cursor(), 1);
    Press(box, p);
    Release(box, p);
    Press(box, p, WM_LBUTTONDBLCLK);
    Release(box, p);
    THintInfo info;
    info.CursorPos = p;
    EXPECT_EQ(box->Perform(FM_HINTSHOW, 0, reinterpret_cast<intptr_t>(&info)), 1);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(cursorAsked, 0);
    EXPECT_EQ(hintAsked, 0);

    // The same link enabled asks for both.
    box->Text[0] = kLink;
    box->Layout(0, nullptr);
    MoveTo(box, p);
    EXPECT_EQ(box->Cursor(), 8);
    EXPECT_EQ(box->Perform(FM_HINTSHOW, 0, reinterpret_cast<intptr_t>(&info)), 0);
    EXPECT_EQ(info.ReshowTimeout, 300);
    EXPECT_EQ(info.HintStr, L"hint");
}

TEST_F(HyperBoxTest, ADragOfFourPixelsDoesNothingFiveClicksThenDrags) {
    const std::wstring text = MakeLinkMarkup(4, L"Drag me please");
    auto* box = Box(text);
    CountClicks(box);
    box->DragEnabled = 1;
    int moves = 0;
    int ends = 0;
    box->OnDragMove = [&](THyperBox*, int32_t& cursor) {
        ++moves;
        cursor = 8;
    };
    box->OnDragEnd = [&](THyperBox*) { ++ends; };
    const TPoint32 p = PointOf(box, 5);
    MoveTo(box, p);
    Press(box, p);
    MoveTo(box, {p.x + 4, p.y});
    EXPECT_EQ(box->Dragging, 0);
    EXPECT_TRUE(clicks.empty());
    MoveTo(box, {p.x + 5, p.y});
    EXPECT_EQ(box->Dragging, 1);
    EXPECT_EQ(box->TimerOn, 1);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].id, 4);
    EXPECT_EQ(box->Cursor(), 8);
    Release(box, {p.x + 5, p.y});
    EXPECT_EQ(box->Dragging, 0);
    EXPECT_EQ(box->TimerOn, 0);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(HyperBoxTest, HoldingADraggedLinkBelowTheBoxScrolls) {
    std::wstring text;
    for (int i = 0; i < 40; ++i) text += MakeLinkMarkup(i + 1, L"Line " + std::to_wstring(i)) + kLineBreak;
    auto* box = Add<THyperBox>(10, 10, 300, 100);
    box->Text = text;
    Show();
    box->VisibleLines = 5;
    box->Layout(0, nullptr);
    ASSERT_TRUE(box->ScrollBar->Visible());
    box->DragEnabled = 1;
    box->OnDragMove = [](THyperBox*, int32_t&) {};
    const TPoint32 p = PointOf(box, 5);
    MoveTo(box, p);
    Press(box, p);
    MoveTo(box, {p.x, box->Height() + 5});
    ASSERT_EQ(box->Dragging, 1);
    // Each tick of the drag timer moves one line while the pointer is less than a line below.
    const DWORD deadline = GetTickCount() + 5000;
    // One message at a time: a busy machine may have two ticks due at once, and a whole pump would take both.
    while (box->FirstVisibleLine() < 2 && static_cast<int32_t>(deadline - GetTickCount()) > 0) {
        MSG message;
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        } else {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        }
    }
    EXPECT_EQ(box->FirstVisibleLine(), 2);
    EXPECT_EQ(box->ScrollBar->Position, box->FirstVisibleLine());
    // Esc ends it: the capture goes, and with it the timer.
    SendMessageA(box->Handle(), WM_CANCELMODE, 0, 0);
    EXPECT_EQ(box->TimerOn, 0);
    EXPECT_EQ(box->Dragging, 0);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(HyperBoxTest, LinesBreakAtSpacesSeparatorsAndBreaks) {
    auto* box = Box(L"");
    auto lineTexts = [&] {
        std::vector<std::wstring> out;
        for (const auto& line : box->Lines()) out.push_back(box->Text.substr(line->Start - 1, line->Length));
        return out;
    };
    // An empty text is one empty line.
    EXPECT_EQ(box->Lines().size(), 1u);
    EXPECT_EQ(box->Lines()[0]->Length, 0);

    box->Text = L"aaaa bbbb cccc";
    box->Layout(box->Lines()[0]->Width + 2 * THyperBox::LeftMargin() + 1, nullptr);
    const int32_t charWidth = [&] {
        box->Text = L"a";
        box->Layout(0, nullptr);
        return box->Lines()[0]->Width;
    }();
    box->Text = L"aaaa bbbb cccc";
    box->Layout(2 * THyperBox::LeftMargin() + charWidth * 7, nullptr);
    EXPECT_EQ(lineTexts(), (std::vector<std::wstring>{L"aaaa ", L"bbbb ", L"cccc"}));
    // A word longer than the width is cut where it stops fitting.
    box->Text = L"aaaaaaaaaa";
    box->Layout(2 * THyperBox::LeftMargin() + charWidth * 4, nullptr);
    EXPECT_EQ(lineTexts(), (std::vector<std::wstring>{L"aaaa", L"aaaa", L"aa"}));
    // Not even one character fits: still one a line.
    box->Layout(2 * THyperBox::LeftMargin() + 1, nullptr);
    EXPECT_EQ(box->Lines().size(), 10u);
    // A separator in the middle of a line is a line of its own.
    box->Text = L"ab" + Wide({kSeparator}) + L"cd";
    box->Layout(300, nullptr);
    EXPECT_EQ(lineTexts(), (std::vector<std::wstring>{L"ab", Wide({kSeparator}), L"cd"}));
    // A line break ends the line.
    box->Text = L"ab" + Wide({kLineBreak}) + L"cd";
    box->Layout(300, nullptr);
    EXPECT_EQ(box->Lines().size(), 2u);
}

TEST_F(HyperBoxTest, ABackgroundColoursItsLineOrTheNextOnes) {
    auto* box = Box(Wide({kBackground}) + L"255" + Wide({kBackground}) + L"red" + Wide({kLineBreak}) + L"x" +
                    Wide({kBackground}) + L"65280" + Wide({kBackground}) + L"y" + Wide({kLineBreak}) + L"z");
    ASSERT_EQ(box->Lines().size(), 3u);
    EXPECT_EQ(box->Lines()[0]->StartBackColor, 255u);
    EXPECT_EQ(box->Lines()[1]->StartBackColor, 255u);
    EXPECT_EQ(box->Lines()[2]->StartBackColor, 65280u);
    // Not a number reads as 0; never closed, it ends at the text's end.
    box->Text = Wide({kBackground}) + L"blue" + Wide({kBackground}) + L"a" + Wide({kTextColor}) + L"12";
    box->Layout(0, nullptr);
    EXPECT_EQ(box->Lines()[0]->StartBackColor, 0u);
    EXPECT_EQ(box->Lines()[0]->Length, static_cast<int32_t>(box->Text.size()));
}

TEST_F(HyperBoxTest, TheScrollBarShowsOnlyWhenLinesAreHidden) {
    std::wstring text;
    for (int i = 0; i < 30; ++i) text += L"Line" + Wide({kLineBreak});
    auto* box = Add<THyperBox>(10, 10, 300, 120);
    box->Text = text;
    Show();
    int32_t top = 12;
    box->VisibleLines = 0x7FFFFFFF;
    box->Layout(0, &top);
    EXPECT_FALSE(box->ScrollBar->Visible());
    EXPECT_EQ(top, 12);  // never scrolls, stays where it was
    box->VisibleLines = 8;
    box->Layout(0, &top);
    EXPECT_TRUE(box->ScrollBar->Visible());
    EXPECT_EQ(box->ScrollBar->Max, 29);  // a break at the text's end starts no further line
    EXPECT_EQ(box->ScrollBar->PageSize, 8);
    EXPECT_EQ(box->ScrollBar->LargeChange, 7);
    EXPECT_EQ(box->ScrollBar->Position, 12);
    box->ScrollBar->SetPosition(20);
    EXPECT_EQ(top, 20);
    box->VisibleLines = 100;
    box->Layout(0, &top);
    EXPECT_EQ(top, 0);
    EXPECT_FALSE(box->ScrollBar->Visible());
}

// Markup that carries document text may hold any code anywhere.
TEST_F(HyperBoxTest, MarkupWithAnyCodeNeverThrowsOrOverreads) {
    auto* box = Box(L"", 200, 120);
    box->VisibleLines = 5;
    std::mt19937 random(18);
    const wchar_t pieces[] = {L'a', L'b', L' ', L'1', L':', L'-', 0xA0, 0xD83D, 0xDE00, 0xDC00, 0xFFFF};
    for (int round = 0; round < 150; ++round) {
        std::wstring text;
        const int length = static_cast<int>(random() % 48);
        for (int k = 0; k < length; ++k) {
            text += random() % 2 ? static_cast<wchar_t>(random() % 32) : pieces[random() % std::size(pieces)];
        }
        box->Text = text;
        const int widths[] = {0, 1, 2 * THyperBox::LeftMargin() + 3, 60};
        for (int width : widths) {
            ASSERT_NO_THROW(box->Layout(width, nullptr));
            int32_t covered = 0;
            for (const auto& line : box->Lines()) {
                ASSERT_EQ(line->Start, covered + 1);
                ASSERT_EQ(line->Widths.size(), static_cast<size_t>(line->Length));
                if (!text.empty()) ASSERT_GT(line->Length, 0);
                covered += line->Length;
            }
            ASSERT_EQ(covered, static_cast<int32_t>(text.size()));
            for (const auto& link : box->Links()) ASSERT_LT(link->MarkStart, link->MarkEnd);
            for (int y = 0; y < 120; y += 7) {
                for (int x = -5; x < 200; x += 9) box->LinkAt(x, y);
            }
            if (width == 60) box->Repaint();
        }
    }
}

TEST_F(HyperBoxTest, TenThousandLinesLayOut) {
    std::wstring text;
    for (int i = 0; i < 10000; ++i) {
        text += MakeLinkMarkup(i, L"Entry number " + std::to_wstring(i)) + L" with some words" + kLineBreak;
    }
    auto* box = Add<THyperBox>(10, 10, 300, 200);
    box->Text = text;
    Show();
    box->VisibleLines = 12;
    box->Layout(0, nullptr);
    EXPECT_EQ(box->Lines().size(), 10000u);
    EXPECT_EQ(box->Links().size(), 10000u);
    EXPECT_TRUE(box->ScrollBar->Visible());
    box->ScrollBar->SetPosition(5000);
    EXPECT_EQ(box->FirstVisibleLine(), 5000);
    box->Repaint();
}

}  // namespace

namespace {

// The icon cell of the first line as painted on the screen, row by row.
std::vector<COLORREF> IconPixels(THyperBox* box) {
    box->Invalidate();
    UpdateWindow(box->Handle());
    std::vector<COLORREF> pixels;
    HDC dc = GetDC(box->Handle());
    const int32_t bottom = std::min(box->Height() - 3, box->TopMargin + box->GetLineHeight() + 4);
    for (int32_t y = 2; y < bottom; ++y)
        for (int32_t x = THyperBox::LeftMargin(); x < THyperBox::LeftMargin() + ScaleToScreenDpi(16); ++x)
            pixels.push_back(GetPixel(dc, x, y) & 0xFFFFFF);
    ReleaseDC(box->Handle(), dc);
    return pixels;
}

struct TDarkCase {
    const char* name;
    uint8_t invert;
    bool dark;
    bool inverted;
};

// A dark toolbar look inverts the colours of icons in a box that asks for it, and only there.
TEST_F(HyperBoxTest, IconsInvertOnADarkLookWhenAsked) {
    static bool dark;
    TToolbarLookServices services;
    services.look = [](TToolbarLook& look) {
        look.dark = dark;
        look.barColor = 0x00808080;  // the box's colour and the lines' backgrounds
    };
    const TSeamScope<TToolbarLookServices> scope(services);
    const TDarkCase cases[] = {
        {"asked, dark", 1, true, true},
        {"asked, light", 1, false, false},
        {"not asked, dark", 0, true, false},
    };
    for (const TDarkCase& c : cases) {
        SCOPED_TRACE(c.name);
        dark = false;
        THyperBox* box = Box(std::wstring{kIcon} + L"0" + kIcon + L" text", 200, 60);
        box->InvertIconsWhenDark = c.invert;
        const std::vector<COLORREF> light = IconPixels(box);
        dark = c.dark;
        const std::vector<COLORREF> shown = IconPixels(box);
        ASSERT_EQ(light.size(), shown.size());
        int glyphPixels = 0;
        for (size_t i = 0; i < light.size(); ++i) {
            if (light[i] == 0x808080) {
                EXPECT_EQ(shown[i], 0x808080u) << i;  // the cell's background stays
                continue;
            }
            ++glyphPixels;
            EXPECT_EQ(shown[i], c.inverted ? light[i] ^ 0xFFFFFF : light[i]) << i;
        }
        EXPECT_GT(glyphPixels, 10);
        delete box;
    }
}

// A glyph number outside the shared strip draws nothing: the cell keeps the line's background.
TEST_F(HyperBoxTest, AGlyphOutsideTheStripDrawsNothing) {
    TToolbarLookServices services;
    services.look = [](TToolbarLook& look) { look.barColor = 0x00808080; };
    const TSeamScope<TToolbarLookServices> scope(services);
    const std::wstring numbers[] = {L"-3", L"99999", std::to_wstring(kSharedGlyphCount)};
    for (const std::wstring& number : numbers) {
        SCOPED_TRACE(testing::PrintToString(number));
        THyperBox* box = Box(std::wstring{kIcon} + number + kIcon + L" text", 200, 60);
        ASSERT_EQ(box->Lines().size(), 1u);
        for (COLORREF pixel : IconPixels(box)) ASSERT_EQ(pixel, 0x808080u);
        delete box;
    }
    // Inside the strip the cell shows its glyph.
    THyperBox* box = Box(std::wstring{kIcon} + L"0" + kIcon, 200, 60);
    const std::vector<COLORREF> pixels = IconPixels(box);
    EXPECT_NE(std::count(pixels.begin(), pixels.end(), 0x808080u), static_cast<std::ptrdiff_t>(pixels.size()));
}

}  // namespace

namespace {

// Text, then a link: the space before the link keeps its room on the screen. The glyphs of a run must stay
// in the cells the layout measured: where the rasteriser advances a glyph further than its measured width
// (Wine draws Arial's "w" two pixels wider), a run drawn freely covers the space and the words run
// together ("withfont").
TEST_F(HyperBoxTest, TheSpaceBeforeALinkAfterTextStaysBlank) {
    const std::wstring pieces = std::wstring{kLink, kHeadStart} + L"1:0" + kHeadEnd + kHint + L"font/x/" + kHint +
                                kBold + L"1" + kBold + L" fragment" + kLink;
    const std::wstring cases[] = {
        pieces + L" formatted with " + MakeLinkPairMarkup(5000, 0, L"font: Times New Roman"),
        pieces + L" formatted with " + MakeLinkPairMarkup(5000, 1, L"font size: 12 pt"),
        L"The text at the current cursor position is formatted with the " + MakeLinkMarkup(7, L"Normal"),
        L"Apply the above formatting to the " + MakeLinkMarkup(9, L"fragment"),
    };
    for (const std::wstring& text : cases) {
        SCOPED_TRACE(testing::PrintToString(text));
        THyperBox* box = Box(text, 500, 60);
        ASSERT_EQ(box->Lines().size(), 1u);
        box->Invalidate();
        UpdateWindow(box->Handle());
        // The cell of the last space before the second link, as laid out.
        const THyperBoxLine& line = *box->Lines()[0];
        const size_t link = text.rfind(std::wstring{kLink, kHeadStart});
        const size_t space = text.rfind(L' ', link);
        ASSERT_NE(space, std::wstring::npos);
        int32_t left = THyperBox::LeftMargin();
        for (size_t k = 0; k < space; ++k) left += line.Widths[k];
        const int32_t right = left + line.Widths[space];
        ASSERT_GT(right, left) << "the layout gives the space its width";
        HDC dc = GetDC(box->Handle());
        const COLORREF back = ResolveColor(box->Color()) & 0xFFFFFF;
        for (int32_t x = left; x < right; ++x)
            for (int32_t y = box->TopMargin; y < box->TopMargin + box->GetLineHeight(); ++y)
                EXPECT_EQ(GetPixel(dc, x, y) & 0xFFFFFF, back) << "ink at " << x << "," << y;
        ReleaseDC(box->Handle(), dc);
        delete box;
    }
}

}  // namespace

namespace {

// Rows of the box's client area that hold ink (anything but its background), from the top.
int InkRows(THyperBox* box) {
    box->Invalidate();
    UpdateWindow(box->Handle());
    HDC dc = GetDC(box->Handle());
    const COLORREF back = ResolveColor(box->Color()) & 0xFFFFFF;
    int rows = 0;
    for (int32_t y = 0; y < box->Height(); ++y)
        for (int32_t x = THyperBox::LeftMargin(); x < THyperBox::LeftMargin() + 60; ++x)
            if ((GetPixel(dc, x, y) & 0xFFFFFF) != back) {
                ++rows;
                break;
            }
    ReleaseDC(box->Handle(), dc);
    return rows;
}

// A report whose owner never says how many lines fit (a pane that only sets the text and lays it out) paints the
// lines its height holds, with the scroll bar for the rest, and follows a new height; an owner's own count stays.
TEST_F(HyperBoxTest, AnOwnerThatSetsNoVisibleLinesGetsTheLinesItsHeightHolds) {
    std::wstring text;
    for (int i = 0; i < 30; ++i) text += L"Line " + std::to_wstring(i) + Wide({kLineBreak});
    auto* box = Add<THyperBox>(10, 10, 300, 100);
    box->Text = text;
    Show();
    const int32_t lineHeight = box->GetLineHeight();
    box->SetBounds(10, 10, 300, 2 * box->TopMargin + 5 * lineHeight + lineHeight / 2);
    box->Layout(0, nullptr);
    EXPECT_EQ(box->VisibleLines, 5);
    EXPECT_TRUE(box->ScrollBar->Visible());
    EXPECT_EQ(box->ScrollBar->PageSize, 5);
    EXPECT_GT(InkRows(box), 4 * lineHeight / 3) << "the lines that fit are painted";

    // Taller: more lines, without the owner laying it out again.
    box->SetBounds(10, 10, 300, 2 * box->TopMargin + 12 * lineHeight);
    EXPECT_EQ(box->VisibleLines, 12);
    EXPECT_EQ(box->ScrollBar->PageSize, 12);
    // Tall enough for all: no scroll bar.
    box->SetBounds(10, 10, 300, 2 * box->TopMargin + 40 * lineHeight);
    EXPECT_EQ(box->VisibleLines, 40);
    EXPECT_FALSE(box->ScrollBar->Visible());

    // The owner's count is kept whatever the height.
    box->VisibleLines = 3;
    box->Layout(0, nullptr);
    box->SetBounds(10, 10, 300, 2 * box->TopMargin + 20 * lineHeight);
    EXPECT_EQ(box->VisibleLines, 3);
    EXPECT_EQ(box->ScrollBar->PageSize, 3);
}

}  // namespace

// Another program finds a shown link through the registered message: its answer is a point inside that link,
// and a link scrolled out of view or not in the text has none.
TEST_F(HyperBoxTest, ALinksCentreIsAskedByMessageAndLiesOnThatLink) {
    std::wstring text;
    for (int i = 0; i < 20; ++i)
        text += L"Row " + MakeLinkMarkup(100 + i, L"link " + std::to_wstring(i)) + Wide({kLineBreak});
    auto* box = Add<THyperBox>(10, 10, 300, 120);
    box->Text = text;
    Show();
    int32_t top = 5;
    box->VisibleLines = 4;
    box->Layout(0, &top);
    const UINT query = RegisterWindowMessageA(kHyperBoxLinkCentreMessage);
    for (int32_t id : {105, 108}) {
        SCOPED_TRACE(id);
        const LRESULT answer = SendMessageA(box->Handle(), query, static_cast<WPARAM>(id), 0);
        ASSERT_NE(answer, -1);
        const THyperBoxHLink* link = box->LinkAt(static_cast<short>(LOWORD(answer)), static_cast<short>(HIWORD(answer)));
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->LinkId, id);
    }
    for (int32_t id : {104, 109, 7}) EXPECT_EQ(SendMessageA(box->Handle(), query, static_cast<WPARAM>(id), 0), -1) << id;
}
