// The sections pane's rows as the screen shows them: the board's colours for a normal, a selected, a hovered and
// a disabled row, the text's place in its row, the rows' height; the pane's captions, list and report stacked
// as the pane's height allows; a row selected without a click and the list's top row, remembered per document.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>

#include "PaneHostFixture.h"
#include "dialogs/panes/PaneMemory.h"
#include "dialogs/panes/SectionListBox.h"
#include "dialogs/panes/SectionsPane.h"
#include "document/sections/Section.h"
#include "foundation/Seam.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"
#include "framework/base/CustomControl.h"
#include "framework/controls/Label.h"
#include "framework/panels/HyperBox.h"
#include "framework/themes/ToolbarLook.h"

namespace sectionlistboxtest {

namespace {

// Colours no system scheme uses, so that a row painted in the system's colours fails.
constexpr uint32_t kBar = 0x00D8ECF4;        // the board's panel
constexpr uint32_t kText = 0x00103070;       // dark brown
constexpr uint32_t kSecondText = 0x00209020;  // green
constexpr uint32_t kSelectionBack = 0x00A02050;
constexpr uint32_t kSelectionText = 0x0040F0F0;

void TestLook(TToolbarLook& look) {
    look.barColor = kBar;
    look.text = kText;
    look.secondText = kSecondText;
    look.selectionBackground = kSelectionBack;
    look.selectionText = kSelectionText;
}

void Pump() {
    MSG msg;
    for (int i = 0; i < 50 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

RECT BoundsIn(HWND window, HWND parent) {
    RECT r{};
    GetWindowRect(window, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The same for a control drawn by its parent (a label).
RECT BoundsIn(TControl* control, HWND parent) {
    const TRect b = control->GetBoundsRect();
    RECT r{b.left, b.top, b.right, b.bottom};
    MapWindowPoints(control->Parent()->Handle(), parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

class SectionRowsTest : public panetest::PaneHostFixture {
protected:
    // count sections, one paragraph each.
    void Sections(int count) {
        for (int i = 0; i < count - 1; ++i) {
            auto* section = new TSection(doc.get());
            section->SetDefaults();
            doc->Sections.Insert(i, section);
            Add("s" + std::to_string(i + 1) + "{sect:" + std::to_string(section->Handle()) + "}");
        }
        Add("last");
        doc->SetStateFlag(sfSectionIndexStale, true);
        doc->RebuildSectionIndex();
    }
    RECT Row(TSectionListBox& list, int32_t row) {
        RECT r{};
        SendMessageA(list.Handle(), LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
        return r;
    }
    // The row's pixels as the screen shows them: its background at the right, where no text reaches, and
    // where its text's ink starts.
    struct TPaintedRow {
        COLORREF background = CLR_INVALID;
        int32_t inkLeft = -1, inkTop = -1;  // relative to the row; -1: no ink of that colour
    };
    TPaintedRow Painted(TSectionListBox& list, int32_t row, uint32_t ink) {
        list.Invalidate();
        UpdateWindow(list.Handle());
        const RECT r = Row(list, row);
        TPaintedRow painted;
        HDC dc = GetDC(list.Handle());
        painted.background = GetPixel(dc, r.right - 6, (r.top + r.bottom) / 2);
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.left + 80; ++x)
                if (GetPixel(dc, x, y) == ink) {
                    if (painted.inkTop < 0) painted.inkTop = y - r.top;
                    if (painted.inkLeft < 0 || x - r.left < painted.inkLeft) painted.inkLeft = x - r.left;
                }
        ReleaseDC(list.Handle(), dc);
        return painted;
    }
};

}  // namespace

TEST_F(SectionRowsTest, RowsArePaintedInTheBoardsColours) {
    TToolbarLookServices look;
    look.look = TestLook;
    const TSeamScope<TToolbarLookServices> scope(look);
    Sections(2);
    Caret(1, 1);  // the second section is the highlighted one
    Options().viewFlags |= 0x200;
    std::unique_ptr<TSectionsPane> pane(CreateSectionsPane(host, doc.get()));
    SetForegroundWindow(host);
    SetActiveWindow(host);
    Pump();
    TSectionListBox& list = *pane->List();
    EXPECT_EQ(ScaleForLargeFont(kSectionRowHeight), SendMessageA(list.Handle(), LB_GETITEMHEIGHT, 0, 0));
    RECT client{};
    GetClientRect(list.Handle(), &client);
    EXPECT_EQ(0, client.bottom % ScaleForLargeFont(kSectionRowHeight)) << "whole rows only";
    ASSERT_EQ(1, list.GetItemIndex());

    struct Case {
        const char* state;
        int32_t row;
        bool hover, disabled;
        uint32_t background, ink;
    };
    const Case cases[] = {
        {"normal", 0, false, false, kBar, kText},
        {"selected", 1, false, false, kSelectionBack, kSelectionText},
        {"hover", 0, true, false, kBar, kText},
        {"disabled", 0, false, true, kBar, kSecondText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        list.SetEnabled(!c.disabled);
        if (c.hover) {
            const RECT r = Row(list, c.row);
            SendMessageA(list.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(10, (r.top + r.bottom) / 2));
        }
        const TPaintedRow painted = Painted(list, c.row, c.ink);
        SendMessageA(list.Handle(), WM_MOUSELEAVE, 0, 0);
        list.SetEnabled(true);
        EXPECT_EQ(c.background, painted.background);
        ASSERT_GE(painted.inkLeft, 0) << "no text in the row's text colour";
        EXPECT_GE(painted.inkLeft, 2) << "the text starts 2 pixels in";
        EXPECT_LE(painted.inkLeft, 4);
        EXPECT_GE(painted.inkTop, 1) << "and 1 pixel down";
    }
    EXPECT_EQ(1, pane->Highlighted()) << "painting changed no choice";
}

// The list stands under "Sections:", at most 100 pixels or 40 % of the pane high in whole rows; "Section
// properties:" follows 2 margins below it, and the report under that shows whole lines down to the margin.
TEST_F(SectionRowsTest, CaptionsListAndReportStackAsThePaneAllows) {
    Sections(12);
    std::unique_ptr<TSectionsPane> pane(CreateSectionsPane(host, doc.get()));
    Pump();
    const int32_t m = ScaleForLargeFont(2);
    const int32_t captionHeight = StdControlHeight();
    const int32_t rowHeight = ScaleForLargeFont(kSectionRowHeight);
    EXPECT_EQ("Sections:", pane->SectionsLabel()->GetCaption());
    EXPECT_EQ("Section properties:", pane->PropertiesLabel()->GetCaption());
    for (const int32_t height : {520, 180, 90}) {
        SCOPED_TRACE(height);
        pane->Window()->SetBounds(0, 0, 300, height);
        pane->Relayout(300, height);
        HWND window = pane->Window()->Handle();
        const RECT label = BoundsIn(pane->SectionsLabel(), window);
        const RECT list = BoundsIn(pane->List()->Handle(), window);
        const RECT properties = BoundsIn(pane->PropertiesLabel(), window);
        const RECT report = BoundsIn(pane->Report()->Handle(), window);
        EXPECT_EQ(m, label.left);
        EXPECT_EQ(0, label.top);
        EXPECT_EQ(m, list.left);
        EXPECT_EQ(300 - m, list.right);
        EXPECT_EQ(captionHeight, list.top);
        const int32_t given = std::min<int32_t>(100, height * 40 / 100);
        EXPECT_LE(list.bottom - list.top, given);
        EXPECT_GT(list.bottom - list.top, given - rowHeight) << "as many whole rows as fit";
        EXPECT_EQ(list.bottom + 2 * m, properties.top);
        EXPECT_EQ(m, properties.left);
        EXPECT_EQ(properties.top + captionHeight, report.top);
        EXPECT_EQ(300 - m, report.right);
        const int32_t lineHeight = pane->Report()->GetLineHeight();
        const int32_t lines = std::max<int32_t>((height - captionHeight - properties.top - m - 8) / lineHeight, 1);
        EXPECT_EQ(lines * lineHeight + 8, report.bottom - report.top);
        EXPECT_EQ(lines, pane->Report()->VisibleLines);
    }
}

// The keyboard or the program selects a row without a click: once painted it is the highlighted section and an
// interface refresh is asked for. The list's top row is remembered in the document and comes back with it.
TEST_F(SectionRowsTest, ARowPaintedSelectedBecomesTheHighlightedSectionAndTheTopRowIsKept) {
    Sections(12);
    Caret(11, 1);
    std::unique_ptr<TSectionsPane> pane(CreateSectionsPane(host, doc.get()));
    int requests = 0;
    pane->OnRequestRefresh = [&] { ++requests; };
    Pump();
    TSectionListBox& list = *pane->List();
    ASSERT_EQ(11, pane->Highlighted());
    const int32_t top = static_cast<int32_t>(SendMessageA(list.Handle(), LB_GETTOPINDEX, 0, 0));
    RECT client{};
    GetClientRect(list.Handle(), &client);
    const int32_t shown = client.bottom / static_cast<int32_t>(SendMessageA(list.Handle(), LB_GETITEMHEIGHT, 0, 0));
    ASSERT_LT(shown, 12) << "the list is shorter than its rows";
    EXPECT_EQ(12 - shown, top) << "the highlighted last section is the bottom row";
    UpdateWindow(list.Handle());
    EXPECT_EQ(top, PaneMemoryOf(*doc).sectionListTop);
    EXPECT_EQ(0, requests) << "the pane's own choice asks for nothing";

    SendMessageA(list.Handle(), LB_SETCURSEL, static_cast<WPARAM>(top), 0);
    list.Invalidate();
    UpdateWindow(list.Handle());
    EXPECT_EQ(top, pane->Highlighted());
    EXPECT_EQ(top, PaneMemoryOf(*doc).highlightedSection);
    EXPECT_EQ(1, requests);
    pane->Refresh();
    EXPECT_EQ(top, list.GetItemIndex()) << "the refresh keeps the row";

    // Another document shows its own rows from its top; the first comes back where it was left.
    pane->SetDoc(nullptr);
    EXPECT_EQ(0, list.Items().Count());
    pane->SetDoc(doc.get());
    EXPECT_EQ(top, static_cast<int32_t>(SendMessageA(list.Handle(), LB_GETTOPINDEX, 0, 0)));
    EXPECT_EQ(top, list.GetItemIndex());
}

}  // namespace sectionlistboxtest
