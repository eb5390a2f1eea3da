// Insert > Table Of Contents through the program's own start-up wiring: OK builds the table on the document's
// headings in one undo step and remembers the options; Esc builds nothing.
#include <gtest/gtest.h>

#include <windows.h>

#include "app/DocDispatcher.h"
#include "app/Seams.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/format/ModalDriver.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "editing/undo/UndoHistory.h"
#include "formats/DocOpen.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/settings/Options.h"
#include "layout/pagination/Pagination.h"

namespace {

using D = TModalDriver;

// Counts the fields whose instruction begins with TOC.
int32_t TocFields(TDoc& doc) {
    int32_t count = 0;
    for (int i = 0; i < doc.Fields.Count(); ++i) {
        const auto* field = static_cast<const TField*>(doc.Fields[i]);
        // Searching backwards from position 0 can match only at the very start, so the letters
        // further along in an instruction do not count.
        if (field->Kind == fkField && field->Instruction.rfind(L"TOC", 0) == 0) ++count;
    }
    return count;
}

// Opens a small document from memory, without a file: an introduction, then headings of level 1, 2
// and 1.
void OpenHeadings(TDoc& doc) {
    const std::string rtf =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\stylesheet{\\s0 Normal;}{\\s1 heading 1;}{\\s2 heading 2;}}"
        "\\pard Intro\\par\\pard\\s1 First\\par\\pard\\s2 Second\\par\\pard\\s1 Third\\par}";
    TDocOpeningOptions open;
    open.Source = 1;
    open.FormatId = ffRtf;
    // Points into the local string without copying it, so the string has to live until Open
    // returns.
    open.Memory = reinterpret_cast<const uint8_t*>(rtf.data());
    open.MemoryLength = static_cast<int32_t>(rtf.size());
    ASSERT_TRUE(doc.Open(open));
    doc.SetStateFlag(sfHeadless, false);
    doc.MoveCaretTo(0, 0, 0, cpfClearSelection);
}

}  // namespace

TEST(TocDialogWiring, InsertTableOfContentsBuildsTheTableAndRemembersTheOptions) {
    TOptionsScope options;
    // Starts at 3, unlike the 1 typed below, so a remembered option can be told from an untouched
    // one.
    Options().internal.toc.levels = 3;
    InstallSeams();
    const TCommandHook hook = CommandHook(kCmdTableOfContents);
    ASSERT_NE(hook, nullptr);
    {
        TDoc doc(true);
        OpenHeadings(doc);
        SetActiveDoc(&doc);
        const int32_t pars = doc.GetParCount();
        {
            // A level is typed before Esc, so cancelling has to drop the new option as well as the
            // table.
            D driver("Table Of Contents", {D::TypeInto("LevelUpDnEdt", "1"), [](HWND d) { D::PressEscape(d); }});
            hook(kCmdTableOfContents);
            EXPECT_TRUE(driver.Finished());
        }
        EXPECT_EQ(TocFields(doc), 0);
        EXPECT_EQ(doc.GetParCount(), pars);
        EXPECT_EQ(Options().internal.toc.levels, 3);
        {
            D driver("Table Of Contents", {D::TypeInto("LevelUpDnEdt", "1"), D::ClickOn("OK")});
            hook(kCmdTableOfContents);
            EXPECT_TRUE(driver.Finished());
        }
        EXPECT_EQ(TocFields(doc), 1);
        EXPECT_EQ(Options().internal.toc.levels, 1);
        EXPECT_EQ(doc.UndoHistory().Count(), 1);
        // One undo must take the whole table away, which confirms the single step counted above.
        doc.Undo(true);
        EXPECT_EQ(TocFields(doc), 0);
        // The document is a local of this block, so the active pointer is cleared before it is
        // destroyed.
        SetActiveDoc(nullptr);
    }
    RemoveSeams();
    EXPECT_EQ(CommandHook(kCmdTableOfContents), nullptr);
}
