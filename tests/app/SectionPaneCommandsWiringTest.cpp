// The Format dialogs', the style panes' and the Sections pane's commands through the program's own start-up:
// none is held back as not available yet, and the section commands act on the section the Sections pane
// highlights in the active document.
#include <gtest/gtest.h>

#include "StartedProgram.h"
#include "app/DocDispatcher.h"
#include "commands/CommandManager.h"
#include "commands/state/CommandContext.h"
#include "dialogs/panes/PaneMemory.h"
#include "docwindow/panels/ControlBoard.h"
#include "docwindow/panels/ControlBoardTabs.h"
#include "document/Doc.h"
#include "document/sections/Section.h"
#include "editing/undo/UndoHistory.h"
#include "formats/DocFormat.h"
#include "formats/DocSave.h"
#include "foundation/runtime/Memory.h"
#include "foundation/CommandIds.h"
#include "layout/pagination/Pagination.h"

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
    kCmdMergeHighlightedAndNextSection, kCmdGoToStartOfHighlightedSection};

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
