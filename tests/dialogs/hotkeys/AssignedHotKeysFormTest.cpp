// "Assigned Hot Keys" as the Hot Keys dialog shows it: every line once and sorted, each key in bold when the user gave
// it, the names in the column of their label, "Copy To Clipboard" puts the lines joined by CR LF on the clipboard,
// and Close ends the dialog.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "dialogs/format/ModalDriver.h"
#include "dialogs/hotkeys/AssignedHotKeysForm.h"
#include "dialogs/hotkeys/HotKeyDialogServices.h"
#include "foundation/Seam.h"
#include "framework/application/App.h"
#include "framework/base/WndProcObject.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"

namespace assignedhotkeysformtest {

namespace {

using D = TModalDriver;

std::vector<TAssignedHotKey> gKeys;

std::string ClipboardText() {
    std::string text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE data = GetClipboardData(CF_TEXT))
        if (const char* p = static_cast<const char*>(GlobalLock(data))) {
            text = p;
            GlobalUnlock(data);
        }
    CloseClipboard();
    return text;
}

// How much darker than white the list's item is in the columns [from, to): the sum over its pixels (smoothed
// text has grey edges, so dark pixels alone do not tell a bold face from a plain one).
int InkIn(HWND list, int32_t item, int32_t height, int32_t from, int32_t to) {
    HDC dc = GetDC(list);
    int ink = 0;
    for (int32_t y = item * height; y < (item + 1) * height; ++y)
        for (int32_t x = from; x < to; ++x) {
            const COLORREF c = GetPixel(dc, x, y);
            ink += 765 - (GetRValue(c) + GetGValue(c) + GetBValue(c));
        }
    ReleaseDC(list, dc);
    return ink;
}

// The rightmost column of the item before x with any ink, -1 when none.
int32_t LastInkBefore(HWND list, int32_t item, int32_t height, int32_t x) {
    for (int32_t column = x - 1; column >= 0; --column)
        if (InkIn(list, item, height, column, column + 1) > 0) return column;
    return -1;
}

// The leftmost dark column of the item from x on, -1 when none.
int32_t FirstInkFrom(HWND list, int32_t item, int32_t height, int32_t x, int32_t width) {
    for (int32_t column = x; column < width; ++column)
        if (InkIn(list, item, height, column, column + 1) > 0) return column;
    return -1;
}

}  // namespace

TEST(AssignedHotKeysForm, ListsEachLineOnceBoldForTheUsersKeysAndCopiesThemAll) {
    InitApplication();
    // The same key twice with one name differing: the user's line is drawn bold, the other not; a repeated line once.
    gKeys = {{"Ctrl+S", "Uppercase", true},
             {"Ctrl+S", "Xylophone", false},
             {"F2", "Save document", false},
             {"Ctrl+S", "Uppercase", false},
             {"Alt+1", "Heading 1", true}};
    THotKeyDialogServices services;
    services.assignedKeys = [] { return gKeys; };
    const THotKeyDialogServices before = Install<THotKeyDialogServices>(services);
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    std::vector<std::string> shown;
    int32_t itemHeight = 0;
    int boldInk = 0, plainInk = 0;
    int32_t boldEnd = -1, plainEnd = -1;
    int32_t nameColumn = -1, nameInk = -1;
    std::string caption;
    D driver("Assigned Hot Keys",
             {[&](HWND d) {
                  auto* form = dynamic_cast<TAssignedHotKeysForm*>(FindControl(d));
                  if (!form) return;
                  char text[64] = {};
                  GetWindowTextA(d, text, sizeof text);
                  caption = text;
                  for (int32_t i = 0; i < form->LstBx->Items().Count(); ++i) shown.push_back(form->LstBx->Items()[i]);
                  itemHeight = form->LstBx->GetItemHeight();
                  form->LstBx->SetItemIndex(-1);
                  HWND list = form->LstBx->Handle();
                  UpdateWindow(list);
                  nameColumn = form->CmdLbl->Left() - form->HotKeyLbl->Left() + 5;
                  // "Ctrl+S" of the user's line (item 1) against the same text drawn plain (item 2).
                  boldInk = InkIn(list, 1, itemHeight, 0, nameColumn);
                  plainInk = InkIn(list, 2, itemHeight, 0, nameColumn);
                  boldEnd = LastInkBefore(list, 1, itemHeight, nameColumn - 4);
                  plainEnd = LastInkBefore(list, 2, itemHeight, nameColumn - 4);
                  nameInk = FirstInkFrom(list, 2, itemHeight, nameColumn - 4, form->LstBx->Width());
              },
              D::ClickOn("&Copy To Clipboard"), D::ClickOn("Close")});
    ShowAssignedHotKeys();
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(FindWindowA(nullptr, "Assigned Hot Keys"), nullptr) << "Close left the dialog open";
    Install<THotKeyDialogServices>(before);

    EXPECT_EQ(caption, "Assigned Hot Keys");
    const std::vector<std::string> lines = {"Alt+1\tHeading 1", "Ctrl+S\tUppercase", "Ctrl+S\tXylophone",
                                            "F2\tSave document"};
    EXPECT_EQ(shown, lines);
    EXPECT_EQ(itemHeight, 15);
    EXPECT_GT(plainInk, 0);
    EXPECT_GT(boldInk, 0);
    // The prefix's bold face is smoothed lighter than the plain one, so its width tells it: the same key text reaches
    // further right in bold.
    EXPECT_GT(boldEnd, plainEnd) << "the user's key is not drawn bold";
    EXPECT_GE(nameInk, nameColumn) << "the name starts left of its column";
    EXPECT_LE(nameInk, nameColumn + 2);
    EXPECT_EQ(ClipboardText(), lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2] + "\r\n" + lines[3]);
}

}  // namespace assignedhotkeysformtest
