// File > Page Settings through the program's own start-up wiring: the hook the seams install opens the
// dialog on the active document, and its OK changes the pages in one undo step.
#include <gtest/gtest.h>

#include <windows.h>

#include "app/DocDispatcher.h"
#include "app/Seams.h"
#include "CommandWiringStartup.h"
#include "commands/CommandManager.h"
#include "commands/procedures/ProceduresHooks.h"
#include "commands/state/CommandContext.h"
#include "dialogs/format/HorizontalLineForm.h"
#include "dialogs/format/ModalDriver.h"
#include "document/Doc.h"
#include "document/DocTestSupport.h"
#include "document/formatting/FormatOps.h"
#include "document/sections/Section.h"
#include "document/shapes/Shape.h"
#include "editing/headers/HeaderFooterEditing.h"
#include "editing/OperationNames.h"
#include "editing/undo/Operation.h"
#include "editing/undo/UndoHistory.h"
#include "formats/DocFormat.h"
#include "formats/DocOpen.h"
#include "formats/DocSave.h"
#include "foundation/files/TempFiles.h"
#include "foundation/runtime/Memory.h"
#include "foundation/Seam.h"
#include "layout/pagination/Pagination.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"

// Runs the same dialog twice on one document, first with Cancel and then with OK, typing the same
// margin both times, so the change and the undo step can be put down to OK alone.
TEST(FormatDialogWiring, PageSettingsCommandAppliesTheDialogsMarginsInOneStep) {
    TOptionsScope options;
    // The unit decides how a typed number is read: with inches, "2" becomes 2 * 1440 = 2880 twips,
    // the value expected after OK.
    Options().measurementUnit = muInches;
    InstallSeams();
    const TCommandHook hook = CommandHook(kCmdPageSettings);
    // A fatal check, because the hook is called through this pointer further down.
    ASSERT_NE(hook, nullptr);
    {
        TDoc doc(true);
        doc.SetStateFlag(sfHeadless, false);  // headless documents keep no undo list
        bool firstUsed = false;
        doctest::AddParagraph(doc, firstUsed, "One{0}", stMain, DefaultParFormat);
        // The hook receives nothing but the command id, so the document has to reach it as the
        // active one.
        SetActiveDoc(&doc);
        {
            // The dialog opens on the sheet last left with OK.
            TModalDriver driver("Page Settings",
                                {TModalDriver::OnSheet("Pages", 0), TModalDriver::TypeInto("TMEdt", "2"),
                                 TModalDriver::ClickOn("Cancel")});
            // The call does not come back until the dialog is closed, so the driver with its steps
            // has to exist before it.
            hook(kCmdPageSettings);
            // Without this check the expectations after Cancel would also hold if no dialog had
            // opened at all.
            EXPECT_TRUE(driver.Finished());
        }
        // Still the one inch (1440 twips) of a new document: the typed 2 was dropped.
        EXPECT_EQ(1440, static_cast<const TSection*>(doc.Sections[0])->PageParams.TopMargin);
        EXPECT_EQ(0, doc.UndoHistory().Count());
        {
            TModalDriver driver("Page Settings", {TModalDriver::OnSheet("Pages", 0),
                                                  TModalDriver::TypeInto("TMEdt", "2"), TModalDriver::ClickOn("OK")});
            hook(kCmdPageSettings);
            EXPECT_TRUE(driver.Finished());
        }
        EXPECT_EQ(2880, static_cast<const TSection*>(doc.Sections[0])->PageParams.TopMargin);
        EXPECT_EQ(1, doc.UndoHistory().Count());
        // The document is a local of this block, so the active pointer is cleared while it still
        // exists; otherwise it would be left pointing at a destroyed object.
        SetActiveDoc(nullptr);
    }
    RemoveSeams();
    EXPECT_EQ(CommandHook(kCmdPageSettings), nullptr);
}

// Insert > Page Numbers and the header/footer code ask the same dialog through the seam the start-up wiring
// installs: it opens on the stored placement, and OK stores the choice and hands it on; Esc hands nothing on.
TEST(FormatDialogWiring, PageNumbersDialogOpensOnTheStoredPlacementAndStoresTheChoice) {
    TOptionsScope options;
    // The stored pair is 0 and 1 while the settings passed in below start from 1 and 2, so the
    // test can tell which of the two the dialog opens on.
    Options().print.pageNumPos = 0;
    Options().print.pageNumAlign = 1;
    InstallSeams();
    // Read after InstallSeams, which fills this answer in; the end of the test finds it null again
    // once the seams are removed.
    const auto dialog = Answers<THeaderFooterServices>().pageNumbersDialog;
    ASSERT_NE(dialog, nullptr);
    {
        TDoc doc(true);
        bool firstUsed = false;
        doctest::AddParagraph(doc, firstUsed, "One{0}", stMain, DefaultParFormat);
        TPageNumberSettings settings{1, 2, true};
        // Starts at -1, which is also what CB_GETCURSEL gives when nothing is selected, so a step
        // that never ran cannot pass for a real choice.
        LRESULT shownAlignment = -1;
        {
            TModalDriver driver("Insert Page Numbers",
                                {[&](HWND d) {
                                     // The list is read from inside the driver's step, while the
                                     // dialog is open; its controls are gone by the time the call
                                     // returns.
                                     shownAlignment = SendMessageA(TModalDriver::Control(d, "AlignCmbBx"),
                                                                   CB_GETCURSEL, 0, 0);
                                 },
                                 [](HWND d) { TModalDriver::PressEscape(d); }});
            // The false result is how the caller learns of Esc.
            EXPECT_FALSE(dialog(doc, settings));
            EXPECT_TRUE(driver.Finished());
        }
        EXPECT_EQ(1, shownAlignment);
        EXPECT_EQ(1, Options().print.pageNumAlign);
        {
            // The list indexes are stored as they are: 4 in the alignment list and 1 in the
            // position list come back as Alignment 4 and Position 1, in the settings and in the
            // options alike.
            TModalDriver driver("Insert Page Numbers",
                                {TModalDriver::ChooseIn("AlignCmbBx", 4), TModalDriver::ChooseIn("PosCmbBx", 1),
                                 TModalDriver::ClickOn("OK")});
            EXPECT_TRUE(dialog(doc, settings));
            EXPECT_TRUE(driver.Finished());
        }
        EXPECT_EQ(1, settings.Position);
        EXPECT_EQ(4, settings.Alignment);
        EXPECT_EQ(4, Options().print.pageNumAlign);
        EXPECT_EQ(1, Options().print.pageNumPos);
    }
    RemoveSeams();
    EXPECT_EQ(Answers<THeaderFooterServices>().pageNumbersDialog, nullptr);
}

// Insert > Drop Cap through the start-up wiring: the dialog opens on the last values used, its OK makes the drop
// cap in one undo step and is remembered; Esc makes none.
TEST(FormatDialogWiring, InsertDropCapRemembersItsValuesAndMakesTheCapInOneStep) {
    TOptionsScope options;
    // Entry 1 is the value the LineEdt box shows and writes back: 2 is expected on opening, and 4
    // after the OK further down.
    Options().internal.dropCapProps[1] = 2;
    InstallSeams();
    const TCommandHook hook = CommandHook(kCmdInsertDropCap);
    ASSERT_NE(hook, nullptr);
    {
        TDoc doc(true);
        doc.SetStateFlag(sfHeadless, false);
        bool firstUsed = false;
        doctest::AddParagraph(doc, firstUsed, "Alpha beta gamma{0}", stMain, DefaultParFormat);
        SetActiveDoc(&doc);
        std::string shownLines;
        {
            TModalDriver driver("Drop Cap", {[&](HWND d) {
                                                 char text[16] = {};
                                                 GetWindowTextA(TModalDriver::Control(d, "LineEdt"), text, 16);
                                                 // Copied into a string of the test, since the buffer
                                                 // ends with this step.
                                                 shownLines = text;
                                             },
                                             [](HWND d) { TModalDriver::PressEscape(d); }});
            hook(kCmdInsertDropCap);
            EXPECT_TRUE(driver.Finished());
        }
        EXPECT_EQ("2", shownLines);
        EXPECT_EQ(0, doc.UndoHistory().Count());
        {
            TModalDriver driver("Drop Cap", {TModalDriver::TypeInto("LineEdt", "4"), TModalDriver::ClickOn("OK")});
            hook(kCmdInsertDropCap);
            EXPECT_TRUE(driver.Finished());
        }
        EXPECT_NE(doc.GetDropCapField(0), nullptr);
        EXPECT_EQ(1, doc.UndoHistory().Count());
        EXPECT_EQ(4, Options().internal.dropCapProps[1]);
        SetActiveDoc(nullptr);
    }
    RemoveSeams();
    EXPECT_EQ(CommandHook(kCmdInsertDropCap), nullptr);
}

namespace {

// The paragraph's text without its end mark.
std::string ParText(TDoc& doc, int32_t par) {
    std::wstring w;
    doc.GetParTextW(par, w);
    // Narrows each character by plain conversion, which is enough for the ASCII texts used in
    // these tests.
    std::string s(w.begin(), w.end());
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.pop_back();
    return s;
}

// The horizontal line anchored at the start of the paragraph, or nil.
TShape* LineAt(TDoc& doc, int32_t par) {
    TDocPosRec pos{};
    SetDocPos(par, 0, pos);
    // The cast gives null both when no shape is found and when what is found is not a TShape, so
    // one test below covers both.
    auto* shape = dynamic_cast<TShape*>(doc.GetShapeAt(pos));
    return shape && shape->IsHorizontalLine() ? shape : nullptr;
}

std::string SavedRtf(TDoc& doc) {
    TMemory rtf;
    TDocRangeRec range;
    doc.GetMainTextRange(range);
    // EXPECT rather than ASSERT, because gtest's fatal checks return without a value and do not
    // compile in a function that returns one.
    EXPECT_TRUE(SaveRangeToMemory(doc, range, ffRtf, rtf));
    return std::string(reinterpret_cast<const char*>(rtf.Data()), static_cast<size_t>(rtf.Length()));
}

}  // namespace

// Insert > Horizontal Line through the start-up wiring: Esc changes nothing; OK puts the line in a paragraph of
// its own between the two halves of the text, one undo step named after it, and both RTF and DOCX keep it.
TEST(FormatDialogWiring, InsertHorizontalLineStandsInItsOwnParagraphAndIsSaved) {
    TOptionsScope options;
    Options().measurementUnit = muInches;
    // With this bit set the line is inserted without asking, and the driver would wait for a
    // dialog that never comes.
    Options().internal.flags &= ~kNoHorizontalLineDialogFlag;
    InstallSeams();
    const TCommandHook hook = CommandHook(kCmdInsertHorizontalLine);
    ASSERT_NE(hook, nullptr);
    const std::string docx = GetUniqueTempFileName(".docx");
    {
        TDoc doc(true);
        doc.SetStateFlag(sfHeadless, false);
        bool firstUsed = false;
        doctest::AddParagraph(doc, firstUsed, "AlphaBeta{0}", stMain, DefaultParFormat);
        SetActiveDoc(&doc);
        // Offset 5 of "AlphaBeta" lies between "Alpha" and "Beta", so the insertion has to split
        // the paragraph.
        doc.MoveCaretTo(0, 5, 0, cpfClearSelection);
        {
            TModalDriver driver("Horizontal Line", {[](HWND d) { TModalDriver::PressEscape(d); }});
            hook(kCmdInsertHorizontalLine);
            EXPECT_TRUE(driver.Finished());
        }
        EXPECT_EQ(1, doc.StoryParCounts[stMain]);
        EXPECT_EQ(0, doc.UndoHistory().Count());
        {
            // The width is a percentage kept in tenths, so 50 becomes 500; the height is in points
            // kept in twentieths, so 3 becomes 60, even though the measurement unit is inches.
            TModalDriver driver("Horizontal Line", {TModalDriver::TypeInto("WEdt", "50"),
                                                    TModalDriver::TypeInto("HEdt", "3"), TModalDriver::ClickOn("OK")});
            hook(kCmdInsertHorizontalLine);
            EXPECT_TRUE(driver.Finished());
        }
        // Fatal, as the lines below read paragraphs 1 and 2: the text is now "Alpha", the line,
        // "Beta".
        ASSERT_EQ(3, doc.StoryParCounts[stMain]);
        EXPECT_EQ("Alpha", ParText(doc, 0));
        EXPECT_EQ("Beta", ParText(doc, 2));
        TShape* line = LineAt(doc, 1);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(2, doc.GetParLength(1));  // the line and its paragraph mark
        EXPECT_EQ(500, line->Props->GetProp(spPctHR));
        EXPECT_EQ(60, line->Props->GetProp(spHeightHR));
        // No colour was entered in the dialog, so this mid grey is the line's default.
        EXPECT_EQ(0x808080, line->Props->GetProp(spFillColor));
        ASSERT_EQ(1, doc.UndoHistory().Count());
        EXPECT_EQ(onHorizontalLine, doc.UndoHistory().At(0)->NameIndex);

        // The RTF is searched for the same numbers the shape holds, 500 and 60, written without
        // conversion.
        const std::string rtf = SavedRtf(doc);
        for (const char* part : {"{\\sn fHorizRule}{\\sv 1}", "{\\sn pctHR}{\\sv 500}", "{\\sn dxHeightHR}{\\sv 60}"})
            EXPECT_NE(rtf.find(part), std::string::npos) << part << "\n" << rtf;
        {
            TMemory bytes;
            TDocRangeRec range;
            doc.GetMainTextRange(range);
            ASSERT_TRUE(SaveRangeToMemory(doc, range, ffWordXml, bytes));
            // Opening takes a file name, so the bytes go through a temporary file, which is
            // deleted after both documents are gone.
            bytes.SaveToFile(docx);
        }
        TDoc again(true);
        TDocOpeningOptions opening;
        opening.FileName = docx;
        opening.FormatId = kFormatDetect;
        ASSERT_TRUE(again.Open(opening));
        again.CloseFile();
        TShape* read = nullptr;
        // Looks through the main text and stops at the first line found, so the check does not
        // depend on which paragraph it is read back into.
        for (int32_t p = 0; p < again.StoryParCounts[stMain] && !read; ++p) read = LineAt(again, p);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(500, read->Props->GetProp(spPctHR));

        // A single undo has to take out the line and also join the two halves again.
        doc.Undo(true);
        EXPECT_EQ(1, doc.StoryParCounts[stMain]);
        EXPECT_EQ("AlphaBeta", ParText(doc, 0));
        SetActiveDoc(nullptr);
    }
    DeleteFileA(docx.c_str());
    RemoveSeams();
    EXPECT_EQ(CommandHook(kCmdInsertHorizontalLine), nullptr);
}

// With the option bit the line comes straight from the stored default; Format > Horizontal Line then edits
// every selected line at once, one undo step, and leaves them alone when nothing changed.
TEST(FormatDialogWiring, LinesMadeWithoutTheDialogAreEditedTogether) {
    TOptionsScope options;
    Options().measurementUnit = muInches;
    Options().internal.flags |= kNoHorizontalLineDialogFlag;
    // These values differ from the grey and the 500 of the dialog test above, so finding 255, 2
    // and 800 on the new line shows that this string was used.
    Options().internal.hrProps =
        "{\\sp{\\sn fillColor}{\\sv 255}}{\\sp{\\sn alignHR}{\\sv 2}}{\\sp{\\sn pctHR}{\\sv 800}}";
    InstallSeams();
    // Needed here because the format command goes through the command manager, not straight
    // through its hook as in the tests above.
    apptest::StartCommandWiring();
    {
        TDoc doc(true);
        doc.SetStateFlag(sfHeadless, false);
        bool firstUsed = false;
        doctest::AddParagraph(doc, firstUsed, "One{0}", stMain, DefaultParFormat);
        SetActiveDoc(&doc);
        TCurrentDocScope current(&doc);
        doc.MoveCaretTo(0, 0, 0, cpfClearSelection);
        // No driver stands ready for these two calls: a dialog would wait here for an answer, so
        // their return shows that none was opened.
        CommandHook(kCmdInsertHorizontalLine)(kCmdInsertHorizontalLine);
        CommandHook(kCmdInsertHorizontalLine)(kCmdInsertHorizontalLine);
        std::vector<TShape*> lines;
        for (int32_t p = 0; p < doc.StoryParCounts[stMain]; ++p)
            if (TShape* line = LineAt(doc, p)) lines.push_back(line);
        ASSERT_EQ(2u, lines.size());
        EXPECT_EQ(255, lines[0]->Props->GetProp(spFillColor));
        EXPECT_EQ(2, lines[0]->Props->GetProp(spAlignHR));
        EXPECT_EQ(800, lines[0]->Props->GetProp(spPctHR));
        EXPECT_EQ(2, doc.UndoHistory().Count());

        const int32_t last = doc.StoryParCounts[stMain] - 1;
        // A paragraph's length counts its end mark, so length - 1 ends the selection just before
        // the last mark, with both lines inside it.
        doc.Selection->SetSingleRange(0, 0, last, doc.GetParLength(last) - 1);
        doc.SelectionChanged();
        // The command states are worked out from a context that is kept between calls; it is
        // dropped so that the enabled check sees the new selection.
        InvalidateCommandContext();
        ASSERT_TRUE(CommandManager().IsCommandEnabled(kCmdHorizontalLineFormat));
        {
            // OK with nothing touched: the count of two steps must stay as the two insertions left
            // it.
            TModalDriver driver("Horizontal Line", {TModalDriver::ClickOn("OK")});
            CommandManager().ExecuteCommand(kCmdHorizontalLineFormat);
            EXPECT_TRUE(driver.Finished());
        }
        EXPECT_EQ(2, doc.UndoHistory().Count());  // nothing changed
        {
            // Changes alignment and height but not colour: on both lines alignment goes from 2 to
            // 0 and height becomes 2 * 20 = 40, while the fill colour must stay 255.
            TModalDriver driver("Horizontal Line",
                                {TModalDriver::ClickOn("&left"), TModalDriver::TypeInto("HEdt", "2"),
                                 TModalDriver::ClickOn("OK")});
            CommandManager().ExecuteCommand(kCmdHorizontalLineFormat);
            EXPECT_TRUE(driver.Finished());
        }
        for (TShape* line : lines) {
            EXPECT_EQ(0, line->Props->GetProp(spAlignHR));
            EXPECT_EQ(40, line->Props->GetProp(spHeightHR));
            EXPECT_EQ(255, line->Props->GetProp(spFillColor));
            EXPECT_TRUE(line->IsHorizontalLine());
        }
        // One step more for two changed lines; the newest step is the last in the list, hence
        // index 2 below.
        ASSERT_EQ(3, doc.UndoHistory().Count());
        EXPECT_EQ(onHorizontalLine, doc.UndoHistory().At(2)->NameIndex);
        doc.Undo(true);
        // The one undo must bring back alignment 2 on both lines, read through the same shape
        // pointers.
        for (TShape* line : lines) EXPECT_EQ(2, line->Props->GetProp(spAlignHR));
        SetActiveDoc(nullptr);
    }
    // Taken down in the reverse order of the set-up: the command wiring first, then the seams it
    // was started after.
    RemoveCommandWiring();
    RemoveSeams();
}
