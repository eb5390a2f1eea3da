// The list of open documents the window commands choose from: the start-up wiring answers the window commands'
// question with it, it lists the documents in the order given with the active one selected, and OK, a
// double-click or Cancel give the chosen document or none.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Seams.h"
#include "commands/executors/WindowCommands.h"
#include "dialogs/navigate/DocListForm.h"
#include "dialogs/format/ModalDriver.h"
#include "foundation/Seam.h"

namespace {

using D = TModalDriver;

// Documents the dialog only hands back, never reads.
std::vector<TDocListEntry> Entries(int count) {
    static char cells[16];
    std::vector<TDocListEntry> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back({"Doc" + std::to_string(i + 1) + ".rtf", reinterpret_cast<TDoc*>(&cells[i])});
    return entries;
}

D::TStep Select(int item, WORD notification) {
    return [item, notification](HWND d) {
        HWND list = D::Control(d, "WndLstBx");
        SendMessageA(list, LB_SETCURSEL, item, 0);
        SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), notification),
                     reinterpret_cast<LPARAM>(list));
    };
}

}  // namespace

TEST(DocListWiring, TheStartUpAnswersTheWindowCommandsQuestion) {
    const TSeamScope<TWindowCommandServices> unanswered({});  // whatever earlier tests left installed
    InstallSeams();
    EXPECT_NE(nullptr, Answers<TWindowCommandServices>().chooseOpenDocument);
    RemoveSeams();
    EXPECT_EQ(nullptr, Answers<TWindowCommandServices>().chooseOpenDocument);
}

TEST(DocListWiring, ElevenDocumentsInOrderTheActiveOneSelected) {
    const std::vector<TDocListEntry> entries = Entries(11);
    std::vector<std::string> shown;
    int selected = -1;
    const D::TStep read = [&](HWND d) {
        HWND list = D::Control(d, "WndLstBx");
        for (int i = 0; i < static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0)); ++i) {
            char text[64] = {};
            SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            shown.push_back(text);
        }
        selected = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
    };
    {
        D driver("Activate Window", {read, Select(7, LBN_SELCHANGE), D::ClickOn("OK")});
        EXPECT_EQ(entries[7].doc, ChooseOpenDocument("Activate Window", 0, entries, entries[5].doc));
        EXPECT_TRUE(driver.Finished());
    }
    ASSERT_EQ(11u, shown.size());
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(entries[i].caption, shown[i]);
    EXPECT_EQ(5, selected);
    {
        D driver("Activate Window", {Select(2, LBN_DBLCLK)});
        EXPECT_EQ(entries[2].doc, ChooseOpenDocument("Activate Window", 0, entries, nullptr));
    }
    {
        D driver("Activate Window", {Select(3, LBN_SELCHANGE), D::ClickOn("Cancel")});
        EXPECT_EQ(nullptr, ChooseOpenDocument("Activate Window", 0, entries, nullptr));
    }
    EXPECT_EQ(nullptr, ChooseOpenDocument("Activate Window", 0, {}, nullptr));
}
