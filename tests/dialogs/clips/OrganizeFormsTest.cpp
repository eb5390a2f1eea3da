// The favourites and clip-library organiser dialogs over real folders and shortcuts: the folder list depth first
// with hidden folders and without entering links, the captions by level, the remembered subfolder (or the
// Favorites folder when it is gone), no question without subfolders, removing only dead shortcuts once per
// opening, and the clip library's "Replace clip names" option as bit 0x04 of its flags.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/clips/OrganizeForms.h"
#include "dialogs/format/ModalDriver.h"
#include "foundation/OptionsScope.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/ShellLinks.h"
#include "foundation/settings/Options.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Edit.h"
#include "tools/clips/ClipLibrary.h"

namespace organizeformstest {

namespace {

using D = TModalDriver;
using TNames = std::vector<std::string>;

void RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAA e{};
    HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &e);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = e.cFileName;
            if (name == "." || name == "..") continue;
            const std::string full = folder + "\\" + name;
            SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
            if ((e.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(e.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                RemoveTree(full);
            else if (e.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveDirectoryA(full.c_str());
            else
                DeleteFileA(full.c_str());
        } while (FindNextFileA(h, &e));
        FindClose(h);
    }
    RemoveDirectoryA(folder.c_str());
}

class OrganizeFormsTest : public testing::Test {
protected:
    void SetUp() override {
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        base_ = std::string(temp) + "OrgFavTest" + std::to_string(GetCurrentProcessId()) + "_" +
                std::to_string(GetTickCount64());
        favorites_ = base_ + "\\Favorites";
        ForceFolder(favorites_);
    }
    void TearDown() override { RemoveTree(base_); }

    TOptionsScope options_;
    std::string base_, favorites_;
};

}  // namespace

TEST_F(OrganizeFormsTest, FoldersAreListedDepthFirstWithHiddenOnesAndLinksNotEntered) {
    for (const char* f : {"Work\\Letters\\Old", "Work\\Reports", "Home", "Private"}) ForceFolder(favorites_ + "\\" + f);
    SetFileAttributesA((favorites_ + "\\Private").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY);
    const bool linked =
        CreateSymbolicLinkA((favorites_ + "\\Work\\Up").c_str(), favorites_.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY) != 0;
    const TNames folders = ListFavoriteFolders(favorites_);
    ASSERT_FALSE(folders.empty());
    EXPECT_EQ(folders[0], "");
    const TNames expected{"", "Home", "Private", "Work", "Work\\Letters", "Work\\Letters\\Old", "Work\\Reports"};
    TNames sorted = folders;
    // The link may be listed as a folder of its own; nothing below it is.
    sorted.erase(std::remove(sorted.begin(), sorted.end(), "Work\\Up"), sorted.end());
    std::sort(sorted.begin() + 1, sorted.end());
    EXPECT_EQ(sorted, expected) << (linked ? "the link is never entered" : "no link made here");
    // Each folder is followed at once by everything below it.
    for (size_t i = 1; i < folders.size(); ++i) {
        const std::string& parentOf = folders[i].substr(0, folders[i].rfind('\\'));
        if (folders[i].find('\\') == std::string::npos) continue;
        const auto parent = std::find(folders.begin(), folders.end(), parentOf);
        ASSERT_NE(parent, folders.end());
        for (auto between = parent + 1; between != folders.begin() + static_cast<ptrdiff_t>(i); ++between)
            EXPECT_EQ(between->rfind(parentOf + "\\", 0), 0u) << *between << " sits between " << parentOf << " and "
                                                               << folders[i];
    }
}

TEST_F(OrganizeFormsTest, CaptionsIndentFiveBlanksPerLevel) {
    struct Case {
        const char* relative;
        bool first;
        const char* caption;
    } cases[] = {{"", true, "Favorites"}, {"Work", false, "     Work"}, {"Work\\Letters", false, "          Letters"},
                 {"A\\B\\C", false, "               C"}};
    for (const Case& c : cases) EXPECT_EQ(FavoriteFolderCaption(favorites_, c.relative, c.first), c.caption);
}

TEST_F(OrganizeFormsTest, NoSubfoldersAskNoQuestion) {
    Options().internal.lastFavSubfolder = "Gone";
    std::string subfolder = "x";
    ASSERT_TRUE(ChooseFavoritesSubfolder(favorites_, subfolder));
    EXPECT_EQ(subfolder, "");
    EXPECT_EQ(Options().internal.lastFavSubfolder, "Gone") << "nothing chosen, nothing remembered";
}

// The remembered subfolder is preselected; one deleted meanwhile preselects the Favorites folder itself.
TEST_F(OrganizeFormsTest, TheRememberedSubfolderIsPreselected) {
    ForceFolder(favorites_ + "\\Work\\Letters");
    struct Case {
        const char* remembered;
        const char* chosen;
    } cases[] = {{"Work\\Letters", "Work\\Letters"}, {"Deleted", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remembered);
        Options().internal.lastFavSubfolder = c.remembered;
        std::string subfolder = "x";
        D driver("Add to Favorites", {D::ClickOn("OK")});
        ASSERT_TRUE(ChooseFavoritesSubfolder(favorites_, subfolder));
        EXPECT_TRUE(driver.Finished());
        EXPECT_EQ(subfolder, c.chosen);
        EXPECT_EQ(Options().internal.lastFavSubfolder, c.chosen);
    }
    // Cancel keeps what was remembered and ends the question with false.
    Options().internal.lastFavSubfolder = "Work";
    std::string subfolder;
    D driver("Add to Favorites", {D::ClickOn("Cancel")});
    EXPECT_FALSE(ChooseFavoritesSubfolder(favorites_, subfolder));
    EXPECT_EQ(Options().internal.lastFavSubfolder, "Work");
}

// Only the shortcut whose document is gone goes; the button then disables itself.
TEST_F(OrganizeFormsTest, RemoveObsoleteDeletesDeadShortcutsOnce) {
    const std::string alive = base_ + "\\alive.rtf", dead = base_ + "\\dead.rtf";
    SaveStringToFile(alive, "{\\rtf1 a}");
    SaveStringToFile(dead, "{\\rtf1 d}");
    const std::string aliveLink = favorites_ + "\\alive.lnk", deadLink = favorites_ + "\\dead.lnk";
    if (!CreateShortcut(aliveLink, alive, {}, {}, base_) || !CreateShortcut(deadLink, dead, {}, {}, base_))
        GTEST_SKIP() << "no shell links here";
    ASSERT_EQ(ResolveShellLink(deadLink), dead);
    DeleteFileA(dead.c_str());
    int changes = 0;
    TOrgFavActions actions;
    actions.favoriteShortcuts = [&] { return TNames{aliveLink, deadLink}; };
    actions.favoritesChanged = [&changes] { ++changes; };
    TOrgFavForm form(nullptr, favorites_, actions);
    EXPECT_EQ(form.FldrEdt->GetCaption(), favorites_);
    ASSERT_TRUE(form.RmvBtn->Enabled());
    form.RmvBtnClick();
    EXPECT_TRUE(FileExists(aliveLink));
    EXPECT_FALSE(FileExists(deadLink));
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(form.RmvBtn->Enabled());
}

// "Add Documents": the chosen documents become favourites in the folder itself when it has no subfolders; a
// cancelled open dialog adds nothing.
TEST_F(OrganizeFormsTest, AddDocumentsWithoutSubfoldersGoesToTheFolderItself) {
    std::vector<std::pair<std::string, std::string>> added;
    bool cancel = false;
    TOrgFavActions actions;
    actions.chooseDocuments = [&](std::vector<std::string>& files) {
        files = {base_ + "\\one.rtf", base_ + "\\two.rtf"};
        return !cancel;
    };
    actions.addFavorite = [&](const std::string& file, const std::string& sub) { added.emplace_back(file, sub); };
    TOrgFavForm form(nullptr, favorites_, actions);
    form.AddBtnClick();
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[1].first, base_ + "\\two.rtf");
    EXPECT_EQ(added[0].second, "");
    added.clear();
    cancel = true;
    form.AddBtnClick();
    EXPECT_TRUE(added.empty());
}

// The option is bit 0x04 of the "ClipLib" flags; the other bits stay; Esc without a click changes nothing.
TEST_F(OrganizeFormsTest, ReplaceClipNamesIsBitFourOfTheClipLibraryFlags) {
    Options().misc.clipFlags = clfThumbnails | clfShowPreview;
    {
        D driver("Clip Library Options", {D::ClickOn("&Replace clip names As-You-Type"), D::ClickOn("Close")});
        ShowOrganizeClipLibrary(base_ + "\\Clip Library");
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(Options().misc.clipFlags, clfThumbnails | clfShowPreview | clfReplaceClipNames);
    {
        TOrganizeClipLibForm form(nullptr, base_ + "\\Clip Library");
        EXPECT_TRUE(form.RplcChkBx->Checked());
        EXPECT_EQ(form.LocatEdt->GetCaption(), base_ + "\\Clip Library");
        form.RplcChkBx->SetChecked(false);
    }
    EXPECT_EQ(Options().misc.clipFlags, clfThumbnails | clfShowPreview);
    {
        D driver("Clip Library Options", {[](HWND d) { D::PressEscape(d); }});
        ShowOrganizeClipLibrary(base_ + "\\Clip Library");
    }
    EXPECT_EQ(Options().misc.clipFlags, clfThumbnails | clfShowPreview);
}

}  // namespace organizeformstest
