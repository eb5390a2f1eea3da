// "Convert Between Keyboard Layouts" driven with real list messages: the given pair shown, a side chosen equal
// to the other moves the other to the first different layout, a single layout leaves the other side empty, a
// double click accepts, Cancel and Esc leave the caller's indices alone.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/KeyLayoutForm.h"
#include "dialogs/format/ModalDriver.h"
#include "tools/KeyboardLayouts.h"

namespace keylayoutformtest {

namespace {

using D = TModalDriver;
constexpr char kCaption[] = "Convert Between Keyboard Layouts";

// English (United States), German (Germany), Russian (Russia).
const uintptr_t kLayouts[] = {0x04090409, 0x04070407, 0x04190419};

std::unique_ptr<TLayoutManager> Layouts(int count) {
    auto layouts = std::make_unique<TLayoutManager>();
    for (int i = 0; i < count; ++i)
        layouts->AddLayout(std::make_unique<TLayout>(reinterpret_cast<TKeyboardLayoutHandle>(kLayouts[i])));
    return layouts;
}

// The item picked as a click picks it: the selection, then the list's notification to its dialog.
D::TStep Pick(const char* list, int item, WORD code = LBN_SELCHANGE) {
    return [list, item, code](HWND d) {
        HWND box = D::Control(d, list);
        SendMessageA(box, LB_SETCURSEL, item, 0);
        SendMessageA(GetParent(box), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), code), reinterpret_cast<LPARAM>(box));
    };
}

// A double click as the list reports it: the selection changes, then the double click.
D::TStep DoubleClick(const char* list, int item) {
    return [list, item](HWND d) {
        Pick(list, item)(d);
        Pick(list, item, LBN_DBLCLK)(d);
    };
}

struct TShown {
    int source = -2, destination = -2, items = -1;
    std::string sourceName;
};

D::TStep Read(TShown& shown) {
    return [&shown](HWND d) {
        HWND source = D::Control(d, "SrcBx");
        shown.source = static_cast<int>(SendMessageA(source, LB_GETCURSEL, 0, 0));
        shown.destination = static_cast<int>(SendMessageA(D::Control(d, "DestBx"), LB_GETCURSEL, 0, 0));
        shown.items = static_cast<int>(SendMessageA(source, LB_GETCOUNT, 0, 0));
        char text[128] = {};
        if (shown.source >= 0) SendMessageA(source, LB_GETTEXT, shown.source, reinterpret_cast<LPARAM>(text));
        shown.sourceName = text;
    };
}

}  // namespace

TEST(KeyLayoutForm, ChoosingOneSideKeepsTheOtherDifferent) {
    struct Case {
        const char* name;
        int layouts, from, to;
        std::vector<D::TStep> steps;  // read afterwards, then closed by the last step of the case
        D::TStep close;
        bool accepted;
        int source, destination;        // the caller's indices afterwards
        int shownSource, shownDestination;  // the selection seen before closing
    };
    const Case cases[] = {
        {"the given pair is shown and kept", 3, 0, 2, {}, D::ClickOn("OK"), true, 0, 2, 0, 2},
        {"the destination chosen as source moves to the first other", 3, 0, 2, {Pick("SrcBx", 2)}, D::ClickOn("OK"),
         true, 2, 0, 2, 0},
        {"the source chosen as destination moves to the first other", 3, 0, 2, {Pick("DestBx", 0)},
         D::ClickOn("OK"), true, 1, 0, 1, 0},
        {"a different layout leaves the other side", 3, 0, 2, {Pick("DestBx", 1)}, D::ClickOn("OK"), true, 0, 1, 0, 1},
        {"one layout: the other side has none", 1, 0, 0, {Pick("SrcBx", 0)}, D::ClickOn("OK"), true, 0, -1, 0, -1},
        {"a double click accepts", 3, 0, 2, {}, DoubleClick("DestBx", 1), true, 0, 1, 0, 2},
        {"Cancel after a change", 3, 0, 2, {Pick("SrcBx", 1)}, D::ClickOn("Cancel"), false, 0, 2, 1, 2},
        {"Esc after a change", 3, 0, 2, {Pick("SrcBx", 2)}, [](HWND d) { D::PressEscape(d); }, false, 0, 2, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto layouts = Layouts(c.layouts);
        TShown shown;
        std::vector<D::TStep> steps = c.steps;
        steps.push_back(Read(shown));
        steps.push_back(c.close);
        D driver(kCaption, steps);
        int source = c.from, destination = c.to;
        EXPECT_EQ(c.accepted, ChooseKeyboardLayouts(*layouts, source, destination));
        EXPECT_TRUE(driver.Finished());
        EXPECT_EQ(c.layouts, shown.items);
        EXPECT_EQ(c.shownSource, shown.source);
        EXPECT_EQ(c.shownDestination, shown.destination);
        EXPECT_EQ(c.source, source);
        EXPECT_EQ(c.destination, destination);
    }
}

// Each list item is the layout's language by name, in the manager's order.
TEST(KeyLayoutForm, TheListsNameTheLayoutsLanguages) {
    auto layouts = Layouts(3);
    ASSERT_NE("", layouts->Layout(1)->name);
    TShown shown;
    D driver(kCaption, {Pick("SrcBx", 1), Read(shown), D::ClickOn("Cancel")});
    int source = 0, destination = 2;
    EXPECT_FALSE(ChooseKeyboardLayouts(*layouts, source, destination));
    EXPECT_EQ(layouts->Layout(1)->name, shown.sourceName);
}

}  // namespace keylayoutformtest
