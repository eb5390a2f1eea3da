// The Reveal Formatting tab of the started program's Control Board: with a selection and direct formatting
// only, the icons after a group take its formatting off or into the paragraphs' style, each clicked for real
// and taken back by one undo.
#include <gtest/gtest.h>

#include <windows.h>

#include "StartedProgram.h"
#include "app/DocDispatcher.h"
#include "app/MainForm.h"
#include "dialogs/panes/RevealReport.h"
#include "docwindow/panels/BoardPane.h"
#include "docwindow/panels/ControlBoard.h"
#include "docwindow/panels/ControlBoardTabs.h"
#include "document/Doc.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/FormatRec.h"
#include "foundation/settings/Options.h"
#include "framework/application/App.h"
#include "framework/base/WndProcObject.h"
#include "framework/panels/HyperBox.h"

namespace {

constexpr const char* kBoldWords =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\stylesheet{\\s0\\f0\\fs24 Normal;}}\\f0\\fs24 "
    "\\pard\\s0 Plain {\\b bold} words {\\b here}\\par}";

THyperBox* FindReport(HWND parent) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (auto* box = dynamic_cast<THyperBox*>(FindControl(child))) return box;
        if (THyperBox* inner = FindReport(child)) return inner;
    }
    return nullptr;
}

class RevealPaneWiring : public apptest::TStartedProgram {
protected:
    void Refresh() {
        Application()->ProcessMessages();
        form_->UpdateUI();
        Application()->ProcessMessages();
    }
    // A real click on the report's first link of that id, where the box says it shows.
    bool ClickLink(THyperBox& box, int32_t id) {
        const UINT query = RegisterWindowMessageA(kHyperBoxLinkCentreMessage);
        const LRESULT centre = SendMessageA(box.Handle(), query, static_cast<WPARAM>(id), 0);
        if (centre == -1) return false;
        POINT at{static_cast<short>(LOWORD(centre)), static_cast<short>(HIWORD(centre))};
        POINT screen = at;
        ClientToScreen(box.Handle(), &screen);
        SetCursorPos(screen.x, screen.y);
        const LPARAM where = MAKELPARAM(at.x, at.y);
        SendMessageA(box.Handle(), WM_MOUSEMOVE, 0, where);
        SendMessageA(box.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, where);
        SendMessageA(box.Handle(), WM_LBUTTONUP, 0, where);
        Refresh();
        return true;
    }
    int32_t BoldAt(TDoc& doc, int32_t chr) {
        TCharFormatRec f;
        doc.GetCharFormatInPar(0, chr, f);
        return f[cpBold];
    }
    int32_t StyleBold(TDoc& doc) {
        TCharFormatRec f;
        doc.GetStyles().StyleAt(0)->GetEffectiveFormats(&f, nullptr, 0);
        return f[cpBold];
    }
};

}  // namespace

TEST_F(RevealPaneWiring, GroupIconsTakeDirectFormattingOffOrIntoTheStyle) {
    form_->SetBounds(0, 0, 1000, 700);
    form_->Show();
    TDoc* doc = OpenRtf("bold.rtf", kBoldWords);
    ASSERT_NE(doc, nullptr);
    Options().internal.flags = (Options().internal.flags & ~0x20u) | 0x40u;  // the selection, direct formatting only
    Refresh();
    TControlBoard* board = ControlBoard();
    ASSERT_NE(board, nullptr);
    board->ActivateTab(btReveal);
    struct Case {
        int32_t id;
        int32_t bold;       // of "bold" and "here" afterwards
        int32_t styleBold;  // of Normal afterwards, and so of the plain words
    };
    for (const Case c : {Case{rlRemoveGroupFont, 0, 0}, Case{rlGroupFontIntoStyle, 1, 1}}) {
        SCOPED_TRACE(c.id);
        doc->Select(0, 0, 0, doc->GetParLength(0) - 1);
        Refresh();
        TBoardPane* pane = ExistingBoardPane(btReveal);
        ASSERT_NE(pane, nullptr);
        THyperBox* report = FindReport(pane->Control().Handle());
        ASSERT_NE(report, nullptr);
        const int32_t steps = doc->UndoHistory().Index();
        ASSERT_TRUE(ClickLink(*report, c.id)) << "the icon shows";
        EXPECT_EQ(c.bold, BoldAt(*doc, 7));
        EXPECT_EQ(c.bold, BoldAt(*doc, 18));
        EXPECT_EQ(c.styleBold, BoldAt(*doc, 1)) << "the style's paragraphs follow it";
        EXPECT_EQ(c.styleBold, StyleBold(*doc));
        EXPECT_EQ(steps + 1, doc->UndoHistory().Index());
        doc->Undo(true);
        EXPECT_EQ(1, BoldAt(*doc, 7));
        EXPECT_EQ(0, BoldAt(*doc, 1));
        EXPECT_EQ(0, StyleBold(*doc));
    }
}
