// Insert > Symbol through the program's own start-up wiring: the command is handled once the seams are in, opens
// the one symbols window, and the window inserts into the document the command system calls active.
#include <gtest/gtest.h>

#include "app/Seams.h"
#include "commands/executors/EditCommands.h"
#include "commands/hotkeys/HotKeyManager.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/insert/InsertSymbolForm.h"
#include "document/Doc.h"
#include "document/TextDocSupport.h"
#include "document/fonts/FontManager.h"
#include "document/paragraphs/Par.h"
#include "document/services/DocWatcher.h"
#include "tests/document/ActiveDocScope.h"
#include "foundation/CommandIds.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"

namespace symbolwiringtest {

namespace {

// Each test holds the seams in a scope object, so they are removed even when a failed assertion
// leaves the test early. The two inserting tests point gDoc at a small document, make it the
// active one, place its caret and run the command's hook; from there they drive the one symbols
// window through its own members and buttons, then read the document back. The window survives its
// Close button but not the removal of the seams, so no test inherits one from the test before.
TDoc* gDoc = nullptr;

class TSeamsScope {
public:
    TSeamsScope() { InstallSeams(); }
    ~TSeamsScope() { RemoveSeams(); }
};

}  // namespace

TEST(SymbolWiring, InsertSymbolIsHandledOnlyOnceTheSeamsAreIn) {
    EXPECT_FALSE(EditCommandHandles(kCmdInsertSymbol));
    {
        TSeamsScope seams;
        EXPECT_TRUE(EditCommandHandles(kCmdInsertSymbol));
        EXPECT_NE(Answers<TDocShellServices>().activeDoc, nullptr) << "the window inserts into the active document";
    }
    // The inner block has ended, so these checks see the state after RemoveSeams.
    EXPECT_FALSE(EditCommandHandles(kCmdInsertSymbol));
    EXPECT_FALSE(SymbolsWindowExists()) << "the window goes with the seams";
}

TEST(SymbolWiring, TheCommandOpensTheWindowWhichInsertsIntoTheActiveDocument) {
    TSeamsScope seams;
    auto doc = doctest::DocOf({"ab"});
    gDoc = doc.get();
    SetDocPos(0, 2, doc->CaretPos);
    TActiveDocScope active([] { return gDoc; });
    // The favourites belong to the shared hot-key manager, so they are emptied first to make the
    // count of 1 below certain, and again at the end for the tests that follow.
    HotKeyManager().FavSymbols.Clear();
    HotKeyManager().FavSymbols.Add("Arial\t169");
    CommandHook(kCmdInsertSymbol)(kCmdInsertSymbol);
    ASSERT_TRUE(SymbolsWindowExists());
    TInsertSymbolForm& window = SymbolsWindow();
    EXPECT_TRUE(window.Visible());
    EXPECT_EQ(window.Favourites().Count(), 1) << "the favourites come from the hot-key manager";
    window.ShowSymbol("Courier New", 0xA9);
    window.InsertBtn->Click();
    ASSERT_EQ(doc->GetPar(0)->GetCharCount(), 3);
    // The position is searched for rather than assumed: the symbol only has to be one of the three
    // characters, and -1 remains if it is none of them.
    int32_t at = -1;
    for (int32_t i = 0; i < 3; ++i)
        if (doc->GetWideCharAt(0, i) == L'\xA9') at = i;
    ASSERT_GE(at, 0);
    window.CloseBtn->Click();
    EXPECT_FALSE(window.Visible());
    EXPECT_TRUE(SymbolsWindowExists()) << "closing hides the window";
    HotKeyManager().FavSymbols.Clear();
    // doc is destroyed at the end of the test, and the global must not keep pointing at it.
    gDoc = nullptr;
}

TEST(SymbolWiring, FontsReadAgainRefillTheWindowsFontList) {
    TSeamsScope seams;
    TInsertSymbolForm& window = SymbolsWindow();
    const int32_t listed = window.FontCmbBx->Items().Count();
    // With no fonts listed, the final comparison would be 0 against 0 and pass without any refill.
    ASSERT_GT(listed, 0);
    window.FontCmbBx->Items().Clear();
    // The window itself is not called: the list fills again only if the wiring carries this notice
    // to it.
    TWatchers<TDocWatcher>::Tell(&TDocWatcher::FontsReloaded);
    EXPECT_EQ(window.FontCmbBx->Items().Count(), listed);
}

// A letter outside the Western code page keeps itself: it goes in under its own code page's character set.
TEST(SymbolWiring, ALetterOfAnotherAlphabetKeepsItselfInTheFontChosen) {
    TSeamsScope seams;
    auto doc = doctest::DocOf({"ab"});
    gDoc = doc.get();
    SetDocPos(0, 1, doc->CaretPos);
    TActiveDocScope active([] { return gDoc; });
    CommandHook(kCmdInsertSymbol)(kCmdInsertSymbol);
    TInsertSymbolForm& window = SymbolsWindow();
    const wchar_t letters[] = {L'\x416', L'\x3A9', L'\xE9'};  // Zhe, Omega, e acute
    for (int32_t i = 0; i < 3; ++i) {
        const wchar_t letter = letters[i];
        // The caret is set anew for each letter, so the result does not depend on where the last
        // insertion left it. Positions 1, 2 and 3 put the letters between "a" and "b" in their
        // order, which makes the five characters counted below.
        SetDocPos(0, 1 + i, doc->CaretPos);
        window.ShowSymbol("Arial", letter);
        window.InsertBtn->Click();
    }
    ASSERT_EQ(doc->GetPar(0)->GetCharCount(), 5);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(doc->GetWideCharAt(0, 1 + i), letters[i]) << i;
        TCharFormatRec format;
        doc->GetPar(0)->GetFormatOfChar(1 + i, format);
        // The character's format holds a number for the font, not its name, so the name is looked
        // up in the font manager. A letter that had been moved to another font to keep its shape
        // would fail here.
        EXPECT_EQ(FontManager().GetFontEntryName(format[cpFont]), "Arial") << i;
    }
    window.CloseBtn->Click();
    gDoc = nullptr;
}

}  // namespace symbolwiringtest
