// The dynamic lists of the main menu: windows numbered 1 to 9 with "O&ther...", recent files, and the
// favourites tree built from real shortcuts in a scratch folder, including a shortcut that leads nowhere.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/CommandIds.h"
#include "commands/CommandManager.h"
#include "commands/menus/DynamicMenus.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/strings/CodePages.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/Seam.h"
#include "foundation/files/ShellLinks.h"
#include "foundation/strings/StringList.h"
#include "framework/menus/Menu.h"

namespace dynamicmenustest {

namespace {

using TDynamicScope = TSeamScope<TDynamicMenuServices>;
using TAskScope = TSeamScope<TAskUserServices>;

// The services installed in SetUp are plain functions, so what they answer and what they record
// lives in these globals. SetUp resets the lists and the active index for each test; gFavourites
// is set only by FavouritesTest and otherwise keeps its last value.
std::vector<std::string> gDocs;
int32_t gActive = -1;
TMenu* gMenu = nullptr;
TStringList gRecent;
std::string gFavourites;
std::vector<std::string> gOpened;
std::vector<std::string> gMessages;

int32_t DocCount() {
    return static_cast<int32_t>(gDocs.size());
}
// There is no range check: the caller must ask for an index from 0 to DocCount() - 1, since a
// negative one turns into a huge size_t.
std::string DocCaption(int32_t i) {
    return gDocs[static_cast<size_t>(i)];
}
int32_t ActiveDoc() {
    return gActive;
}
TMenu* MainMenu() {
    return gMenu;
}
// Hands out the address of the shared list, so files a test adds later are seen at the next
// refresh without installing the services again.
const TStrings* Recent() {
    return &gRecent;
}
std::string TestFavouritesFolder() {
    return gFavourites;
}
// Installed as both openFile and openDocument, so gOpened shows what was opened and in which
// order, but not through which of the two.
bool OpenFile(const std::string& path) {
    gOpened.push_back(path);
    return true;
}
// One unit per byte, so measured widths depend on the text alone and not on a font or a screen.
int Width(const std::string& s) {
    return static_cast<int>(s.size());
}
// Answers at once with mrOK, so a failing click leaves its text in gMessages instead of stopping
// the run at a message box.
int RecordMessage(const std::string& text, TMsgKind, uint16_t) {
    gMessages.push_back(text);
    return mrOK;
}

TMenuItem* NewItem(TComponent* owner, const std::string& caption, int32_t tag) {
    auto* item = new TMenuItem(owner);
    item->SetCaption(caption);
    item->SetTag(tag);
    return item;
}

// One line per item of the level: its caption, with "[hidden]", "[checked]", "[disabled]" and, for a sub-menu,
// its items in braces.
std::string Describe(const TMenuItem* item) {
    std::string out;
    for (int i = 0; i < item->GetCount(); ++i) {
        const TMenuItem* sub = item->GetItem(i);
        if (i) out += " | ";
        out += sub->Caption();
        // The suffixes follow in a fixed order before any sub-items, so a whole level can be
        // compared with one string: a hidden, disabled item reads "caption[hidden][disabled]".
        if (!sub->Visible()) out += "[hidden]";
        if (sub->Checked()) out += "[checked]";
        if (!sub->Enabled()) out += "[disabled]";
        if (sub->GetCount()) out += " {" + Describe(sub) + "}";
    }
    return out;
}

// Each test gets a new main menu whose Window level holds one ordinary item and one list marker.
// The refresh functions reach that menu through the mainMenu service, which reads gMenu, so gMenu
// must be set before any refresh runs.
class DynamicMenusTest : public testing::Test {
protected:
    void SetUp() override {
        gDocs.clear();
        gActive = -1;
        gRecent.Clear();
        gOpened.clear();
        gMessages.clear();
        menu_ = std::make_unique<TMainMenu>(nullptr);
        gMenu = menu_.get();
        window_ = NewItem(menu_.get(), "&Window", 0);
        menu_->Items()->Add(window_);
        window_->Add(NewItem(menu_.get(), "&Cascade", 90020));
        // The window list is built right after this hidden marker, which itself stays in place:
        // with no documents the level is just "&Cascade | ?[hidden]".
        window_->Add(NewMarker(90300));
        TDynamicMenuServices s;
        s.mainMenu = MainMenu;
        s.openDocCount = DocCount;
        s.docWindowCaption = DocCaption;
        s.activeDocIndex = ActiveDoc;
        s.recentFiles = Recent;
        s.favouritesFolder = TestFavouritesFolder;
        s.openFile = OpenFile;
        s.openDocument = OpenFile;
        s.textWidth = Width;
        scope_ = std::make_unique<TDynamicScope>(s);
        TAskUserServices ask;
        ask.msgBox = RecordMessage;
        ask_ = std::make_unique<TAskScope>(ask);
        // The command manager outlives the test, and the tests set and clear stale bits in its
        // Flags, so the value found here is put back in TearDown.
        savedFlags_ = CommandManager().Flags;
    }
    // The favourites list belongs to the shared command manager and has to be emptied by hand. The
    // services go before gMenu is cleared and the menu is destroyed, so none of them can hand out
    // a dead menu.
    void TearDown() override {
        CommandManager().Flags = savedFlags_;
        CommandManager().Favourites->Clear();
        ask_.reset();
        scope_.reset();
        gMenu = nullptr;
        menu_.reset();
    }
    // Markers differ only in their tag. The "?" caption makes them easy to spot in the text from
    // Describe, where each shows as "?[hidden]".
    TMenuItem* NewMarker(int32_t tag) {
        TMenuItem* item = NewItem(menu_.get(), "?", tag);
        item->SetVisible(false);
        return item;
    }
    // The flag has to be set first: without cfWindowListStale, RefreshWindowsMenu leaves the items
    // as they are.
    void RefreshWindows() {
        CommandManager().Flags |= cfWindowListStale;
        RefreshWindowsMenu();
    }

    std::unique_ptr<TMainMenu> menu_;
    // Points into the tree of menu_, so it must not be used once TearDown has reset menu_.
    TMenuItem* window_ = nullptr;

private:
    std::unique_ptr<TDynamicScope> scope_;
    std::unique_ptr<TAskScope> ask_;
    uint32_t savedFlags_ = 0;
};

// The active document is checked at its own number while it has one. Index 10 is the eleventh
// document, beyond the nine numbers, so the check goes to "O&ther..."; index 8 is the last that
// still has a number of its own.
TEST_F(DynamicMenusTest, ElevenDocumentsGiveNineNumbersAndOther) {
    for (int i = 1; i <= 11; ++i) gDocs.push_back("Doc" + std::to_string(i) + ".rtf");
    const struct {
        int32_t active;
        int checkedItem;  // index among the window items; 9 is "O&ther..."
    } cases[] = {{10, 9}, {8, 8}, {0, 0}};
    for (const auto& c : cases) {
        gActive = c.active;
        RefreshWindows();
        // Cascade, the start marker, a separator, nine numbered items, Other and the end marker: the separator
        // after the list is tidied away at the menu's end.
        ASSERT_EQ(14, window_->GetCount()) << Describe(window_);
        for (int i = 0; i < 10; ++i) {
            // Indexes 0 to 2 are Cascade, the marker and the separator, so i = 0 reads item 3, the
            // first document, and i = 9 reads item 12, "O&ther...".
            const TMenuItem* item = window_->GetItem(3 + i);
            EXPECT_EQ(i == c.checkedItem, item->Checked()) << c.active << " item " << i;
            EXPECT_EQ(i < 9 ? kCmdFirstActivateDocument + i : kCmdActivateDocument, item->Tag());
        }
        EXPECT_EQ("&1 Doc1.rtf", window_->GetItem(3)->Caption());
        EXPECT_EQ("&9 Doc9.rtf", window_->GetItem(11)->Caption());
        EXPECT_EQ("O&ther...", window_->GetItem(12)->Caption());
        EXPECT_EQ(kCmdWindowListEndMarker, window_->GetItem(13)->Tag());
        EXPECT_FALSE(window_->GetItem(13)->Visible());
    }
}

TEST_F(DynamicMenusTest, WindowListIsReplacedWholeAndBuiltOnlyWhenStale) {
    gDocs = {"R&D.rtf", "Plan.rtf"};
    gActive = 1;
    RefreshWindows();
    // The ampersand of "R&D.rtf" is doubled so that it is drawn as a character and does not become
    // an accelerator. Active index 1 puts the check on the second document.
    const std::string expected = "&Cascade | ?[hidden] | - | &1 R&&D.rtf | &2 Plan.rtf[checked] | ?[hidden]";
    EXPECT_EQ(expected, Describe(window_));
    RefreshWindows();
    EXPECT_EQ(expected, Describe(window_)) << "a rebuild replaces the section, nothing is doubled";
    gDocs.push_back("Third.rtf");
    RefreshWindowsMenu();  // not marked stale: the items stay as built
    EXPECT_EQ(expected, Describe(window_));
    // Going from documents to none must also remove the separator and the end marker built
    // earlier, not only the numbered items.
    gDocs.clear();
    RefreshWindows();
    EXPECT_EQ("&Cascade | ?[hidden]", Describe(window_)) << "no document: no items and no end marker";
}

TEST_F(DynamicMenusTest, RecentFilesWithTheirRemovalItems) {
    window_->Add(NewMarker(kCmdRecentListMarker));
    // Calls the section builder directly, without the stale flag, to show that a marker with an
    // empty list gains neither separators nor removal items.
    RebuildSections(menu_->Items(), kCmdRecentListMarker);
    EXPECT_EQ("&Cascade | ?[hidden] | ?[hidden]", Describe(window_)) << "an empty list inserts nothing";
    gRecent.Add("C:\\Docs\\A&B.rtf");
    gRecent.Add("C:\\Docs\\Notes.txt");
    CommandManager().Flags |= cfRecentStale;
    RefreshRecentMenu();
    EXPECT_FALSE(CommandManager().Flags & cfRecentStale);
    EXPECT_EQ("&Cascade | ?[hidden] | ?[hidden] | - | A&&B.rtf | Notes.txt | - | Remove Obsolete | Remove All | "
              "?[hidden]",
              Describe(window_));
    // Item 5 is "Notes.txt": Cascade, two markers, a separator and "A&&B.rtf" come before it. The
    // caption shows the bare file name, yet the click has to open the full path.
    window_->GetItem(5)->Click();
    EXPECT_EQ(std::vector<std::string>{"C:\\Docs\\Notes.txt"}, gOpened);
}

// A name outside the code page (UTF-8) draws from its wide caption, in the recent files and the window list alike;
// a code-page name keeps drawing from its 8-bit caption.
TEST_F(DynamicMenusTest, NamesOutsideTheCodePageShowWhole) {
    // Cyrillic letters and one character that needs a surrogate pair in UTF-16, so cutting or
    // converting the name by single units would show up in the comparison.
    const std::wstring name = L"\u041E\u0442\u0447\u0451\u0442 \U0001F4C4.rtf";
    window_->Add(NewMarker(kCmdRecentListMarker));
    gRecent.Add("C:\\Docs\\" + WideToUtf8(name));
    // The byte E9 followed by a full stop is not valid UTF-8, so this name can only be read in the
    // code page. Its wide caption is expected to stay empty.
    gRecent.Add("C:\\Docs\\Caf\xE9.rtf");
    RebuildSections(menu_->Items(), kCmdRecentListMarker);
    EXPECT_EQ(window_->GetItem(4)->WideCaption, name) << Describe(window_);
    EXPECT_EQ(window_->GetItem(5)->WideCaption, L"");
    EXPECT_EQ(window_->GetItem(5)->Caption(), "Caf\xE9.rtf");
    gDocs = {WideToUtf8(name)};
    RefreshWindows();
    bool found = false;
    // The whole level is searched because the window list goes in above the recent files and
    // shifts them. The "&1 " prefix tells the window item from the recent file of the same name.
    for (int i = 0; i < window_->GetCount(); ++i) found |= window_->GetItem(i)->WideCaption == L"&1 " + name;
    EXPECT_TRUE(found) << Describe(window_);
}

// Works on real folders and shortcut files, so the favourites are scanned and resolved as they
// would be for a user. The File level holds the favourites marker between two ordinary items,
// which shows where the section begins and ends.
class FavouritesTest : public DynamicMenusTest {
protected:
    // The base SetUp comes first because the File items need menu_ as their owner.
    void SetUp() override {
        DynamicMenusTest::SetUp();
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        // The process identifier keeps test processes running at the same time apart; the deletion
        // that follows removes what an interrupted run with the same identifier may have left.
        root_ = std::string(temp) + "VelmoranFavouritesTest" + std::to_string(GetCurrentProcessId());
        DeleteFolderTree(root_);
        ForceFolder(root_ + "\\Docs");
        gFavourites = root_ + "\\Favorites";
        ForceFolder(gFavourites + "\\Work");
        ForceFolder(gFavourites + "\\Empty");
        for (const char* name : {"alpha.rtf", "Beta.rtf", "report.rtf"}) WriteText(root_ + "\\Docs\\" + name, "{\\rtf1}");
        // The shortcuts are named differently from their targets, so a caption such as "Beta.rtf"
        // can only come from resolving "b.lnk".
        ASSERT_TRUE(CreateShortcut(gFavourites + "\\b.lnk", root_ + "\\Docs\\Beta.rtf", "", "", ""));
        ASSERT_TRUE(CreateShortcut(gFavourites + "\\a.lnk", root_ + "\\Docs\\alpha.rtf", "", "", ""));
        ASSERT_TRUE(CreateShortcut(gFavourites + "\\Work\\r.lnk", root_ + "\\Docs\\report.rtf", "", "", ""));
        file_ = NewItem(menu_.get(), "&File", 0);
        menu_->Items()->Insert(0, file_);
        file_->Add(NewItem(menu_.get(), "&Open...", 120));
        file_->Add(NewMarker(kCmdFavoritesListMarker));
        file_->Add(NewItem(menu_.get(), "E&xit", 360));
    }
    void TearDown() override {
        DeleteFolderTree(root_);
        DynamicMenusTest::TearDown();
    }
    static void WriteText(const std::string& path, const std::string& text) {
        HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        ::WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        CloseHandle(h);
    }
    void RefreshFavourites() {
        CommandManager().Flags |= cfFavouritesStale;
        RefreshFavoritesMenu();
    }
    // Looks at one level only and returns the first match, or null when there is none, so callers
    // check the result before clicking.
    TMenuItem* ItemNamed(TMenuItem* level, const std::string& caption) {
        for (int i = 0; i < level->GetCount(); ++i)
            if (level->GetItem(i)->Caption() == caption) return level->GetItem(i);
        return nullptr;
    }

    std::string root_;
    TMenuItem* file_ = nullptr;
};

TEST_F(FavouritesTest, FoldersFirstThenDocumentsInCaptionOrder) {
    RefreshFavourites();
    // "alpha.rtf" before "Beta.rtf" shows that case is ignored: by byte value the capital B would
    // come first. The empty folder still gets a sub-menu, with one disabled item in it.
    EXPECT_EQ("&Open... | ?[hidden] | - | Empty {(Empty)[disabled]} | Work {report.rtf} | alpha.rtf | Beta.rtf | - | "
              "?[hidden] | E&xit",
              Describe(file_));
    TMenuItem* beta = ItemNamed(file_, "Beta.rtf");
    ASSERT_NE(nullptr, beta);
    beta->Click();
    EXPECT_EQ(std::vector<std::string>{root_ + "\\Docs\\Beta.rtf"}, gOpened);
    // Rebuilt again the tree is the same, not doubled.
    const std::string once = Describe(file_);
    RefreshFavourites();
    EXPECT_EQ(once, Describe(file_));
}

TEST_F(FavouritesTest, TheFirstFavouriteHasIdentifierZeroAndStillOpens) {
    // With "Empty" gone, the list of favourites begins with a shortcut, so a clickable item gets
    // identifier 0, the value a plain item without a command also carries.
    DeleteFolderTree(gFavourites + "\\Empty");
    RefreshFavourites();
    const TStringList& list = *CommandManager().Favourites;
    int firstLink = -1;
    // Entries that end in a backslash are folders; the first one without it is the first shortcut.
    for (int i = 0; i < list.GetCount() && firstLink < 0; ++i)
        if (list[i].back() != '\\') firstLink = i;
    ASSERT_EQ(0, firstLink) << "the list starts with a shortcut in this folder";
    TMenuItem* found = nullptr;
    // A stack of levels still to be searched, since the shortcut sits inside the "Work" sub-menu
    // and not directly on the File level.
    std::vector<TMenuItem*> pending{file_};
    while (!pending.empty() && !found) {
        TMenuItem* level = pending.back();
        pending.pop_back();
        for (int i = 0; i < level->GetCount(); ++i) {
            TMenuItem* item = level->GetItem(i);
            // Tag 0 alone is not enough, because items that run nothing can have it too; the click
            // handler marks the one that opens a favourite.
            if (item->Tag() == 0 && item->OnClick) found = item;
            pending.push_back(item);
        }
    }
    ASSERT_NE(nullptr, found);
    found->Click();
    ASSERT_EQ(1u, gOpened.size());
    // The tag is an index into the favourites list, so the item with tag 0 must open what list[0]
    // leads to.
    EXPECT_EQ(ResolveShellLink(list[0]), gOpened[0]);
}

TEST_F(FavouritesTest, AnUnresolvableFavouriteShowsItsOwnNameAndFailsWithAMessage) {
    // Two ways to fail: this file is no shortcut at all and so keeps its own name as the caption,
    // while "Gone.lnk" resolves to a missing document and shows the name of that target.
    WriteText(gFavourites + "\\Broken.lnk", "not a shortcut");
    ASSERT_TRUE(CreateShortcut(gFavourites + "\\Gone.lnk", root_ + "\\Docs\\gone.rtf", "", "", ""));
    RefreshFavourites();
    for (const char* caption : {"Broken.lnk", "gone.rtf"}) {
        TMenuItem* item = ItemNamed(file_, caption);
        ASSERT_NE(nullptr, item) << caption << " in " << Describe(file_);
        // Cleared for each item, so that exactly one message per click is counted.
        gMessages.clear();
        item->Click();
        ASSERT_EQ(1u, gMessages.size()) << caption;
        EXPECT_NE(std::string::npos, gMessages[0].find("cannot be opened")) << caption;
    }
    EXPECT_TRUE(gOpened.empty()) << "nothing handed to the dispatcher";
}

TEST_F(FavouritesTest, AnEmptyFavoritesFolderGivesNoItems) {
    DeleteFolderTree(gFavourites);
    ForceFolder(gFavourites);
    RefreshFavourites();
    EXPECT_EQ("&Open... | ?[hidden] | E&xit", Describe(file_));
    // The flag is cleared even though nothing was inserted; left set, it would bring a new scan of
    // the folder at each refresh.
    EXPECT_FALSE(CommandManager().Flags & cfFavouritesStale);
}

}  // namespace

}  // namespace dynamicmenustest
