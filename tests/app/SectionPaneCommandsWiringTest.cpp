// The Format dialogs', the style panes' and the Sections pane's commands through the program's own start-up:
// none is held back as not available yet, and the section commands act on the section the Sections pane
// highlights in the active document.
#include <gtest/gtest.h>

#include <windows.h>

#include "StartedProgram.h"
#include "app/DocDispatcher.h"
#include "app/DocPreviewForm.h"
#include "app/MainForm.h"
#include "commands/CommandManager.h"
#include "commands/state/CommandContext.h"
#include "dialogs/format/ModalDriver.h"
#include "dialogs/panes/PaneMemory.h"
#include "dialogs/panes/SectionsPaneServices.h"
#include "dialogs/panes/SectionListBox.h"
#include "dialogs/panes/SectionsReport.h"
#include "docwindow/panels/BoardPane.h"
#include "docwindow/panels/ControlBoard.h"
#include "docwindow/panels/ControlBoardTabs.h"
#include "document/Doc.h"
#include "document/sections/Section.h"
#include "editing/undo/UndoHistory.h"
#include "formats/DocFormat.h"
#include "formats/DocSave.h"
#include "foundation/runtime/Memory.h"
#include "foundation/CommandIds.h"
#include "foundation/settings/Options.h"
#include "framework/FrameworkMessages.h"
#include "framework/application/App.h"
#include "framework/application/Hints.h"
#include "framework/base/WndProcObject.h"
#include "framework/panels/HyperBox.h"
#include "framework/themes/ToolbarLook.h"
#include "foundation/numbers/Units.h"
#include "layout/pagination/Pagination.h"
#include "layout/view/DocView.h"
#include "print/DocPreviewer.h"
#include "foundation/interaction/AskUser.h"
#include "document/paragraphs/Par.h"
#include "document/fields/Field.h"

namespace {

constexpr const char* kThreeSections =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard One\\sect\\pard Two\\sect\\pard Three\\par}";

constexpr int32_t kDialogAndPaneCommands[] = {
    kCmdFontFormat, kCmdFindFontFormat, kCmdReplaceFontFormat, kCmdProportionalFontScaling,
    kCmdParagraphFormat, kCmdFindParagraphFormat, kCmdReplaceParagraphFormat, kCmdTabs,
    kCmdParagraphBordersAndShading, kCmdPageSettings, kCmdColumns, kCmdPageNumberingFormat,
    kCmdInsertPageNumbers, kCmdHorizontalLineFormat, kCmdDropCapFormat, kCmdInsertHorizontalLine,
    kCmdInsertDropCap, kCmdShowZoomDialog, kCmdAddNewFormat, kCmdApplyHighlightedFormatToDocumentSelection,
    kCmdInsertSymbol, kCmdStyle9300, kCmdFindStyle, kCmdReplaceStyle, kCmdNewStyle, kCmdModifyStyle,
    kCmdUpdateHighlightedStyleToMatchDocumentSelection, kCmdDeleteStyle, kCmdApplyStyleToDocumentSelection,
    kCmdSelectParagraphsAssociatedWithHighlightedStyle, kCmdImportStyles, kCmdSectionProperties,
    kCmdGoToHighlightedSection, kCmdSelectSectionInTheDocumentWindow, kCmdMergeHighlightedAndPreviousSection,
    kCmdMergeHighlightedAndNextSection, kCmdGoToStartOfHighlightedSection, kCmdDeleteSection};

// The first control of the class among the window's descendants.
template <class T>
T* FindChildControl(HWND parent) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (auto* found = dynamic_cast<T*>(FindControl(child))) return found;
        if (T* inner = FindChildControl<T>(child)) return inner;
    }
    return nullptr;
}

class SectionPaneCommandsWiring : public apptest::TStartedProgram {
protected:
    TSection* Section(int i) const { return static_cast<TSection*>(doc_->Sections[i]); }
    bool Run(int32_t id) {
        InvalidateCommandContext();
        if (!CommandManager().IsCommandEnabled(id)) return false;
        CommandManager().ExecuteCommand(id);
        return true;
    }
    void Highlight(int section) { PaneMemoryOf(*doc_).highlightedSection = section; }
    // The board's Sections tab shown beside the document, the caret where the test put it; nil without a board.
    TBoardPane* ShowSectionsTab() {
        Application()->ProcessMessages();
        form_->UpdateUI();
        TControlBoard* board = ControlBoard();
        if (!board) return nullptr;
        board->ActivateTab(btSections);
        form_->UpdateUI();
        Application()->ProcessMessages();
        return ExistingBoardPane(btSections);
    }

    TDoc* doc_ = nullptr;
};

}  // namespace

TEST_F(SectionPaneCommandsWiring, NoDialogOrPaneCommandIsHeldBackAsNotAvailable) {
    doc_ = OpenRtf("three.rtf", kThreeSections);
    ASSERT_NE(doc_, nullptr);
    doc_->MoveCaretTo(0, 1, 0, cpfClearSelection);
    for (int32_t id : kDialogAndPaneCommands) {
        InvalidateCommandContext();
        if (!CommandManager().IsCommandEnabled(id))
            EXPECT_NE(kReasonNotAvailableYet, CommandManager().DisabledReason[0]) << id;
    }
}

TEST_F(SectionPaneCommandsWiring, SectionCommandsActOnTheHighlightedSection) {
    form_->Show();  // the document window has a size: the view can show where the caret goes
    doc_ = OpenRtf("three.rtf", kThreeSections);
    ASSERT_NE(doc_, nullptr);
    ASSERT_EQ(3, doc_->Sections.Count());
    const int32_t third = Section(2)->FirstPar;
    ASSERT_GT(third, 0);

    // Going to the start of the highlighted section; going into it keeps a caret already there.
    doc_->MoveCaretTo(0, 1, 0, cpfClearSelection);
    Highlight(2);
    ASSERT_TRUE(Run(kCmdGoToStartOfHighlightedSection));
    EXPECT_EQ(third, doc_->CaretPos.ParIndex);
    EXPECT_EQ(0, doc_->CaretPos.CharIndex);
    ASSERT_NE(nullptr, doc_->Form);
    EXPECT_TRUE(doc_->IsCaretInWindow()) << "the view shows where the caret went";
    doc_->MoveCaretTo(third, 3, 0, cpfClearSelection);
    ASSERT_TRUE(Run(kCmdGoToHighlightedSection));
    EXPECT_EQ(third, doc_->CaretPos.ParIndex);
    EXPECT_EQ(3, doc_->CaretPos.CharIndex) << "already inside: the caret stays";
    ASSERT_TRUE(Run(kCmdGoToStartOfHighlightedSection));
    EXPECT_EQ(0, doc_->CaretPos.CharIndex) << "the start, always";

    // Selecting the whole highlighted section.
    Highlight(1);
    ASSERT_TRUE(Run(kCmdSelectSectionInTheDocumentWindow));
    ASSERT_TRUE(doc_->HasSelection());
    const TDocRangeRec selected = *doc_->Selection->GetRange(0);
    EXPECT_EQ(Section(1)->FirstPar, selected.StartPos.ParIndex);
    EXPECT_EQ(0, selected.StartPos.CharIndex);
    EXPECT_EQ(Section(1)->LastPar, selected.EndPos.ParIndex);

    // The last section has no next one to merge with; merging it with the previous one is one undo step, and
    // the merged section stays highlighted.
    Highlight(2);
    EXPECT_FALSE(Run(kCmdMergeHighlightedAndNextSection));
    EXPECT_EQ(kReasonLastBoardSection, CommandManager().DisabledReason[0]);
    const int32_t steps = doc_->UndoHistory().Index();
    ASSERT_TRUE(Run(kCmdMergeHighlightedAndPreviousSection));
    EXPECT_EQ(2, doc_->Sections.Count());
    EXPECT_EQ(steps + 1, doc_->UndoHistory().Index());
    EXPECT_EQ(1, PaneMemoryOf(*doc_).highlightedSection);
    doc_->Undo(true);
    EXPECT_EQ(3, doc_->Sections.Count());

    // At a paragraph that ends a section the break's kind can be changed, and Section Properties highlights the
    // caret's section and shows the Sections tab.
    doc_->MoveCaretTo(0, 1, 0, cpfClearSelection);
    doc_->SetModified(false);
    ASSERT_TRUE(Run(kCmdFirstSectionBreakKind)) << static_cast<int>(CommandManager().DisabledReason[0]);
    EXPECT_EQ(0, Section(0)->Format.BreakKind) << "continuous";
    EXPECT_NE(0, doc_->Modified) << "a change to save";
    {
        TMemory rtf;
        TDocRangeRec range;
        doc_->GetMainTextRange(range);
        ASSERT_TRUE(SaveRangeToMemory(*doc_, range, ffRtf, rtf));
        const std::string text(reinterpret_cast<const char*>(rtf.Data()), static_cast<size_t>(rtf.Length()));
        EXPECT_NE(std::string::npos, text.find("\\sbknone")) << "saved as continuous";
    }
    Highlight(2);
    ASSERT_TRUE(Run(kCmdSectionProperties)) << static_cast<int>(CommandManager().DisabledReason[0]);
    EXPECT_EQ(0, PaneMemoryOf(*doc_).highlightedSection);
    if (ControlBoard()) EXPECT_EQ(btSections, ControlBoard()->ShownTab());
}

// Delete section takes the highlighted section, its text and its break, as one undo step: the sections around it
// keep their own settings; the last one takes the break before it with it and what stays keeps the settings of
// the section before; a document of one section has nothing to delete.
TEST_F(SectionPaneCommandsWiring, DeleteSectionTakesTheHighlightedSectionAsOneUndoStep) {
    constexpr const char* kMargins =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\sectd\\margtsxn1000 \\pard One\\sect\\sectd\\margtsxn2000 "
        "\\pard Two\\sect\\sectd\\margtsxn3000 \\pard Three\\par}";
    auto mainText = [this] {
        std::wstring all;
        for (int32_t p = 0; p <= doc_->GetStoryLastPar(stMain); ++p) {
            std::wstring text;
            doc_->GetParTextW(p, text);
            std::erase_if(text, [](wchar_t c) { return c < L' '; });
            all += (p > 0 ? L"|" : L"") + text;
        }
        return all;
    };
    auto margins = [this] {
        std::vector<int32_t> tops;
        for (int i = 0; i < doc_->Sections.Count(); ++i) tops.push_back(Section(i)->PageParams.TopMargin);
        return tops;
    };
    struct Case {
        int highlighted;
        const wchar_t* text;
        std::vector<int32_t> margins;
    };
    const Case cases[] = {
        {0, L"Two|Three", {2000, 3000}},
        {1, L"One|Three", {1000, 3000}},
        {2, L"One|Two", {1000, 2000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.highlighted);
        doc_ = OpenRtf("margins" + std::to_string(c.highlighted) + ".rtf", kMargins);
        ASSERT_NE(doc_, nullptr);
        ASSERT_EQ((std::vector<int32_t>{1000, 2000, 3000}), margins());
        const std::wstring before = mainText();
        Highlight(c.highlighted);
        const int32_t steps = doc_->UndoHistory().Index();
        ASSERT_TRUE(Run(kCmdDeleteSection)) << static_cast<int>(CommandManager().DisabledReason[0]);
        EXPECT_EQ(c.text, mainText());
        EXPECT_EQ(c.margins, margins());
        EXPECT_EQ(steps + 1, doc_->UndoHistory().Index()) << "one undo step";
        EXPECT_EQ(std::min(c.highlighted, 1), PaneMemoryOf(*doc_).highlightedSection);
        doc_->Undo(true);
        EXPECT_EQ(before, mainText());
        EXPECT_EQ((std::vector<int32_t>{1000, 2000, 3000}), margins());
    }
    // Two deletions leave one section, which cannot go.
    Highlight(0);
    ASSERT_TRUE(Run(kCmdDeleteSection));
    ASSERT_TRUE(Run(kCmdDeleteSection));
    EXPECT_EQ(1, doc_->Sections.Count());
    EXPECT_EQ(L"Three", mainText());
    EXPECT_FALSE(Run(kCmdDeleteSection));
    EXPECT_EQ(kReasonOneSection, CommandManager().DisabledReason[0]);
}

// The Sections tab of the started program's Control Board: the pointer resting on a section's row highlights
// that section's paragraphs in the document until it leaves the list, and a report link's hint says what it does.
TEST_F(SectionPaneCommandsWiring, HoveringARowHighlightsItsSectionAndLinksExplainThemselves) {
    form_->SetBounds(0, 0, 1000, 700);
    form_->Show();
    doc_ = OpenRtf("three.rtf", kThreeSections);
    ASSERT_NE(doc_, nullptr);
    doc_->MoveCaretTo(0, 1, 0, cpfClearSelection);
    Options().viewFlags |= 0x200;
    TBoardPane* pane = ShowSectionsTab();
    ASSERT_NE(pane, nullptr);
    TSectionListBox* list = FindChildControl<TSectionListBox>(pane->Control().Handle());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(3, list->Items().Count());
    SetForegroundWindow(form_->Handle());
    SetActiveWindow(form_->Handle());

    RECT item{};
    SendMessageA(list->Handle(), LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
    SendMessageA(list->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(10, (item.top + item.bottom) / 2));
    const TDocView& view = doc_->View();
    ASSERT_NE(0, view.HighlightStep);
    ASSERT_NE(nullptr, view.HighlightRanges);
    const TDocRangeRec shown = *view.HighlightRanges->GetRange(0);
    EXPECT_EQ(Section(2)->FirstPar, shown.StartPos.ParIndex);
    EXPECT_EQ(0, shown.StartPos.CharIndex);
    EXPECT_EQ(Section(2)->LastPar, shown.EndPos.ParIndex);
    SendMessageA(list->Handle(), WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(0, doc_->View().HighlightStep);
    EXPECT_EQ(0, doc_->CaretPos.ParIndex) << "the caret is given back";

    THyperBox* report = FindChildControl<THyperBox>(pane->Control().Handle());
    ASSERT_NE(report, nullptr);
    const LRESULT centre = SendMessageA(report->Handle(), RegisterWindowMessageA(kHyperBoxLinkCentreMessage),
                                        static_cast<WPARAM>(slPaper), 0);
    ASSERT_NE(-1, centre);
    THintInfo info;
    info.CursorPos = TPoint32{static_cast<short>(LOWORD(centre)), static_cast<short>(HIWORD(centre))};
    report->Perform(FM_HINTSHOW, 0, reinterpret_cast<intptr_t>(&info));
    EXPECT_EQ(L"Click to change paper format of highlighted section", info.HintStr);
}

// The board's Sections tab shows every row of a short list above the report, each row on the colours of the
// program's look: the caret's section on the selection colour, the others on the board's own.
TEST_F(SectionPaneCommandsWiring, TheBoardShowsTheSectionRowsAboveTheReportInItsColours) {
    form_->SetBounds(0, 0, 1000, 700);
    form_->Show();
    doc_ = OpenRtf("three.rtf", kThreeSections);
    ASSERT_NE(doc_, nullptr);
    doc_->MoveCaretTo(Section(1)->FirstPar, 0, 0, cpfClearSelection);
    TBoardPane* pane = ShowSectionsTab();
    ASSERT_NE(pane, nullptr);
    TSectionListBox* list = FindChildControl<TSectionListBox>(pane->Control().Handle());
    THyperBox* report = FindChildControl<THyperBox>(pane->Control().Handle());
    ASSERT_NE(list, nullptr);
    ASSERT_NE(report, nullptr);
    ASSERT_TRUE(IsWindowVisible(list->Handle()));
    RECT listRect{}, reportRect{}, client{};
    GetWindowRect(list->Handle(), &listRect);
    GetWindowRect(report->Handle(), &reportRect);
    GetClientRect(list->Handle(), &client);
    const int32_t rowHeight = ScaleForLargeFont(kSectionRowHeight);
    EXPECT_GE(client.bottom, 3 * rowHeight) << "the three rows show";
    EXPECT_EQ(0, client.bottom % rowHeight);
    EXPECT_LT(listRect.bottom, reportRect.top) << "the report leaves the list alone";

    list->Invalidate();
    UpdateWindow(list->Handle());
    const TToolbarLook look = CurrentToolbarLook();
    HDC dc = GetDC(list->Handle());
    const auto background = [&](int32_t row) {
        RECT item{};
        SendMessageA(list->Handle(), LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        return GetPixel(dc, item.right - 6, (item.top + item.bottom) / 2);
    };
    EXPECT_EQ(static_cast<COLORREF>(look.selectionBackground), background(1));
    EXPECT_EQ(static_cast<COLORREF>(look.barColor), background(0));
    EXPECT_EQ(static_cast<COLORREF>(look.barColor), background(2));
    ReleaseDC(list->Handle(), dc);
}

// The second section's first-page header holds text and a page number, but the section has no first page of its
// own: the Sections pane's view link offers a preview, and Yes shows the header's text in the document viewer,
// laid out with the section's margins and its page number worked out there.
TEST_F(SectionPaneCommandsWiring, ViewingAHeaderNoPageShowsPreviewsItsText) {
    form_->SetBounds(0, 0, 1000, 700);
    form_->Show();
    doc_ = OpenRtf("unused-header.rtf",
                   "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard One\\sect\\sectd\\marglsxn2880"
                   "{\\headerf\\pard Sign {\\field{\\*\\fldinst PAGE}{\\fldrslt ?}}\\par}\\pard Two\\par}");
    ASSERT_NE(doc_, nullptr);
    ASSERT_EQ(2, doc_->Sections.Count());
    ASSERT_NE(nullptr, Section(1)->HeadersFooters[hfFirstHeader]);
    ASSERT_EQ(0, Section(1)->PageParams.DifferentFirstPage);
    ASSERT_NE(nullptr, Answers<TSectionsPaneServices>().previewHeaderFooter) << "the program answers the preview";
    doc_->MoveCaretTo(Section(1)->FirstPar, 0, 0, cpfClearSelection);
    TBoardPane* pane = ShowSectionsTab();
    ASSERT_NE(pane, nullptr);
    THyperBox* report = FindChildControl<THyperBox>(pane->Control().Handle());
    ASSERT_NE(report, nullptr);
    THyperBoxHLink* view = nullptr;
    for (const auto& link : report->Links())
        if (link->LinkId == slViewHeaderFooter + 4 * hfFirstHeader) view = link.get();
    ASSERT_NE(nullptr, view) << "the report offers to view the header";
    ASSERT_TRUE(report->OnLinkClick);

    static std::vector<std::string> asked;
    asked.clear();
    TSeamScope<TAskUserServices> yes({[](const std::string& text, TMsgKind, uint16_t) {
        asked.push_back(text);
        return static_cast<int>(mrYes);
    }});
    std::string text;
    int32_t leftMargin = -1;
    TModalDriver driver("Preview", {[&](HWND d) {
                                        auto* form = dynamic_cast<TDocPreviewForm*>(FindControl(d));
                                        if (!form || !form->Document() || !form->Document()->Doc) return;
                                        TDoc& shown = *form->Document()->Doc;
                                        for (int32_t p = 0; p <= shown.GetStoryLastPar(stMain); ++p) {
                                            shown.GetPar(p)->UpdateWideText();
                                            for (wchar_t c : shown.GetPar(p)->GetWideText())
                                                if (c >= L' ') text += static_cast<char>(c);
                                        }
                                        leftMargin = static_cast<TSection*>(shown.Sections[0])->PageParams.LeftMargin;
                                    },
                                    [](HWND d) { PostMessageW(d, WM_KEYDOWN, VK_ESCAPE, 0); }});
    report->OnLinkClick(view, TPoint32{0, 0}, false);
    EXPECT_TRUE(driver.Finished()) << "the viewer showed and closed";
    ASSERT_EQ(1u, asked.size());
    EXPECT_NE(std::string::npos, asked[0].find("Would you like to preview the contents of this header")) << asked[0];
    EXPECT_EQ("Sign 1", text) << "the header's text, its page number worked out";
    EXPECT_EQ(2880, leftMargin) << "the section's settings";
    EXPECT_EQ(nullptr, doc_->EditedHeaderFooter);
}
