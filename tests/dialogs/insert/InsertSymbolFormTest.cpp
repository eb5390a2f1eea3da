// The symbols window with its two character grids as real windows: keys, clicks and drags sent as messages,
// the code box and the grids agreeing, inserting into a document as one undo step, the bad codes and the
// font search's answers, the favourites and the modal pick that leaves the window as it was.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/insert/InsertSymbolForm.h"
#include "document/TextDocSupport.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditRoutines.h"
#include "editing/OperationArgs.h"
#include "foundation/CommandIds.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/StringList.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Edit.h"
#include "framework/controls/TabControls.h"
#include "tests/document/ActiveDocScope.h"

namespace insertsymbolformtest {

namespace {

// The document the window works on, reached through TheDoc because the active document is asked
// for through a plain function. SetUp points it at the fixture's document and TearDown clears it,
// so it does not dangle between tests.
TDoc* gDoc = nullptr;
std::vector<std::string> gBoxes;
// What the next question box returns. A test sets mrYes or mrNo before the action that asks, and
// so chooses the branch the window takes.
int gAnswer = mrNo;
std::vector<int32_t> gCommands;
// Stands in for the stored favourites, one per line as font name, tab and character code. Tests
// look here to see what the window saved.
std::vector<std::string> gFavouriteLines;

TDoc* TheDoc() {
    return gDoc;
}

int RecordBox(const std::string& text, TMsgKind, uint16_t) {
    gBoxes.push_back(text);
    return gAnswer;
}

// The list is emptied first, so the result does not depend on what the caller had in it.
void ReadFavourites(TStrings& lines) {
    lines.Clear();
    for (const std::string& line : gFavouriteLines) lines.Add(line);
}

void WriteFavourites(const TStrings& lines) {
    gFavouriteLines.clear();
    for (int i = 0; i < lines.Count(); ++i) gFavouriteLines.push_back(lines[i]);
}

// The insert operations the window ran: character, font, keyboard flag.
struct TInserted {
    int32_t character;
    std::string font;
    uint8_t keyboard;
    // Lets EXPECT_EQ compare whole vectors of insertions, so a test checks the number of inserts
    // together with their contents.
    bool operator==(const TInserted&) const = default;
};
std::vector<TInserted> gInserted;

// Takes the place of the real insert routine, so the document stays as it was and the arguments
// can be checked. The font arrives as a pointer and is copied into a string at once, because the
// record is read after the call has ended.
intptr_t RecordInsert(TDoc&, const TOperationArgs& args) {
    gInserted.push_back({args.Int(0), static_cast<const char*>(args.Pointer(1)), args.Byte(2)});
    return 0;
}

// Packs a point as mouse messages carry it, x in the low word and y in the high word. The casts
// keep the low 16 bits of each, so a negative coordinate does not spill into the other half.
LPARAM At(int32_t x, int32_t y) {
    return MAKELPARAM(static_cast<uint16_t>(x), static_cast<uint16_t>(y));
}

// Makes a run of consecutive codes: Codes(100, 3) gives 100, 101 and 102. In a grid limited to
// such a run, the code at an index is simply first plus index, which the tests rely on.
std::vector<uint16_t> Codes(uint16_t first, int count) {
    std::vector<uint16_t> codes;
    for (int i = 0; i < count; ++i) codes.push_back(static_cast<uint16_t>(first + i));
    return codes;
}

// Opens the real window on known options with its surroundings replaced: the active document, the
// message boxes, the favourites, the commands and the insert routine. A test acts on the window's
// controls or sends messages to the grids, then looks at the g lists to see what the window did.
class InsertSymbolFormTest : public testing::Test {
protected:
    void SetUp() override {
        // The options are shared by the whole process, so the values changed below are kept here
        // and put back in TearDown.
        savedFlags = Options().internal.flags;
        savedFont = Options().internal.insSymbolFont;
        savedSymbol = Options().internal.insSymbolSymbol;
        // This bit is set while codes are shown in hexadecimal; with it cleared, every test starts
        // in decimal.
        Options().internal.flags &= ~0x100000u;
        Options().internal.insSymbolFont = "Arial";
        Options().internal.insSymbolSymbol = 65;
        gBoxes.clear();
        gCommands.clear();
        // Two of the five lines are good, Arial 66 and Courier New 169. The others have no tab, no
        // font name, and a code above 65535, the largest that fits in 16 bits.
        gFavouriteLines = {"Arial\t66", "bad line", "\t67", "Arial\t70000", "Courier New\t169"};
        gAnswer = mrNo;
        gInserted.clear();
        // Registering returns the routine that was there before, which TearDown puts back so that
        // later tests insert for real again.
        previousInsert = RegisterEditRoutine(eoInsertSymbol, RecordInsert);
        doc = doctest::DocOf({"ab"});
        gDoc = doc.get();
        SetDocPos(0, 1, doc->CaretPos);
        // The services must be in place before the form is built, as it takes its favourites from
        // them. Being optional, they can be set up here and ended in TearDown at a chosen moment.
        services.emplace(TSymbolWindowServices{.runCommand = [](int32_t id) { gCommands.push_back(id); },
                                               .readFavourites = ReadFavourites,
                                               .writeFavourites = WriteFavourites});
        form = std::make_unique<TInsertSymbolForm>(nullptr);
        form->Show();
    }
    void TearDown() override {
        // The form goes first, while the services, the insert routine and the document it may
        // still use are in place; after that the replacements are undone.
        form.reset();
        services.reset();
        RegisterEditRoutine(eoInsertSymbol, previousInsert);
        gDoc = nullptr;
        Options().internal.flags = savedFlags;
        Options().internal.insSymbolFont = savedFont;
        Options().internal.insSymbolSymbol = savedSymbol;
    }
    // The character grid over these characters only.
    void Offer(std::vector<uint16_t> codes) {
        form->CharMap->SetAllowed(std::move(codes));
        form->CharMap->Reload();
    }
    HWND Grid() const { return form->CharMap->Handle(); }
    std::string CodeText() const { return form->CodeEdt->GetCaption(); }
    void Type(const std::string& text) { form->CodeEdt->SetText(text); }

    TEditRoutine previousInsert = nullptr;
    uint32_t savedFlags = 0;
    std::string savedFont;
    int32_t savedSymbol = 0;
    std::unique_ptr<TDoc> doc;
    // Made before SetUp has created the document. That works because TheDoc reads gDoc each time
    // it is called, not once when the scope is made.
    TActiveDocScope active_{TheDoc};
    std::optional<TSeamScope<TSymbolWindowServices>> services;
    TSeamScope<TAskUserServices> boxes{{&RecordBox}};
    std::unique_ptr<TInsertSymbolForm> form;
};

}  // namespace

TEST_F(InsertSymbolFormTest, OpensOnTheRememberedFontAndCodeWithTheFontsOwnCharacters) {
    EXPECT_EQ(form->GetCaption(), "Symbols & Characters");
    EXPECT_EQ(form->CharMap->FontName(), "Arial");
    EXPECT_EQ(form->FontCmbBx->GetSelectedText(), "Arial");
    EXPECT_EQ(CodeText(), "65");
    EXPECT_TRUE(form->CharMap->HasUnicodeTable());
    // A real font table: far more than the Latin-1 fallback, and subsets to pick from.
    EXPECT_GT(form->CharMap->Grid().Count(), 300);
    EXPECT_TRUE(form->SubsetCmbBx->Visible());
    EXPECT_EQ(form->SubsetCmbBx->GetSelectedText(), "Basic Latin");
    EXPECT_EQ(form->HotKeyEdt->GetCaption(), "(None)");
}

TEST_F(InsertSymbolFormTest, KeysMoveTheSelectionAndTheCodeBoxFollows) {
    Offer(Codes(100, 100));  // rows of 16: the last row holds 4
    SetFocus(Grid());
    struct Case {
        WPARAM key;
        int32_t index;
    };
    // The cases run in order, each from where the one before ended. With 100 characters the
    // indexes are 0 to 99: Down from 1 adds a row of 16 and gives 17, Down from 99 has no row
    // below and stays, and Up from there gives 83. Page Up at 0 stays there as well.
    const Case cases[] = {
        {VK_HOME, 0}, {VK_RIGHT, 1},  {VK_DOWN, 17},  {VK_END, 99},   {VK_DOWN, 99},  {VK_UP, 83},
        {VK_LEFT, 82}, {VK_PRIOR, 0},  {VK_PRIOR, 0},  {VK_NEXT, 32},  {VK_HOME, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        SendMessageW(Grid(), WM_KEYDOWN, c.key, 0);
        EXPECT_EQ(form->CharMap->Grid().SelectedIndex(), c.index);
        EXPECT_EQ(CodeText(), std::to_string(100 + c.index));
    }
    EXPECT_TRUE(form->CharMap->MagnifierShown()) << "keyboard selections show the magnifier";
}

TEST_F(InsertSymbolFormTest, AClickOutsideTheCharactersSelectsTheNearestOneAndReleasesThePointer) {
    Offer(Codes(65, 20));  // row 0 full, row 1 holds four
    const TCharMapGrid& grid = form->CharMap->Grid();
    struct Case {
        int32_t column, row, index;
    };
    // Nearest by columns plus rows; on a tie the first in reading order.
    const Case cases[] = {{15, 1, 15}, {4, 1, 4}, {3, 1, 19}, {2, 4, 18}, {40, 40, 15}};
    // Column 4 of row 1 is empty, with index 4 above and index 19 to its left, each one step away,
    // so the first in reading order, 4, is taken. From column 2 of row 4 the nearest is index 18,
    // three rows up. For 40, 40 the end of the full row is 25 + 40 = 65 steps away and index 19 is
    // 37 + 39 = 76, so 15 is chosen.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << "," << c.row);
        // The 4 pixels move the point off the cell's border, so it clearly belongs to the cell
        // meant.
        const LPARAM at = At(c.column * grid.CellWidth() + 4, c.row * grid.CellHeight() + 4);
        SendMessageW(Grid(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        EXPECT_TRUE(form->CharMap->Dragging());
        EXPECT_EQ(grid.SelectedIndex(), c.index);
        EXPECT_EQ(CodeText(), std::to_string(65 + c.index));
        SendMessageW(Grid(), WM_LBUTTONUP, 0, at);
        EXPECT_FALSE(form->CharMap->Dragging());
    }
    EXPECT_NE(GetCapture(), Grid());
    // With no confinement the clip rectangle is the whole screen area, so a width of at least the
    // screen's shows that the grid has let the pointer go.
    RECT clip{};
    GetClipCursor(&clip);
    EXPECT_GE(clip.right - clip.left, GetSystemMetrics(SM_CXSCREEN)) << "the pointer is no longer confined";
}

TEST_F(InsertSymbolFormTest, ADragBelowTheGridScrollsARowPerTickAndCancelModeFreesThePointer) {
    Offer(Codes(0x100, 16 * 10));
    const TCharMapGrid& grid = form->CharMap->Grid();
    // The press is on the first cell of row 4, index 4 * 16 = 64, from where the drag goes on
    // downwards.
    SendMessageW(Grid(), WM_LBUTTONDOWN, MK_LBUTTON, At(4, 4 * grid.CellHeight() + 4));
    ASSERT_TRUE(form->CharMap->Dragging());
    EXPECT_EQ(grid.SelectedIndex(), 64);
    // A timer message carries no mouse position, so the real pointer is put one pixel below the
    // grid for the scrolling to find.
    POINT below{4, grid.Height() + 1};
    ClientToScreen(Grid(), &below);
    SetCursorPos(below.x, below.y);
    for (int tick = 1; tick <= 3; ++tick) {
        // The ticks are sent by hand, so their number is exact and no waiting is needed. Each
        // moves the selection down one row of 16, to 80, 96 and 112, and the top row follows by
        // one each time.
        SendMessageW(Grid(), WM_TIMER, kCharMapScrollTimer, 0);
        EXPECT_EQ(grid.SelectedIndex(), 64 + 16 * tick);
        EXPECT_EQ(grid.TopRow(), tick);
    }
    // Alt+Tab mid-drag: the system cancels the mode; the pointer must not stay trapped.
    SendMessageW(Grid(), WM_CANCELMODE, 0, 0);
    EXPECT_FALSE(form->CharMap->Dragging());
    EXPECT_NE(GetCapture(), Grid());
}

TEST_F(InsertSymbolFormTest, InsertPutsTheCharacterInTheGridsFont) {
    form->ShowSymbol("Courier New", 169);
    EXPECT_EQ(CodeText(), "169");
    form->InsertBtn->Click();
    EXPECT_EQ(gInserted, (std::vector<TInserted>{{169, "Courier New", 2}}));
    EXPECT_TRUE(gBoxes.empty());
}

TEST_F(InsertSymbolFormTest, ADoubleClickInsertsTheClickedCharacter) {
    Offer(Codes(0x41, 16));
    const TCharMapGrid& grid = form->CharMap->Grid();
    // Windows sends a double click as press, release and then the double-click message in place of
    // a second press. Column 2 of a run starting at 0x41 is 0x43, the letter C. The expected list
    // has one record, so the first click selects without inserting.
    SendMessageW(Grid(), WM_LBUTTONDOWN, MK_LBUTTON, At(2 * grid.CellWidth() + 4, 4));
    SendMessageW(Grid(), WM_LBUTTONUP, 0, At(2 * grid.CellWidth() + 4, 4));
    SendMessageW(Grid(), WM_LBUTTONDBLCLK, MK_LBUTTON, At(2 * grid.CellWidth() + 4, 4));
    EXPECT_EQ(gInserted, (std::vector<TInserted>{{'C', "Arial", 2}}));
}

TEST_F(InsertSymbolFormTest, NoCodeInsertsNothingAndSaysSo) {
    struct Case {
        std::string text;
        bool hex;
    };
    // The cases are no digits at all, nine hexadecimal digits, which exceed 32 bits, a negative
    // number, forty digits, which overflow any integer type, and 70000, a well-formed number above
    // the 16-bit range. All of them must end in the same message.
    const Case cases[] = {{"", false},   {"FFFFFFFFF", true}, {"-5", false},
                          {std::string(40, '7'), false}, {"70000", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        gBoxes.clear();
        // The radix is set before the text is typed, because switching it rewrites the number
        // already in the box.
        form->SetHexadecimal(c.hex);
        Type(c.text);
        form->InsertBtn->Click();
        EXPECT_EQ(gBoxes, std::vector<std::string>{"The specified number is invalid."});
        EXPECT_TRUE(gInserted.empty());
    }
}

TEST_F(InsertSymbolFormTest, ACodeTheFontLacksAsksToSearchAndNamesAFailedSearch) {
    form->ShowSymbol("Arial", 65);
    // 65535 still fits in 16 bits, so it passes as a number, but it is a Unicode noncharacter that
    // fonts do not map. That leads past the invalid-number message to the question about searching
    // other fonts.
    Type("65535");
    gAnswer = mrNo;
    form->InsertBtn->Click();
    ASSERT_EQ(gBoxes.size(), 1u);
    EXPECT_EQ(gBoxes[0],
              "The selected font has no character with code 65535.\rWould you like Velmoran to search for a character "
              "with same code in your installed fonts?");
    gBoxes.clear();
    // The same click now goes on to the search. The question comes first again and the failure
    // second, hence two boxes, and still nothing is inserted.
    gAnswer = mrYes;
    form->InsertBtn->Click();
    ASSERT_EQ(gBoxes.size(), 2u);
    EXPECT_EQ(gBoxes[1], "No font on your system has a character with code 65535.");
    EXPECT_TRUE(gInserted.empty());
}

TEST_F(InsertSymbolFormTest, TheRadioButtonsRewriteTheCodeInTheOtherRadix) {
    form->ShowSymbol("Arial", 169);
    form->HexRadBtn->SetChecked(true);
    form->HexRadBtn->Click();
    EXPECT_EQ(CodeText(), "A9");
    EXPECT_NE(Options().internal.flags & 0x100000u, 0u);
    form->DecRadBtn->SetChecked(true);
    form->DecRadBtn->Click();
    EXPECT_EQ(CodeText(), "169");
    // Decimal 20 would be 14 in hexadecimal. Codes below 32 are not converted, so the text remains
    // 20 and from then on is read in the new radix.
    Type("20");
    form->SetHexadecimal(true);
    EXPECT_EQ(CodeText(), "20") << "a code below 32 stays as typed";
}

TEST_F(InsertSymbolFormTest, FavouritesLoadOnlyGoodLinesAndAddingOneTwiceOnlySelectsIt) {
    // A reference to the form's own list, so the counts read further down show each change without
    // asking for it again.
    const TFavouriteSymbols& favourites = form->Favourites();
    ASSERT_EQ(favourites.Count(), 2);
    EXPECT_EQ(form->FavCharMap->Grid().Count(), 2);
    form->ShowSymbol("Arial", 66);
    form->AddToFavBtn->Click();
    EXPECT_EQ(favourites.Count(), 2) << "Arial 66 was there already";
    EXPECT_EQ(form->FavCharMap->Grid().SelectedIndex(), 0);
    form->ShowSymbol("Arial", 67);
    form->AddToFavBtn->Click();
    EXPECT_EQ(favourites.Count(), 3);
    // Saving writes the whole list and not just the new line, so the three bad lines read at the
    // start are gone and the new favourite comes last.
    EXPECT_EQ(gFavouriteLines, (std::vector<std::string>{"Arial\t66", "Courier New\t169", "Arial\t67"}));
    // Deleting down to none leaves the character grid the current one.
    for (int i = 0; i < 3; ++i) form->DelFavBtn->Click();
    EXPECT_EQ(favourites.Count(), 0);
    EXPECT_FALSE(form->DelFavBtn->Enabled());
    EXPECT_EQ(form->CurrentGrid(), form->CharMap);
    EXPECT_TRUE(gFavouriteLines.empty());
}

TEST_F(InsertSymbolFormTest, AFavouriteInsertsInItsOwnFont) {
    SetFocus(form->FavCharMap->Handle());
    const TCharMapGrid& fav = form->FavCharMap->Grid();
    // One cell width in from the left is the second favourite, Courier New 169, since the bad
    // lines between the two good ones take up no cell.
    SendMessageW(form->FavCharMap->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(fav.CellWidth() + 4, 4));
    SendMessageW(form->FavCharMap->Handle(), WM_LBUTTONUP, 0, At(fav.CellWidth() + 4, 4));
    EXPECT_EQ(CodeText(), "169");
    // The click makes the favourites the grid that Insert takes from, so the font comes from the
    // favourite and not from the character grid, which is still on Arial.
    EXPECT_EQ(&form->InsertGrid(), form->FavCharMap);
    form->InsertBtn->Click();
    EXPECT_EQ(gInserted, (std::vector<TInserted>{{169, "Courier New", 2}}));
}

TEST_F(InsertSymbolFormTest, TheSpecialCharactersPageRunsTheRowsCommand) {
    form->PageControl->SetTabIndex(1);
    // The change handler is called directly, standing in for the user's click on the tab, so that
    // the page's controls are switched.
    form->PageControl->OnChange(form->PageControl);
    EXPECT_FALSE(form->CharMap->Visible());
    form->SpecSymbLstBx->SetItemIndex(7);  // "1/4 Em Space"
    form->InsertBtn->Click();
    // A row of this page runs its command through the services, so the insert routine must stay
    // untouched.
    EXPECT_EQ(gCommands, std::vector<int32_t>{kCmdInsert14EmSpace});
    EXPECT_TRUE(gInserted.empty());
}

TEST_F(InsertSymbolFormTest, ChoosingWithAllowedCharactersOffersOnlyThemAndRestoresTheWindow) {
    form->ShowSymbol("Arial", 66);
    const int32_t height = form->Height();
    const std::vector<uint16_t> allowed{0x2018, 0x2019, 0x201C, 0x201D};
    // The starting values for the count, the font list and the favourites are the opposite of what
    // is expected, so if the timer never ran, the checks after Choose would fail and not pass by
    // chance.
    struct Seen {
        int32_t count = -1;
        bool fontList = true;
        bool favourites = true;
        std::string ok;
        int32_t height = 0;
    };
    // The timer callback is a lambda converted to a plain function pointer and can capture
    // nothing, so what it reads and fills has to be static. Both are set again below, because
    // statics keep their values when the test is repeated.
    static Seen seen;
    static TInsertSymbolForm* chooser;
    seen = {};
    chooser = form.get();
    // Inside the modal run: look at the window, pick the third character and press OK.
    SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
        // The timer would go on firing every 50 ms, so it is ended before anything else and the
        // steps run once.
        KillTimer(nullptr, id);
        seen.count = chooser->CharMap->Grid().Count();
        seen.fontList = chooser->FontCmbBx->Visible();
        seen.favourites = chooser->FavCharMap->Visible();
        seen.ok = chooser->InsertBtn->GetCaption();
        seen.height = chooser->Height();
        // Index 2 of the allowed characters is 0x201C. The run starts on 0x2019, so the value
        // returned can come from this pick alone.
        chooser->CharMap->SelectIndex(2, std::nullopt, false);
        chooser->InsertBtn->Click();
    });
    std::wstring font = L"Times New Roman";
    // Choose blocks until the window is dismissed, and its message loop is what delivers the timer
    // set above. The font is passed by reference: it goes in as the font to start with and comes
    // back as the one chosen.
    const int32_t chosen = form->Choose(font, 0x2019, allowed, swmChooseFixed);
    EXPECT_EQ(seen.count, 4);
    EXPECT_FALSE(seen.fontList);
    EXPECT_FALSE(seen.favourites);
    EXPECT_EQ(seen.ok, "OK");
    EXPECT_LT(seen.height, height);
    EXPECT_EQ(chosen, 0x201C);
    EXPECT_EQ(font, L"Times New Roman");
    EXPECT_TRUE(gBoxes.empty());
    EXPECT_TRUE(gInserted.empty()) << "a modal pick inserts nothing";
    // As before: the font, the code, the captions, the tabs, the size.
    EXPECT_EQ(form->Mode(), swmInsert);
    EXPECT_EQ(form->CharMap->FontName(), "Arial");
    EXPECT_EQ(CodeText(), "66");
    EXPECT_EQ(form->InsertBtn->GetCaption(), "Insert");
    EXPECT_EQ(form->CloseBtn->GetCaption(), "Close");
    EXPECT_EQ(form->PageControl->GetTabs()->Count(), 2);
    EXPECT_EQ(form->Height(), height);
    // The grid has to be back to the font's full set, not left with the four characters allowed
    // during the run.
    EXPECT_GT(form->CharMap->Grid().Count(), 300);
}

// A font the list lacks is listed for the modal run only: after a pick in another font it goes again, and the font
// picked stays listed.
TEST_F(InsertSymbolFormTest, AFontAddedForAModalRunGoesAgainWhateverFontWasPicked) {
    // Starting from -1 searches the list from its beginning. A missing name gives CB_ERR, which is
    // negative, so any result from 0 up means the font is listed.
    const auto listed = [this](const wchar_t* name) {
        return SendMessageW(form->FontCmbBx->Handle(), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                            reinterpret_cast<LPARAM>(name)) >= 0;
    };
    ASSERT_TRUE(listed(L"Courier New"));
    ASSERT_FALSE(listed(L"No Such Font"));
    static bool addedDuringRun;
    static TInsertSymbolForm* chooser;
    addedDuringRun = false;
    chooser = form.get();
    // Inside the modal run: Courier New picked in the font list as a click reports it, then OK.
    SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        HWND box = chooser->FontCmbBx->Handle();
        // Looked up while the window is still modal, because the added font is gone again by the
        // time Choose returns.
        addedDuringRun = SendMessageW(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                      reinterpret_cast<LPARAM>(L"No Such Font")) >= 0;
        const LRESULT courier =
            SendMessageW(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"Courier New"));
        // Setting the selection by message sends the parent no notification, so the one a user's
        // choice would cause is sent by hand on the next line. Without it the window would not
        // learn of the new font.
        SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(courier), 0);
        SendMessageW(GetParent(box), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), CBN_SELENDOK),
                     reinterpret_cast<LPARAM>(box));
        chooser->InsertBtn->Click();
    });
    std::wstring font = L"No Such Font";
    const int32_t chosen = form->Choose(font, 66, {}, swmChoose);
    EXPECT_TRUE(addedDuringRun);
    EXPECT_EQ(chosen, 66);
    EXPECT_EQ(font, L"Courier New");
    EXPECT_TRUE(listed(L"Courier New")) << "the font picked stays listed";
    EXPECT_FALSE(listed(L"No Such Font")) << "the font added for the run goes";
    // The pick changes the font handed back to the caller; the window itself returns to the font
    // it showed before the run.
    EXPECT_EQ(form->CharMap->FontName(), "Arial");
}

}  // namespace insertsymbolformtest
