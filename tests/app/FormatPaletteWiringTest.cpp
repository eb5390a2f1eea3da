// The Format Palette as the program's start-up wires it: an item's hot key applies the item to the selection as
// one undo step (or loads it into the Format Brush without a selection), the palette commands run on the
// highlighted item with their questions and the rename check, the picking tool adds the clicked format, the
// pane on the Control Board shows the items, and the palette is written with the settings (empty while it is
// the built-in set).
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "StartedProgram.h"
#include "app/OptionsHolder.h"
#include "commands/CommandManager.h"
#include "commands/hotkeys/HotKeyInstall.h"
#include "commands/hotkeys/HotKeyManager.h"
#include "commands/state/CommandContext.h"
#include "dialogs/format/FormatPalManager.h"
#include "dialogs/format/FormatPalette.h"
#include "dialogs/format/ModalDriver.h"
#include "docwindow/DocFormMouse.h"
#include "docwindow/DocHitTest.h"
#include "docwindow/panels/BoardPane.h"
#include "docwindow/panels/ControlBoard.h"
#include "docwindow/panels/ControlBoardTabs.h"
#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/paragraphs/Par.h"
#include "document/styles/Style.h"
#include "editing/format/FormatBrush.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/CommandIds.h"
#include "foundation/settings/IniFile.h"
#include "framework/FrameworkSettings.h"
#include "framework/controls/ListBox.h"
#include "layout/paint/LinePaint.h"

namespace {

using D = TModalDriver;

// Messages of the boxes the program raises, in order. This list and gAnswer are globals shared by
// the tests here, so SetUp resets both; a test that sets gAnswer to mrNo must set it back itself
// before it needs a Yes.
std::vector<std::string> gBoxes;
int gAnswer = mrYes;
int Answer(const std::string& text, TMsgKind, uint16_t) {
    gBoxes.push_back(text);
    return gAnswer;
}

class FormatPaletteWiring : public apptest::TStartedProgram {
protected:
    FormatPaletteWiring() : TStartedProgram(Answer) {}
    void SetUp() override {
        TStartedProgram::SetUp();
        FreeFormatPalette();  // made anew from this run's settings
        // The brush state is reached through a global accessor, so an item loaded by an earlier
        // test would otherwise still be there when MatchesBrush is asked.
        FormatBrushState().Clear();
        gBoxes.clear();
        gAnswer = mrYes;
    }
    // The hot key test ends with the Format Brush switched on. The normal pointer is restored by a
    // command, which needs the program still running, so this comes before the base TearDown.
    void TearDown() override {
        if (CurrentCommandContext().mouseTool != mtNormal) CommandManager().ExecuteCommand(kCmdNormalPointer);
        FormatBrushState().Clear();
        TStartedProgram::TearDown();
    }
    // Brings the interface up to date with the state a test has just changed. The cached command
    // context is dropped before UpdateUI so that it is worked out anew, and messages are pumped
    // again afterwards for whatever the update itself posted.
    void Refresh() {
        Application()->ProcessMessages();
        InvalidateCommandContext();
        form_->UpdateUI();
        Application()->ProcessMessages();
    }
    // Drops the cached context first; otherwise the answer could describe the state before the
    // test's last change.
    bool Enabled(int32_t id) {
        InvalidateCommandContext();
        return CommandManager().IsCommandEnabled(id);
    }
    // Exact, case-sensitive match that returns the first hit, or -1 when no item has the name.
    // Only the first test checks for -1; the others rely on the built-in names being present.
    static int IndexOf(const std::string& name) {
        for (int i = 0; i < FormatPalette().Count(); ++i)
            if (FormatPalette().Item(i)->Name == name) return i;
        return -1;
    }
    // A key no command, value or symbol has.
    static uint32_t FreeKey() {
        const uint32_t code = HotKeyCode(7, VK_F11);  // Ctrl+Shift+Alt+F11
        // A negative result means that no command holds the key. This is an EXPECT, so the code is
        // returned even when the check fails.
        EXPECT_LT(HotKeyManager().FindCommandOfKey(code), 0);
        return code;
    }
    TDoc* OpenHello() { return OpenRtf("hello.rtf", "{\\rtf1\\ansi Hello world\\par}"); }
};

TEST_F(FormatPaletteWiring, AnItemsHotKeyAppliesItToTheSelectionAsOneUndoStep) {
    TDoc* doc = OpenHello();
    ASSERT_NE(doc, nullptr);
    const int bold = IndexOf("Bold");
    ASSERT_GE(bold, 0);
    const uint32_t key = FreeKey();
    SetPaletteHotKey(bold, static_cast<int32_t>(key));
    // Characters 0 to 4 of paragraph 0, "Hello"; the end position 5 is the space. The range is set
    // directly on the selection object, so SelectionChanged has to be called to tell the document.
    doc->Selection->SetSingleRange(0, 0, 0, 5);
    doc->SelectionChanged();
    const int16_t style = doc->GetPar(0)->Format.StyleIndex;
    // Steps are counted as a difference from here, so the test does not depend on what opening the
    // file left in the history.
    const int32_t undoBefore = doc->UndoHistory().Count();
    EXPECT_TRUE(HotKeyManager().ExecuteHotKey(key));
    TCharFormatRec first, after;
    // Position 1 is the "e" of "Hello", inside the selection; position 7 is the "o" of "world",
    // outside it.
    doc->GetCharFormatAtPos(TDocPosRec{0, 1, 0, 0}, first);
    doc->GetCharFormatAtPos(TDocPosRec{0, 7, 0, 0}, after);
    EXPECT_EQ(first[cpBold], 1);
    EXPECT_NE(after[cpBold], 1) << "only the selection";
    EXPECT_EQ(doc->UndoHistory().Count(), undoBefore + 1);
    EXPECT_EQ(doc->GetPar(0)->Format.StyleIndex, style) << "the palette's own style numbers stay behind";
    EXPECT_TRUE(doc->HasSelection()) << "the selection stays";
    doc->Undo(true);
    doc->GetCharFormatAtPos(TDocPosRec{0, 1, 0, 0}, first);
    EXPECT_NE(first[cpBold], 1);
    // Taken again after the undo, as the baseline for the second half, where the count must not
    // move at all.
    const int32_t undoAfter = doc->UndoHistory().Count();

    // Without a selection the key loads the item into the Format Brush (and switches the brush on where its
    // mode can be switched on), applying nothing and asking nothing.
    doc->Selection->SetSingleRange(0, 2, 0, 2);
    // Start and end are both 2, so this is a bare caret and the same key now takes the other path.
    doc->SelectionChanged();
    gBoxes.clear();
    EXPECT_TRUE(HotKeyManager().ExecuteHotKey(key));
    EXPECT_TRUE(FormatPalette().MatchesBrush(bold));
    EXPECT_EQ(form_->MouseMode, mtFormatBrush) << "the brush is on, loaded with the item";
    // The streamed front() is evaluated only when the expectation fails, which is when the list
    // has an entry; on success the empty vector is not touched.
    EXPECT_TRUE(gBoxes.empty()) << gBoxes.front();
    EXPECT_EQ(doc->UndoHistory().Count(), undoAfter) << "nothing applied";
}

TEST_F(FormatPaletteWiring, AnItemOwnsItsHotKeyUntilAnotherTargetTakesIt) {
    const int italic = IndexOf("Italic");
    const uint32_t key = FreeKey();
    EXPECT_EQ(HotKeyOwnerName(key), "");
    // Asks for the list of free keys on each call, because the answer must change once the item
    // takes the key.
    auto offered = [key] {
        std::vector<uint32_t> free;
        HotKeyManager().FindFreeKeys(free, false);
        return std::find(free.begin(), free.end(), key) != free.end();
    };
    EXPECT_TRUE(offered());
    SetPaletteHotKey(italic, static_cast<int32_t>(key));
    EXPECT_EQ(HotKeyOwnerName(key), "Format Palette item (Italic)");
    EXPECT_FALSE(offered()) << "an item's key is not free";
    // The false result speaks of commands only: the key is still taken from the item, as the next
    // two checks show with HotKey 0 and an empty owner name.
    EXPECT_FALSE(ReleaseHotKey(key)) << "not a command's key";
    EXPECT_EQ(FormatPalette().Item(italic)->HotKey, 0);
    EXPECT_EQ(HotKeyOwnerName(key), "");
    EXPECT_TRUE(FormatPalette().Modified);
}

TEST_F(FormatPaletteWiring, ThePaletteCommandsRunOnTheHighlightedItem) {
    ASSERT_NE(OpenHello(), nullptr);
    // The counts and indexes below build on the 22 built-in items at 0 to 21: an added item gets
    // index 22 and makes the count 23.
    EXPECT_EQ(FormatPalette().Count(), 22);
    for (int32_t id : {kCmdAddNewFormat, kCmdDeleteFormatHighlightedAbove, kCmdEditPropertiesOfHighlightedFormat,
                       kCmdApplyHighlightedFormatToDocumentSelection, kCmdSwitchOnFormatBrushAndLoadHighlightedFormat})
        EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_FALSE(Enabled(kCmdRestoreDefaultFormatPalette)) << "the built-in set is loaded";

    CommandManager().ExecuteCommand(kCmdAddNewFormat);
    ASSERT_EQ(FormatPalette().Count(), 23);
    EXPECT_EQ(FormatPalette().Item(22)->Name, "Format 1");
    EXPECT_EQ(FormatPalette().Highlighted, 22);
    EXPECT_TRUE(Enabled(kCmdRestoreDefaultFormatPalette));

    // Rename: a name another item has is refused and the dialog stays; the next is taken.
    {
        // The driver must exist before the command runs, since the command returns only after the
        // dialog closes. Typing "bold" collides with the built-in "Bold", so the check ignores
        // case, and the message quotes the name as typed.
        D driver("Format Name", {D::TypeInto("StrEdt", "bold"), D::ClickOn("OK"), D::TypeInto("StrEdt", "Shiny"),
                                 D::ClickOn("OK")});
        CommandManager().ExecuteCommand(kCmdEditPaletteName);
        EXPECT_TRUE(driver.Finished());
    }
    // Exactly one box so far: neither adding the item nor the accepted rename asked anything.
    ASSERT_EQ(gBoxes.size(), 1u);
    EXPECT_EQ(gBoxes[0],
              "The Format Palette already includes a format with the \"bold\" name.\rPlease choose another name.");
    EXPECT_EQ(FormatPalette().Item(22)->Name, "Shiny");

    // Delete asks: No keeps the item, Yes removes it and highlights the new last one.
    gAnswer = mrNo;
    CommandManager().ExecuteCommand(kCmdDeleteFormatHighlightedAbove);
    EXPECT_EQ(FormatPalette().Count(), 23);
    gAnswer = mrYes;
    CommandManager().ExecuteCommand(kCmdDeleteFormatHighlightedAbove);
    EXPECT_EQ(FormatPalette().Count(), 22);
    // With 22 items left the last index is 21, so the highlight does not point past the end after
    // the deletion.
    EXPECT_EQ(FormatPalette().Highlighted, 21);
    EXPECT_EQ(gBoxes.back(), "Are you sure that you want to delete the highlighted format?");

    // gAnswer is still mrYes here, so the question is accepted.
    CommandManager().ExecuteCommand(kCmdRestoreDefaultFormatPalette);
    EXPECT_EQ(gBoxes.back(), "Are you sure that you want to restore the default Format Palette?");
    EXPECT_FALSE(FormatPalette().Modified);
    EXPECT_FALSE(Enabled(kCmdRestoreDefaultFormatPalette));
}

TEST_F(FormatPaletteWiring, ThePickingToolAddsTheClickedFormat) {
    TDoc* doc = OpenRtf("bold.rtf", "{\\rtf1\\ansi plain {\\b\\fs40 big}\\par}");
    ASSERT_NE(doc, nullptr);
    const auto add = Answers<TDocMouseServices>().addFormatToPalette;
    ASSERT_NE(add, nullptr) << "the start-up installs the picking tool's hand-over";
    TDocHitTestRec hit;
    // The text is "plain big": "plain " fills positions 0 to 5, so 7 is the "i" of the bold word.
    // Only Pos is filled in before the hand-over is called directly, with no mouse involved.
    hit.Pos = TDocPosRec{0, 7, 0, 0};
    add(*doc, hit);
    ASSERT_EQ(FormatPalette().Count(), 23);
    const TStyle& item = *FormatPalette().Item(22);
    EXPECT_EQ(item.Name, "Format 1");
    EXPECT_EQ(item.CharFormat[cpBold], 1);
    // RTF gives \fs in half-points and the item keeps that unit, so \fs40 reads back as 40, which
    // is 20 points.
    EXPECT_EQ(item.CharFormat[cpSize], 40);
}

TEST_F(FormatPaletteWiring, ThePaneShowsTheItemsAndADoubleClickAppliesTheHighlightedOne) {
    form_->SetBounds(0, 0, 1000, 700);
    form_->Show();
    Application()->ProcessMessages();
    TDoc* doc = OpenHello();
    ASSERT_NE(doc, nullptr);
    Refresh();  // the board is made with the interface
    ShowControlBoardTab(btPalette);
    Refresh();
    TFormatPalManager* pane = FormatPalManager();
    ASSERT_NE(BoardOfTabNow(btPalette), nullptr);
    EXPECT_EQ(BoardOfTabNow(btPalette)->ShownTab(), btPalette);
    EXPECT_TRUE(BoardPaneAvailable(btPalette));
    EXPECT_NE(ExistingBoardPane(btPalette), nullptr);
    ASSERT_NE(pane, nullptr) << "the start-up registers the pane for its tab";
    ASSERT_EQ(pane->FormatsLstBx->Items().GetCount(), 22);
    EXPECT_EQ(pane->FormatsLstBx->Items()[2], "Italic");
    const int italic = 2;
    pane->FormatsLstBx->SetItemIndex(italic);
    // The row is selected in code, so the click handler is called by hand to carry the choice over
    // to the palette's Highlighted.
    pane->ItemClicked(italic);
    EXPECT_EQ(FormatPalette().Highlighted, italic);
    doc->Selection->SetSingleRange(0, 6, 0, 11);
    doc->SelectionChanged();
    const int32_t undoBefore = doc->UndoHistory().Count();
    // Takes no row: it works on the highlighted item, here Italic. The selection 6 to 11 is
    // "world", and position 8 below is its "r".
    pane->ItemDoubleClicked();
    TCharFormatRec world;
    doc->GetCharFormatAtPos(TDocPosRec{0, 8, 0, 0}, world);
    EXPECT_EQ(world[cpItalic], 1);
    EXPECT_EQ(doc->UndoHistory().Count(), undoBefore + 1);

    // "Popup descriptions": the item describes itself, its hot key in parentheses.
    const int bold = IndexOf("Bold");
    const uint32_t key = FreeKey();
    SetPaletteHotKey(bold, static_cast<int32_t>(key));
    const std::string hint = pane->ItemHint(bold);
    ASSERT_FALSE(hint.empty());
    // The cast matters because isupper is undefined for negative char values.
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(hint[0]))) << hint;
    EXPECT_NE(hint.find("(" + HotKeyManager().HotKeyText(key) + ")"), std::string::npos) << hint;
    EXPECT_EQ(hint.find("Hot key:"), std::string::npos) << "the key is given once, in parentheses";
    // An index past the last item gives an empty hint.
    EXPECT_EQ(pane->ItemHint(99), "");

    // Moving the highlighted item down changes its place and the list follows.
    pane->MoveClick(1);
    EXPECT_EQ(pane->FormatsLstBx->Items()[3], "Italic");
    EXPECT_EQ(pane->FormatsLstBx->GetItemIndex(), 3);
}

namespace {

std::vector<std::wstring> gPainted;
// A call may carry its text as wide units or as bytes, with length counting either. Bytes are
// widened one by one, which is enough for the plain ASCII item names compared below.
void RecordPainted(const TLineTextOut& call) {
    std::wstring text;
    if (call.units) text.assign(call.units, static_cast<size_t>(call.length));
    if (call.bytes)
        for (int32_t i = 0; i < call.length; ++i) text += static_cast<wchar_t>(call.bytes[i]);
    gPainted.push_back(text);
}

}  // namespace

// The pane on the Control Board paints each row through the palette's document (the line painter draws the items'
// names), and a real click on a row highlights that row's item, which then shows the selection's blue frame.
TEST_F(FormatPaletteWiring, ThePanesRowsArePaintedSamplesAndAClickPicksTheRowsItem) {
    form_->SetBounds(0, 0, 1000, 700);
    form_->Show();
    Application()->ProcessMessages();
    ASSERT_NE(OpenHello(), nullptr);
    Refresh();
    ShowControlBoardTab(btPalette);
    Refresh();
    TFormatPalManager* pane = FormatPalManager();
    ASSERT_NE(pane, nullptr);
    HWND list = pane->FormatsLstBx->Handle();
    ASSERT_GT(SendMessageA(list, LB_GETCOUNT, 0, 0), 4);
    {
        // The hook lives only inside this block, so later painting is not recorded. UpdateWindow
        // paints before it returns, so the names are collected while the hook is still in place.
        TSeamScope<TLinePaintTestHooks> hooks({RecordPainted});
        gPainted.clear();
        InvalidateRect(list, nullptr, TRUE);
        UpdateWindow(list);
    }
    ASSERT_GE(gPainted.size(), 3u);
    EXPECT_EQ(gPainted[0], L"No formatting");
    EXPECT_EQ(gPainted[1], L"Bold");
    EXPECT_EQ(gPainted[2], L"Italic");

    const int row = 3;  // "Bold Italic"
    RECT item{};
    SendMessageA(list, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&item));
    // The middle of the row in the list's client coordinates, which is what the mouse messages
    // carry.
    const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(list, WM_LBUTTONUP, 0, at);
    Application()->ProcessMessages();
    EXPECT_EQ(FormatPalette().Highlighted, row);
    EXPECT_EQ(FormatPalette().Item(row)->Name, "Bold Italic");
    // Finishes any pending painting first, since the pixels are read from the window itself.
    UpdateWindow(list);
    HDC dc = GetDC(list);
    // One pixel in from the left edge at mid-height, where the frame's side runs.
    EXPECT_EQ(GetPixel(dc, item.left + 1, (item.top + item.bottom) / 2), RGB(0, 0, 255)) << "the clicked row";
    EXPECT_NE(GetPixel(dc, item.left + 1, item.top - 10), RGB(0, 0, 255)) << "the row above";
    ReleaseDC(list, dc);
}

TEST_F(FormatPaletteWiring, ThePaletteIsWrittenWithTheSettingsAndEmptyAfterRestoring) {
    const std::string ini = folder_ + "settings.ini";
    // Saves the current options and reads the entry back from the file. The "?" passed to the read
    // sets a missing entry apart from one written empty, which the last check depends on.
    auto stored = [&] {
        EXPECT_TRUE(OptionsHolder().SaveOptionsToIni(Options(), ini));
        TIniFile file(ini, false);
        file.SetRoot("\\Software\\Velmoran Word Processor\\");
        return file.ReadChunkedString("FormatPalette", "?");
    };
    AddPaletteFormat(nullptr);
    const std::string text = stored();
    // rfind with position 0 can match only at the start, so this checks that the stored text
    // begins as RTF.
    EXPECT_EQ(text.rfind("{\\rtf", 0), 0u);
    EXPECT_NE(text.find("Format 1"), std::string::npos);
    gAnswer = mrYes;
    CommandManager().ExecuteCommand(kCmdRestoreDefaultFormatPalette);
    EXPECT_EQ(stored(), "");
}

}  // namespace
