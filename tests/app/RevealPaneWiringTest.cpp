// The Reveal Formatting tab of the started program's Control Board: with a selection and direct formatting
// only, the icons after a group take its formatting off or into the paragraphs' style, each clicked for real
// and taken back by one undo; a style group's name runs the program's Style dialog on its paragraphs; the
// floating pictures' lines make the pictures the selected ones; the compare command's comparison shows in the tab
// until an edit outside the tab ends it.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <vector>

#include "StartedProgram.h"
#include "app/CommandWiring.h"
#include "app/DocDispatcher.h"
#include "app/MainForm.h"
#include "commands/CommandManager.h"
#include "dialogs/styles/EditStyleListForm.h"
#include "dialogs/format/ModalDriver.h"
#include "dialogs/panes/PaneMemory.h"
#include "dialogs/panes/PaneTextSupport.h"
#include "dialogs/panes/RevealPane.h"
#include "dialogs/panes/RevealReport.h"
#include "document/PictureTestSupport.h"
#include "document/paragraphs/Par.h"
#include "document/shapes/Shape.h"
#include "docwindow/panels/BoardPane.h"
#include "docwindow/panels/ControlBoard.h"
#include "docwindow/panels/ControlBoardTabs.h"
#include "document/Doc.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/CommandIds.h"
#include "foundation/FormatRec.h"
#include "foundation/Seam.h"
#include "foundation/settings/Options.h"
#include "framework/application/App.h"
#include "framework/base/WndProcObject.h"
#include "framework/panels/HyperBox.h"
#include "framework/panels/TreeViewEx.h"
#include "foundation/CommandIds.h"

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

// A floating picture anchored where it stands in the text.
std::string FloatingPicture() {
    std::string hex;
    char digits[3];
    for (uint8_t b : picturetest::PngBytesOf(*picturetest::MakeBitmap(20, 10, 0x00FF00))) {
        std::snprintf(digits, sizeof digits, "%02x", b);
        hex += digits;
    }
    return "{\\shp{\\*\\shpinst\\shpleft0\\shptop200\\shpright1440\\shpbottom920\\shpwr2\\shpwrk0"
           "{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn pib}{\\sv {\\pict\\pngblip\\picw20\\pich10 " +
           hex + "}}}}}";
}

class RevealPaneWiring : public apptest::TStartedProgram {
protected:
    // "One" in Normal and "Two" in Quote, the pane set to report the styles of the whole document.
    TDoc* OpenTwoStyles() {
        Options().internal.flags = (Options().internal.flags | 0x20u) & ~0x40u;  // the whole document, all formatting
        Options().internal.revealCategories = 1u << rvStyles;
        return OpenRtf("styles.rtf",
                       "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\stylesheet{\\s0\\f0\\fs24 Normal;}"
                       "{\\s1\\i\\f0\\fs24 Quote;}}\\f0\\fs24 \\pard\\s0 One\\par \\pard\\s1 Two\\par}");
    }
    THyperBox* ShownReport() {
        Refresh();
        TBoardPane* pane = ExistingBoardPane(btReveal);
        return pane ? FindReport(pane->Control().Handle()) : nullptr;
    }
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

// The Normal group's style name opens the program's Style dialog with that group's paragraphs as the selection;
// Esc there changes nothing, and the selection the user had comes back.
TEST_F(RevealPaneWiring, AStyleGroupNameRunsTheStyleDialogOnItsParagraphs) {
    form_->SetBounds(0, 0, 1000, 700);
    form_->Show();
    TDoc* doc = OpenTwoStyles();
    ASSERT_NE(doc, nullptr);
    doc->Select(1, 1, 1, 2);
    Refresh();
    ASSERT_NE(ControlBoard(), nullptr);
    ControlBoard()->ActivateTab(btReveal);
    THyperBox* report = ShownReport();
    ASSERT_NE(report, nullptr);
    const int32_t steps = doc->UndoHistory().Index();
    int32_t lentPar = -1, lentRanges = 0;
    {
        TModalDriver driver("Style", {[&](HWND d) {
                                          lentRanges = doc->Selection->GetCount();
                                          if (lentRanges > 0) lentPar = doc->Selection->GetRange(0)->StartPos.ParIndex;
                                          TModalDriver::PressEscape(d);
                                      }});
        ASSERT_TRUE(ClickLink(*report, rlStyleGroup)) << "Normal's group, the first";
        EXPECT_TRUE(driver.Finished()) << "the dialog came up";
    }
    EXPECT_EQ(1, lentRanges);
    EXPECT_EQ(0, lentPar) << "Normal's paragraph was the selection while the dialog showed";
    EXPECT_EQ(steps, doc->UndoHistory().Index()) << "Esc changes nothing";
    ASSERT_EQ(1, doc->Selection->GetCount());
    const TDocRangeRec& kept = *doc->Selection->GetRange(0);
    EXPECT_EQ(1, kept.StartPos.ParIndex);
    EXPECT_EQ(1, kept.StartPos.CharIndex);
    EXPECT_EQ(2, kept.EndPos.CharIndex) << "the user's selection is back";
}

// The Style dialog gives its style tree the keyboard whether it comes from the menu's command or from a style
// group's name in the report: the user goes on with the arrow keys at once.
TEST_F(RevealPaneWiring, TheStyleDialogFromTheReportGivesItsTreeTheKeyboard) {
    form_->SetBounds(0, 0, 1000, 700);
    form_->Show();
    SetForegroundWindow(form_->Handle());
    TDoc* doc = OpenTwoStyles();
    ASSERT_NE(doc, nullptr);
    Refresh();
    ASSERT_NE(ControlBoard(), nullptr);
    ControlBoard()->ActivateTab(btReveal);
    const auto open = [&](bool fromReport) {
        if (!fromReport) {
            CommandManager().ExecuteCommand(kCmdStyle9300);
            return true;
        }
        THyperBox* report = ShownReport();
        return report && ClickLink(*report, rlStyleGroup);
    };
    for (const bool fromReport : {false, true}) {
        SCOPED_TRACE(fromReport ? "from the report" : "from the menu");
        HWND tree = nullptr, focus = nullptr;
        {
            // A tick for the dialog to settle, one to look, one to close it.
            TModalDriver driver("Style", {[](HWND) {},
                                          [&](HWND d) {
                                              auto* form = dynamic_cast<TEditStyleListForm*>(FindControl(d));
                                              if (form && form->Tree()) tree = form->Tree()->Handle();
                                              focus = GetFocus();
                                          },
                                          [](HWND d) { TModalDriver::PressEscape(d); }});
            ASSERT_TRUE(open(fromReport));
            EXPECT_TRUE(driver.Finished()) << "the dialog came up";
        }
        ASSERT_NE(nullptr, tree);
        EXPECT_TRUE(focus == tree || IsChild(tree, focus)) << "the focus is on window " << focus;
    }
}

// "floating pictures: 2" selects both pictures, "#1" of the open group the first alone.
TEST_F(RevealPaneWiring, FloatingPictureLinksSelectThePictures) {
    form_->SetBounds(0, 0, 1000, 700);
    form_->Show();
    TDoc* doc = OpenRtf("floating.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 One " + FloatingPicture() +
                                            " two " + FloatingPicture() + " three\\par}");
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(2, doc->Shapes.Count());
    Options().internal.flags = (Options().internal.flags | 0x20u) & ~0x40u;  // the whole document, all formatting
    Options().internal.revealCategories = 1u << rvObjects;
    Refresh();
    ASSERT_NE(ControlBoard(), nullptr);
    ControlBoard()->ActivateTab(btReveal);
    THyperBox* report = ShownReport();
    ASSERT_NE(report, nullptr);
    ASSERT_TRUE(ClickLink(*report, rlFloatingPictures));
    EXPECT_EQ(2, doc->SelectedShapes.Count());
    EXPECT_FALSE(doc->HasSelection());

    PaneMemoryOf(*doc).expandedGroups = {L"shapes"};
    doc->SelectedShapes.Clear();
    report = ShownReport();
    ASSERT_NE(report, nullptr);
    ASSERT_TRUE(ClickLink(*report, rlFloatingPicture)) << "#1";
    ASSERT_EQ(1, doc->SelectedShapes.Count());
    const auto* chosen = static_cast<TShape*>(doc->SelectedShapes[0]);
    for (int i = 0; i < doc->Shapes.Count(); ++i) {
        const auto* other = static_cast<TShape*>(doc->Shapes[i]);
        if (other != chosen) EXPECT_LT(chosen->AnchorChar, other->AnchorChar) << "the picture met first in the text";
    }
}

// The Compare formatting command starts the comparison the Reveal Formatting tab shows; copying formatting through
// the tab's link keeps the comparison on, while any other edit ends it.
TEST_F(RevealPaneWiring, TheCompareCommandsComparisonShowsUntilAnEditOutsideThePaneEndsIt) {
    form_->SetBounds(0, 0, 1000, 700);
    form_->Show();
    TDoc* doc = OpenRtf("bold.rtf", kBoldWords);
    ASSERT_NE(doc, nullptr);
    Refresh();
    TControlBoard* board = ControlBoard();
    ASSERT_NE(board, nullptr);
    board->ActivateTab(btReveal);
    // "Plain" and "bold" as two ranges: both fragments are recorded at once.
    doc->Select(0, 0, 0, 5);
    TDocRangeRec second;
    SetDocRange(0, 6, 0, 10, second);
    doc->Selection->Add(second);
    doc->SelectionChanged();
    ASSERT_TRUE(RunShellCommand(kCmdCompareFormatting));
    THyperBox* report = ShownReport();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(cmpShowing, PaneMemoryOf(*doc).compareState);
    EXPECT_NE(std::string::npos, panetest::Plain(report->Text).find("Formatting differences:"))
        << panetest::Plain(report->Text);

    // The first fragment's formatting goes to the second: "bold" loses its bold, the comparison stays.
    ASSERT_TRUE(ClickLink(*report, rlCompareApply));
    EXPECT_EQ(0, BoldAt(*doc, 7));
    EXPECT_EQ(cmpShowing, PaneMemoryOf(*doc).compareState);
    report = ShownReport();
    ASSERT_NE(report, nullptr);
    EXPECT_NE(std::string::npos, panetest::Plain(report->Text).find("are identically formatted"))
        << panetest::Plain(report->Text);

    // Bold from the keyboard's command is an edit of the user's own: the comparison ends.
    doc->Select(0, 11, 0, 16);
    ASSERT_TRUE(RunShellCommand(kCmdBold));
    EXPECT_EQ(1, BoldAt(*doc, 12));
    EXPECT_EQ(cmpNone, PaneMemoryOf(*doc).compareState);
    report = ShownReport();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(std::string::npos, panetest::Plain(report->Text).find("identically formatted"))
        << panetest::Plain(report->Text);
}

// The pane reaches every open document through the program's document list.
TEST_F(RevealPaneWiring, ThePaneVisitsEveryOpenDocument) {
    ASSERT_NE(OpenRtf("bold.rtf", kBoldWords), nullptr);
    ASSERT_NE(OpenRtf("more.rtf", kBoldWords), nullptr);
    const auto each = Answers<TRevealPaneServices>().forEachOpenDoc;
    ASSERT_NE(each, nullptr);
    static std::vector<const TDoc*> visited;
    visited.clear();
    each([](TDoc& doc) { visited.push_back(&doc); });
    ASSERT_EQ(static_cast<size_t>(DocDispatcher()->DocCount()), visited.size());
    for (int32_t i = 0; i < DocDispatcher()->DocCount(); ++i) EXPECT_EQ(DocDispatcher()->Doc(i), visited[static_cast<size_t>(i)]);
}
