// The document bar embedded in the toolbars, as the start-up wires it: with "DocBarAlign" 0 the bar lives in the
// band's last slot, after the Help bar at the top and under the other bars at a side; the documents the slot's
// lines do not hold wait in the slot's pop-up, which ends in "More..." when even it is full; "More..." lists
// every document and activates the chosen one; moving the bar out of the band and back keeps every button; a
// button dragged from one bar of the pair onto the other moves its document there.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

#include "StartedProgram.h"
#include "app/CommandWiring.h"
#include "app/DocDispatcher.h"
#include "app/DocumentsBridge.h"
#include "app/MainForm.h"
#include "app/MainFormBand.h"
#include "app/OptionsHolder.h"
#include "app/Startup.h"
#include "commands/CommandManager.h"
#include "commands/state/CommandContext.h"
#include "commands/toolbars/ToolbarManager.h"
#include "commands/toolbars/ToolbarSettings.h"
#include "dialogs/bars/BarMetrics.h"
#include "dialogs/bars/CommandBar.h"
#include "dialogs/bars/CommandBarBand.h"
#include "dialogs/bars/CommandBarPopups.h"
#include "dialogs/format/ModalDriver.h"
#include "docwindow/panels/DocBar.h"
#include "document/Doc.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "foundation/settings/Settings.h"
#include "framework/FrameworkSettings.h"
#include "framework/application/App.h"
#include "framework/forms/CurrentScreen.h"
#include "graphics/DrawUtils.h"

namespace embeddeddocbarwiringtest {

namespace {

constexpr uint32_t kHideLoneDocBar = 0x100;

int AnswerNo(const std::string&, TMsgKind, uint16_t) {
    return mrNo;
}

// The pointer rests on the slot, so that its pop-up stays open while the test works in it.
TPoint32 gPointer{};
TBarPointer PointerOnSlot() {
    TBarPointer p;
    p.now = GetTickCount();
    p.cursor = gPointer;
    return p;
}

class EmbeddedDocBarWiring : public apptest::TStartedProgram {
protected:
    EmbeddedDocBarWiring() : TStartedProgram(AnswerNo) {}
    void SetUp() override {
        TStartedProgram::SetUp();
        Options().view.docBar = true;
        Options().view.docBarAlign = 0;
        Options().viewFlags &= ~kHideLoneDocBar;
        InvalidateCommandContext();
        // Wide enough for the default bars and the slot in one row.
        form_->SetBounds(0, 0, 1500, 900);
        form_->Show();
    }
    void TearDown() override {
        SetBarPointerSampler(nullptr);
        TStartedProgram::TearDown();
    }
    TDoc* Open(int n) {
        const std::string path = folder_ + "doc" + std::to_string(n) + ".rtf";
        std::ofstream(path, std::ios::binary) << "{\\rtf1\\ansi Text " << n << "\\par}";
        EXPECT_TRUE(OpenDocumentFile(path));
        docs_.push_back(ActiveDocument());
        return ActiveDocument();
    }
    void OpenMany(int count) {
        for (int i = 0; i < count; ++i) Open(static_cast<int>(docs_.size()) + 1);
        Refresh();
    }
    void Refresh() {
        Application()->ProcessMessages();
        InvalidateCommandContext();
        form_->UpdateUI();
        Application()->ProcessMessages();
    }
    // As from the menu: the active document is the commands' current one.
    void Run(int32_t id) {
        {
            const TCurrentDocScope current(ActiveDocument());
            InvalidateCommandContext();
            EXPECT_TRUE(RunShellCommand(id)) << id << ": " << CommandManager().GetDisabledReasonText();
        }
        Refresh();
    }
    void RebuildCommandBarsForTest() {
        RebuildCommandBars();
        Refresh();
    }
    // Closes the active document until n are left; docs_ follows the dispatcher's list.
    void RemoveAllDocumentsBut(int n) {
        while (OpenDocumentCount() > n) Run(kCmdCloseActiveDocument);
        docs_.clear();
        for (int32_t i = 0; i < DocDispatcher()->DocCount(); ++i) docs_.push_back(DocDispatcher()->Doc(i));
        Refresh();
    }
    static void Click(TDocBar& bar, int32_t x, int32_t y) {
        const LPARAM at = MAKELPARAM(x, y);
        SendMessageA(bar.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(bar.Handle(), WM_LBUTTONUP, 0, at);
    }
    // The documents of the bar in the band and of its pop-up's bar, in order.
    static std::vector<TDoc*> Shown(TDocBar& bar) {
        std::vector<TDoc*> docs;
        for (const TDocBarEntry& e : bar.Entries()) docs.push_back(e.doc);
        if (TDocBar* popup = bar.PartnerBar(); popup && popup->Visible())
            for (const TDocBarEntry& e : popup->Entries()) docs.push_back(e.doc);
        return docs;
    }

    std::vector<TDoc*> docs_;
};

// At the top the slot stands after the Help bar, at the band's right end, as wide as the layout says and as high
// as the toolbars' rows; at a side it takes the band's width and its own rows, under the other bars. The bar
// fills the slot less 3 pixels and keeps rows × columns documents.
TEST_F(EmbeddedDocBarWiring, TheBarFillsTheBandsLastSlotAtTheTopAndAtEitherSide) {
    TToolbarSettings& settings = ToolbarManager().CurrentSettings();
    OpenMany(2);
    struct TCase {
        int32_t position;  // the toolbar position command
        TBandSide side;
    };
    const TCase cases[] = {{kCmdFirstToolbarPosition, bsTop},
                           {kCmdFirstToolbarPosition + 1, bsLeft},
                           {kCmdFirstToolbarPosition + 2, bsRight}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "band side " << int(c.side));
        Run(c.position);
        TCommandBarBand* band = MainCommandBand();
        ASSERT_NE(band, nullptr);
        ASSERT_EQ(band->Side, c.side);
        TCommandBar* slot = band->Bars[kDocumentBarSlot];
        ASSERT_NE(slot, nullptr);
        ASSERT_TRUE(slot->Visible()) << "bit 31 of the mask shows the slot";
        EXPECT_TRUE(slot->Items().empty());
        TDocBar* bar = DocBar();
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(bar->Embedded());
        EXPECT_EQ(bar->Parent(), slot);
        EXPECT_TRUE(bar->Visible());
        EXPECT_EQ(bar->Left(), 3);
        EXPECT_EQ(bar->Top(), 3);
        EXPECT_EQ(bar->Width(), slot->Width() - 6);
        EXPECT_EQ(bar->Height(), slot->Height() - 6);
        const int32_t perLine = std::max(1, bar->Width() / ScaleToScreenDpi(120));
        int32_t rows = settings.CommandRows;
        ASSERT_FALSE(band->Scrolling());
        if (c.side == bsTop) {
            TCommandBar* help = band->Bars[kHelpBar];
            ASSERT_TRUE(help->Visible());
            EXPECT_EQ(slot->Left(), help->Left() + help->Width() - 1) << "right after Help";
            EXPECT_EQ(slot->Left() + slot->Width(), band->Width()) << "at the band's right end";
            EXPECT_EQ(slot->Width(), settings.GetBarWidth(kDocumentBarSlot, BarMetrics(), ScreenWidth()));
            EXPECT_EQ(slot->Height(), band->Height());
            EXPECT_TRUE(slot->Mirrored) << "sized from its left edge";
        } else {
            rows = settings.GetSideBarRows(kDocumentBarSlot);
            EXPECT_EQ(slot->Width(), band->Width());
            TCommandBar* help = band->Bars[kHelpBar];
            EXPECT_EQ(slot->Top(), help->Top() + help->Height() - 1) << "under the Help bar";
            EXPECT_EQ(slot->Mirrored, c.side == bsRight);
        }
        ASSERT_EQ(bar->Entries().size(), std::min<size_t>(2, static_cast<size_t>(rows * perLine)));
        // A click on the first button activates its document.
        const TDocBarPlace& place = bar->Arrangement().buttons[0];
        EXPECT_EQ(place.height, BarMetrics().buttonSize) << "as high as a toolbar button";
        Click(*bar, place.x + place.width / 2, place.y + place.height / 2);
        Refresh();
        EXPECT_EQ(ActiveDocument(), docs_[0]);
        EXPECT_EQ(bar->SelectedIndex(), 0);
        ActivateDocument(docs_[1]);
        Refresh();
    }
}

// More documents than the slot holds: the rest wait in the slot's pop-up, which opens under the slot, and a click
// there activates its document; past the pop-up's lines it ends in "More...", which lists every document and
// activates the chosen one.
TEST_F(EmbeddedDocBarWiring, DocumentsPastTheSlotWaitInItsPopupAndMoreListsThemAll) {
    TToolbarSettings& settings = ToolbarManager().CurrentSettings();
    // One line of one column: the slot keeps one document, the pop-up at most 15 lines of one.
    settings.CommandRows = 1;
    settings.BarWidths[kDocumentBarSlot] = ScaleToScreenDpi(130);
    RebuildCommandBarsForTest();
    const int32_t lines = std::min(15, (ScreenHeight() / 2) / (BarMetrics().buttonSize + BarMetrics().buttonGap));
    struct TCase {
        int count;
        size_t inPopup;
        bool more;
    };
    const TCase cases[] = {{1, 0, false}, {3, 2, false}, {lines + 1, static_cast<size_t>(lines), false},
                           {lines + 3, static_cast<size_t>(lines), true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " documents");
        OpenMany(c.count - static_cast<int>(docs_.size()));
        TCommandBar* slot = MainCommandBand()->Bars[kDocumentBarSlot];
        TDocBar* bar = DocBar();
        ASSERT_TRUE(bar->Embedded());
        ASSERT_EQ(bar->Entries().size(), 1u);
        EXPECT_EQ(bar->Entries()[0].doc, docs_[0]);
        TDocBar* popup = bar->PartnerBar();
        if (c.inPopup == 0) {
            EXPECT_TRUE(!popup || !popup->Visible());
            EXPECT_EQ(slot->OverflowBar()->Height(), 0) << "an empty pop-up never opens";
            continue;
        }
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->IsOverflowBar());
        EXPECT_EQ(popup->PartnerBar(), bar);
        EXPECT_EQ(popup->Parent(), slot->OverflowBar());
        ASSERT_EQ(popup->Entries().size(), c.inPopup);
        EXPECT_EQ(popup->Entries()[0].doc, docs_[1]);
        EXPECT_EQ(popup->MoreShown(), c.more);
        EXPECT_EQ(popup->SelectedIndex(), c.more ? -1 : static_cast<int32_t>(c.inPopup) - 1)
            << "the active (last opened) document is pressed only where its button is";
        // The pop-up opens under the slot, as wide as it.
        RECT slotRect{}, popupRect{};
        GetWindowRect(slot->Handle(), &slotRect);
        gPointer = {(slotRect.left + slotRect.right) / 2, (slotRect.top + slotRect.bottom) / 2};
        SetBarPointerSampler(PointerOnSlot);
        slot->ShowOverflow();
        ASSERT_TRUE(slot->OverflowShown());
        TExtCommandBarForm* form = slot->OverflowForm();
        ASSERT_TRUE(form->HandleAllocated() && IsWindowVisible(form->Handle()));
        GetWindowRect(form->Handle(), &popupRect);
        EXPECT_EQ(popupRect.left, slotRect.left);
        EXPECT_EQ(popupRect.top, slotRect.bottom - 1);
        EXPECT_EQ(popupRect.right - popupRect.left, slotRect.right - slotRect.left);
        EXPECT_EQ(popupRect.bottom - popupRect.top, slot->OverflowBar()->Height());
        // Its first button activates the second document.
        const TDocBarPlace place = popup->Arrangement().buttons[0];
        Click(*popup, place.x + place.width / 2, place.y + place.height / 2);
        Refresh();
        EXPECT_EQ(ActiveDocument(), docs_[1]);
        EXPECT_EQ(popup->SelectedIndex(), 0);
        EXPECT_EQ(bar->SelectedIndex(), -1);
        ASSERT_TRUE(slot->OverflowShown());
        if (!c.more) {
            slot->CloseOverflow();
            continue;
        }
        // "More..." lists every document; the last one, on neither bar, is chosen and activated.
        const TDocBarPlace more = popup->Arrangement().more;
        EXPECT_EQ(more.y, place.y + static_cast<int32_t>(c.inPopup) * (place.height + BarMetrics().buttonGap));
        int listed = 0;
        const TModalDriver::TStep choose = [&](HWND d) {
            HWND list = TModalDriver::Control(d, "WndLstBx");
            listed = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
            SendMessageA(list, LB_SETCURSEL, listed - 1, 0);
            SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_DBLCLK),
                         reinterpret_cast<LPARAM>(list));
        };
        {
            TModalDriver driver("Activate Window", {choose});
            Click(*popup, more.x + more.width / 2, more.y + more.height / 2);
            EXPECT_TRUE(driver.Finished());
        }
        Refresh();
        EXPECT_EQ(listed, c.count);
        EXPECT_EQ(ActiveDocument(), docs_.back());
        EXPECT_FALSE(slot->OverflowShown());
    }
}

// "DocBarAlign" from 0 to a side and back: the bar leaves the band with every button and goes back into its slot
// with the same split; a lone document's bar goes from the band with the option that hides it.
TEST_F(EmbeddedDocBarWiring, MovingTheBarOutOfTheBandAndBackKeepsEveryButton) {
    TToolbarSettings& settings = ToolbarManager().CurrentSettings();
    settings.CommandRows = 1;
    RebuildCommandBarsForTest();
    OpenMany(5);
    TDocBar* bar = DocBar();
    ASSERT_TRUE(bar->Embedded());
    ASSERT_NE(ActiveDocument(), nullptr) << OpenDocumentCount();
    const std::vector<TDoc*> before = Shown(*bar);
    ASSERT_EQ(before, docs_);
    const size_t kept = bar->Entries().size();
    ASSERT_LT(kept, docs_.size()) << "some wait in the pop-up";
    TCommandBar* slot = MainCommandBand()->Bars[kDocumentBarSlot];
    struct TCase {
        int32_t command;
        TAlign align;
    };
    const TCase cases[] = {{kCmdFirstDocumentBarPosition + 1, alTop},
                           {kCmdFirstDocumentBarPosition + 3, alLeft},
                           {kCmdFirstDocumentBarPosition + 4, alRight},
                           {kCmdFirstDocumentBarPosition + 2, alBottom}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << c.command);
        Run(c.command);
        EXPECT_EQ(Options().view.docBarAlign, c.command - kCmdFirstDocumentBarPosition);
        EXPECT_FALSE(bar->Embedded());
        EXPECT_EQ(bar->Parent(), form_);
        EXPECT_EQ(bar->Align(), c.align);
        EXPECT_TRUE(bar->Visible());
        EXPECT_EQ(Shown(*bar), docs_);
        EXPECT_FALSE(MainCommandBand()->Bars[kDocumentBarSlot]->Visible()) << "bit 31 goes with the bar";
        EXPECT_EQ(slot->OverflowBar()->Height(), 0);
        Run(kCmdFirstDocumentBarPosition);
        EXPECT_EQ(Options().view.docBarAlign, 0);
        ASSERT_TRUE(bar->Embedded());
        EXPECT_EQ(bar->Parent(), slot);
        EXPECT_TRUE(slot->Visible());
        EXPECT_EQ(bar->Entries().size(), kept);
        EXPECT_EQ(Shown(*bar), docs_);
    }
    // Down to one document with the lone bar hidden: the slot goes, and comes back with a second document.
    Options().viewFlags |= kHideLoneDocBar;
    RemoveAllDocumentsBut(1);
    EXPECT_FALSE(slot->Visible());
    Open(9);
    Refresh();
    EXPECT_TRUE(slot->Visible());
    EXPECT_EQ(bar->Entries().size(), std::min<size_t>(kept, 2));
}

// A button dragged from the band's bar into the slot's pop-up goes where the pop-up's mark shows, and one dragged
// from the pop-up back onto the band's bar goes there: the dispatcher's order changes and both bars follow it.
TEST_F(EmbeddedDocBarWiring, AButtonDraggedOntoTheOtherBarOfThePairMovesItsDocumentThere) {
    TToolbarSettings& settings = ToolbarManager().CurrentSettings();
    settings.CommandRows = 1;
    settings.BarWidths[kDocumentBarSlot] = ScaleToScreenDpi(130);
    RebuildCommandBarsForTest();
    OpenMany(3);
    TCommandBar* slot = MainCommandBand()->Bars[kDocumentBarSlot];
    TDocBar* bar = DocBar();
    ASSERT_TRUE(bar->Embedded());
    ASSERT_EQ(bar->Entries().size(), 1u);
    RECT slotRect{};
    GetWindowRect(slot->Handle(), &slotRect);
    gPointer = {(slotRect.left + slotRect.right) / 2, (slotRect.top + slotRect.bottom) / 2};
    SetBarPointerSampler(PointerOnSlot);
    slot->ShowOverflow();
    ASSERT_TRUE(slot->OverflowShown());
    TDocBar* popup = bar->PartnerBar();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->Entries().size(), 2u);
    // A client point of one bar in another's client coordinates.
    auto across = [](TDocBar& from, TDocBar& to, POINT p) {
        ClientToScreen(from.Handle(), &p);
        ScreenToClient(to.Handle(), &p);
        return p;
    };
    auto send = [](TDocBar& b, UINT msg, POINT p, WPARAM keys) {
        SendMessageA(b.Handle(), msg, keys, MAKELPARAM(static_cast<int16_t>(p.x), static_cast<int16_t>(p.y)));
    };
    // From the band onto the right end of the pop-up's last button: the first document goes last.
    {
        const TDocBarPlace start = bar->Arrangement().buttons[0];
        const POINT press{start.x + start.width / 2, start.y + start.height / 2};
        const TDocBarPlace target = popup->Arrangement().buttons[1];
        const POINT drop = across(*popup, *bar, {target.x + target.width - 4, target.y + target.height / 2});
        send(*bar, WM_LBUTTONDOWN, press, MK_LBUTTON);
        send(*bar, WM_MOUSEMOVE, {press.x, press.y + 8}, MK_LBUTTON);
        send(*bar, WM_MOUSEMOVE, drop, MK_LBUTTON);
        EXPECT_EQ(popup->DropMark().index, 2) << "the mark shows on the pop-up's bar";
        EXPECT_EQ(bar->DropMark().index, -1);
        send(*bar, WM_LBUTTONUP, drop, 0);
        Refresh();
        const std::vector<TDoc*> moved{docs_[1], docs_[2], docs_[0]};
        EXPECT_EQ(std::vector<TDoc*>({DocDispatcher()->Doc(0), DocDispatcher()->Doc(1), DocDispatcher()->Doc(2)}),
                  moved);
        EXPECT_EQ(Shown(*bar), moved);
        EXPECT_EQ(popup->DropMark().index, -1);
    }
    // From the pop-up onto the left half of the band's button: that document goes first.
    ASSERT_TRUE(slot->OverflowShown() || (slot->ShowOverflow(), slot->OverflowShown()));
    {
        const TDocBarPlace start = popup->Arrangement().buttons[1];
        const POINT press{start.x + start.width / 2, start.y + start.height / 2};
        const TDocBarPlace target = bar->Arrangement().buttons[0];
        const POINT drop = across(*bar, *popup, {target.x + 4, target.y + target.height / 2});
        send(*popup, WM_LBUTTONDOWN, press, MK_LBUTTON);
        send(*popup, WM_MOUSEMOVE, {press.x, press.y - 8}, MK_LBUTTON);
        send(*popup, WM_MOUSEMOVE, drop, MK_LBUTTON);
        EXPECT_EQ(bar->DropMark().index, 0);
        send(*popup, WM_LBUTTONUP, drop, 0);
        Refresh();
        EXPECT_EQ(Shown(*bar), docs_) << "back in the opening order";
    }
    slot->CloseOverflow();
}

// A drag from one bar of the pair onto the other, ended by WM_CANCELMODE (another window taking the mouse) or by
// Esc (the main window's hot key during a capture) before the release, moves no document, leaves no mark and gives
// the capture and the pointer back.
TEST_F(EmbeddedDocBarWiring, ADragAcrossThePairEndedByCancelOrEscMovesNothing) {
    TToolbarSettings& settings = ToolbarManager().CurrentSettings();
    settings.CommandRows = 1;
    settings.BarWidths[kDocumentBarSlot] = ScaleToScreenDpi(130);
    RebuildCommandBarsForTest();
    OpenMany(3);
    TCommandBar* slot = MainCommandBand()->Bars[kDocumentBarSlot];
    TDocBar* bar = DocBar();
    ASSERT_TRUE(bar->Embedded());
    RECT slotRect{};
    GetWindowRect(slot->Handle(), &slotRect);
    gPointer = {(slotRect.left + slotRect.right) / 2, (slotRect.top + slotRect.bottom) / 2};
    SetBarPointerSampler(PointerOnSlot);
    const std::vector<TDoc*> order = Shown(*bar);
    auto across = [](TDocBar& from, TDocBar& to, POINT p) {
        ClientToScreen(from.Handle(), &p);
        ScreenToClient(to.Handle(), &p);
        return p;
    };
    auto send = [](TDocBar& b, UINT msg, POINT p, WPARAM keys) {
        SendMessageA(b.Handle(), msg, keys, MAKELPARAM(static_cast<int16_t>(p.x), static_cast<int16_t>(p.y)));
    };
    for (const bool fromPopup : {false, true})
        for (const bool escape : {false, true}) {
            SCOPED_TRACE(std::string(fromPopup ? "from the pop-up onto the band's bar" : "from the band onto the pop-up") +
                         (escape ? ", ended by Esc" : ", ended by WM_CANCELMODE"));
            if (!slot->OverflowShown()) slot->ShowOverflow();
            ASSERT_TRUE(slot->OverflowShown());
            TDocBar* popup = bar->PartnerBar();
            ASSERT_TRUE(popup && popup->Entries().size() == 2u);
            TDocBar& source = fromPopup ? *popup : *bar;
            TDocBar& target = fromPopup ? *bar : *popup;
            const TDocBarPlace start = source.Arrangement().buttons[fromPopup ? 1 : 0];
            const POINT press{start.x + start.width / 2, start.y + start.height / 2};
            const TDocBarPlace onto = target.Arrangement().buttons[fromPopup ? 0 : 1];
            const POINT drop = across(target, source, {onto.x + 4, onto.y + onto.height / 2});
            send(source, WM_LBUTTONDOWN, press, MK_LBUTTON);
            send(source, WM_MOUSEMOVE, {press.x, press.y + (fromPopup ? -8 : 8)}, MK_LBUTTON);
            send(source, WM_MOUSEMOVE, drop, MK_LBUTTON);
            EXPECT_NE(target.DropMark().index, -1) << "the drag shows its mark on the other bar";
            EXPECT_EQ(GetCapture(), source.Handle());
            if (escape)
                SendMessageA(form_->Handle(), WM_HOTKEY, kEscHotKey, 0);
            else
                SendMessageA(GetCapture() ? GetCapture() : source.Handle(), WM_CANCELMODE, 0, 0);
            send(source, WM_LBUTTONUP, drop, 0);
            Refresh();
            EXPECT_EQ(GetCapture(), nullptr);
            RECT clip{};
            GetClipCursor(&clip);
            EXPECT_GE(clip.right - clip.left, GetSystemMetrics(SM_CXVIRTUALSCREEN) - 1) << "the pointer is free";
            EXPECT_EQ(std::vector<TDoc*>({DocDispatcher()->Doc(0), DocDispatcher()->Doc(1), DocDispatcher()->Doc(2)}),
                      docs_);
            if (!slot->OverflowShown()) slot->ShowOverflow();
            EXPECT_EQ(Shown(*bar), order);
            EXPECT_EQ(bar->DropMark().index, -1);
            if (TDocBar* shown = bar->PartnerBar()) EXPECT_EQ(shown->DropMark().index, -1);
        }
    slot->CloseOverflow();
}

}  // namespace

}  // namespace embeddeddocbarwiringtest
