// The enabled state as tables of contexts: each case changes a default context and expects an answer and reason.
#include <functional>
#include <string>

#include "commands/CommandTestSupport.h"

using cmdtest::CommandFixture;

// Asks whether commands are enabled under made-up contexts and which reason byte a refusal leaves
// in the manager. A query runs one level above CommandStateDepth, which rests at -1, and its level
// picks the element of DisabledReason it writes; a query made inside another therefore writes one
// element further on. The tests cover the rules by table, the nesting with its upper limit, and
// the choice of paste command for table content. Depth and clipboard kind live outside the
// context, so a test that changes them puts them back.
class CommandStateTest : public CommandFixture {};

namespace {
struct StateCase {
    const char* what;
    int32_t id;
    // Changes the context after the defaults and the document are in place; cases without a
    // document set doc back to null here.
    std::function<void(TCommandContext&)> set;
    bool enabled;
    // Zero is a valid reason for a refusal too, as in saving without a document.
    uint8_t reason;  // checked only when disabled
};
}  // namespace

TEST_F(CommandStateTest, RulesByContext) {
    // Several cases sit on a boundary or fix which rule wins. With undoIndex 0 and undoCount 1,
    // undo is enabled but redo is refused with 6. With two open documents 90106 (#2) is enabled
    // and 90107 (#3) is not. Sixteen colours need a picture with more than 16, so 16 is refused
    // and 17 accepted. A header that is also a note story gives 24, not the footnote's 25.
    const StateCase cases[] = {
        {"save an unchanged opened document", 180, [](TCommandContext& c) { c.hasFile = true; }, false, 1},
        {"save a new document", 180, [](TCommandContext& c) { c.needsSaving = true; }, true, 0},
        {"save without a document", 180, [](TCommandContext& c) { c.doc = nullptr; }, false, 0},
        {"save all, nothing to save", 220, [](TCommandContext&) {}, false, 2},
        {"undo without history", 3840, [](TCommandContext&) {}, false, 5},
        {"undo with history", 3840, [](TCommandContext& c) { c.undoIndex = 0; c.undoCount = 1; }, true, 0},
        {"redo at the newest step", 3860, [](TCommandContext& c) { c.undoIndex = 0; c.undoCount = 1; }, false, 6},
        {"page break in a footnote", 3002, [](TCommandContext& c) { c.inNoteStory = true; }, false, 25},
        {"page break with a picture selected", 3002, [](TCommandContext& c) { c.shapesSelected = true; }, false, 108},
        {"page break in a header", 3002,
         [](TCommandContext& c) { c.headerEditing = true; c.inNoteStory = true; }, false, 24},
        {"whole rows on the clipboard: as rows", 3381,
         [](TCommandContext& c) { c.pasteAvailable = true; c.clipboardTableKind = 2; c.inTable = true; }, true, 0},
        {"whole rows on the clipboard: as columns", 3382,
         [](TCommandContext& c) { c.pasteAvailable = true; c.clipboardTableKind = 2; c.inTable = true; }, false, 0},
        {"cells on the clipboard: as columns", 3382,
         [](TCommandContext& c) { c.pasteAvailable = true; c.clipboardTableKind = 1; c.inTable = true; }, true, 0},
        {"paste with nothing to paste", 3360, [](TCommandContext&) {}, false, 9},
        {"paste over row ends only", 3360,
         [](TCommandContext& c) { c.pasteAvailable = true; c.hasSelection = true; c.atRowEnd = true; }, false, 8},
        {"outline level with the brush", 209150, [](TCommandContext& c) { c.mouseTool = mtFormatBrush; }, false, 23},
        {"style with the brush", 209050, [](TCommandContext& c) { c.mouseTool = mtFormatBrush; }, true, 0},
        {"font with the brush", 212100, [](TCommandContext& c) { c.mouseTool = mtFormatBrush; }, true, 0},
        {"font without a document", 212100, [](TCommandContext& c) { c.doc = nullptr; }, false, 0},
        {"font at a row end", 212100, [](TCommandContext& c) { c.atRowEnd = true; }, false, 8},
        {"file data without a document", 200600, [](TCommandContext& c) { c.doc = nullptr; }, true, 0},
        {"activate document #3 of two", 90107, [](TCommandContext& c) { c.openDocs = 2; }, false, 105},
        {"activate document #2 of two", 90106, [](TCommandContext& c) { c.openDocs = 2; }, true, 0},
        {"side by side with one document", 90400, [](TCommandContext& c) { c.openDocs = 1; }, false, 29},
        {"toolbar separator", 150100, [](TCommandContext&) {}, false, 0},
        {"toolbar row break", 150101, [](TCommandContext&) {}, false, 0},
        {"a side-panel tab", 150230, [](TCommandContext&) {}, true, 0},
        {"no family", 95000, [](TCommandContext&) {}, true, 0},
        {"vertical ruler in draft", 6065, [](TCommandContext& c) { c.viewMode = 1; }, false, 3},
        {"vertical ruler wrapped to the window", 6065, [](TCommandContext& c) { c.viewMode = 2; }, false, 28},
        {"control board in full screen", 6500, [](TCommandContext& c) { c.fullScreen = true; }, false, 27},
        {"paste font format, nothing copied", 12040, [](TCommandContext&) {}, false, 21},
        {"paste font format with the brush", 12040, [](TCommandContext& c) { c.mouseTool = mtFormatBrush; }, false, 23},
        {"shrink page count of one page", 12310,
         [](TCommandContext& c) { c.fullyPaginated = true; c.pageCount = 1; }, false, 4},
        {"insert table in a table", 15900, [](TCommandContext& c) { c.inTable = true; }, false, 13},
        {"bring to front, only in-line pictures", 15092, [](TCommandContext& c) { c.selectedPictures = 1; }, false, 88},
        {"16 colours of 16", 15053, [](TCommandContext& c) { c.selectedPictures = 1; c.pictureColours = 16; }, false, 89},
        {"16 colours of 17", 15053, [](TCommandContext& c) { c.selectedPictures = 1; c.pictureColours = 17; }, true, 0},
        {"merge with previous, one section", 15662,
         [](TCommandContext& c) { c.sectionHighlighted = true; c.highlightedSectionFirst = true; }, false, 65},
        {"merge with previous, first section", 15662,
         [](TCommandContext& c) { c.sectionCount = 2; c.sectionHighlighted = true; c.highlightedSectionFirst = true; },
         false, 67},
        {"apply palette format without a document", 15835,
         [](TCommandContext& c) { c.doc = nullptr; c.formatPaletteCount = 1; }, false, 0},
        {"edit hyperlink, two hyperlinks", 4541, [](TCommandContext& c) { c.hyperlinks = 2; }, false, 34},
        {"thesaurus on French text", 880,
         [](TCommandContext& c) { c.englishAtCaret = false; c.thesaurusInstalled = true; }, false, 30},
        {"empty Derodi Zori", 3460, [](TCommandContext& c) { c.doc = nullptr; }, false, 20},
        {"check for updates without the internet library", 101210,
         [](TCommandContext& c) { c.internetAvailable = false; }, false, 0},
        {"spelling pop-up captions", 810, [](TCommandContext&) {}, false, 0},
    };
    for (const StateCase& c : cases) {
        // Starting from a fresh context keeps the fields set by one case from deciding the next.
        TCommandContext base;
        base.doc = doc.get();
        context = base;
        c.set(context);
        // No case expects 200, so a query that leaves the byte untouched fails, whether it enables
        // or refuses.
        CommandManager().DisabledReason[0] = 200;
        EXPECT_EQ(c.enabled, CommandManager().IsCommandEnabled(c.id)) << c.what;
        if (!c.enabled) EXPECT_EQ(c.reason, Reason()) << c.what;
        else EXPECT_EQ(0, Reason()) << c.what;
        // The depth must be back at -1 after a refusal as well as after a yes, or the next query
        // would write its reason to the wrong level.
        EXPECT_EQ(-1, CommandStateDepth) << c.what;
    }
}

TEST_F(CommandStateTest, ANestedQueryRecordsItsReasonOneLevelDown) {
    context.controlBoard = true;
    context.preview = true;  // "Control Board" is off in print preview
    // The query for 6505 runs at level 0 and asks about another command at level 1. That inner
    // refusal stores 26 in its own element, while element 0 stays 0 although the outer answer is
    // also false.
    EXPECT_FALSE(CommandManager().IsCommandEnabled(6505));
    EXPECT_EQ(0, CommandManager().DisabledReason[0]);
    EXPECT_EQ(26, CommandManager().DisabledReason[1]);
    EXPECT_EQ(-1, CommandStateDepth);
}

TEST_F(CommandStateTest, NestingPastTheLastLevelWritesNoReason) {
    TCommandManager& manager = CommandManager();
    // Kept for comparison at the end, since a reason written past the array could land in another
    // member of the manager.
    TDoc* pasteTarget = manager.PasteTargetDoc;
    // Gives each level a different mark, 100 for level 0 up to 110 for level 10, so that a stray
    // write shows and can be placed.
    for (int i = 0; i < kDisabledReasonLevels; ++i) manager.DisabledReason[i] = static_cast<uint8_t>(100 + i);
    // Without a document, saving is refused with reason 0, which differs from every mark.
    context.doc = nullptr;
    // The query raises the depth from 9 to 10, so the mark 110 in the last element must become 0.
    CommandStateDepth = 9;  // the query runs at level 10, the last
    EXPECT_FALSE(manager.IsCommandEnabled(180));
    EXPECT_EQ(0, manager.DisabledReason[10]);
    // Starting at 10, 11 and 40, the queries run at levels 11, 12 and 41. They must still answer,
    // and must leave the depth as they found it.
    for (int depth : {10, 11, 40}) {
        CommandStateDepth = depth;  // levels 11 and beyond have no byte
        EXPECT_FALSE(manager.IsCommandEnabled(180));
        EXPECT_EQ(depth, CommandStateDepth);
    }
    // The depth was set by hand and would otherwise stay at 40 for later queries.
    CommandStateDepth = -1;
    // The lower levels must still hold 100 to 109: a level too deep for the array may not fall
    // back on another element.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(100 + i, manager.DisabledReason[i]) << i;
    EXPECT_EQ(0, manager.DisabledReason[10]);
    EXPECT_EQ(pasteTarget, manager.PasteTargetDoc);
}

// The kind of table content on the clipboard picks the command: 255 gives the plain paste 3360, 1
// gives 3382 (as columns), 2 and 3 give 3381 (as rows). With the caret at a row end, 2 and 3 give
// 3383 instead.
TEST_F(CommandStateTest, TablePasteChoice) {
    struct Case {
        uint8_t clipboardKind;
        bool caretRowEnd;
        int32_t expected;
    };
    const Case cases[] = {{255, false, 3360}, {1, false, 3382}, {2, false, 3381}, {3, false, 3381},
                          {2, true, 3383},    {3, true, 3383}};
    for (const Case& c : cases) {
        TCommandContext base;
        base.doc = doc.get();
        base.pasteAvailable = true;
        base.inTable = true;
        base.clipboardTableKind = c.clipboardKind;
        base.caretRowEnd = c.caretRowEnd;
        context = base;
        // The kind is held in both the context and the manager; setting the two alike keeps them
        // from contradicting each other during the query.
        CommandManager().ClipboardTableKind = c.clipboardKind;
        // The cast prints the kind as a number, since a uint8_t would go to the stream as a
        // character. The row-end flag follows directly, so 21 means kind 2 at a row end.
        EXPECT_EQ(c.expected, CommandManager().GetTablePasteCommand()) << int(c.clipboardKind) << c.caretRowEnd;
    }
    // The loop ends with kind 3 in the manager; 255 puts back the value for no table content.
    CommandManager().ClipboardTableKind = 255;
}
