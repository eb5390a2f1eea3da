// The small organiser dialogs of the favourites and the clip library: "Organize Favorites" (the Favorites folder,
// adding documents and removing shortcuts whose documents are gone), "Add to Favorites" (the subfolder that takes
// new shortcuts) and "Clip Library Options" (the library's folder and its one naming option).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/dialogs/FormEx.h"

class TButton;
class TCheckBox;
class TEdit;
class TListBox;

// What "Organize Favorites" asks of the shell; a null entry does nothing.
struct TOrgFavActions {
    // The open-document dialog titled "Add Documents To Favorites"; false when cancelled.
    std::function<bool(std::vector<std::string>& files)> chooseDocuments;
    // Makes the shortcut to the file in the Favorites subfolder (relative; empty: the folder itself).
    std::function<void(const std::string& file, const std::string& subfolder)> addFavorite;
    // The shortcut files the favourites menu was last built from.
    std::function<std::vector<std::string>()> favoriteShortcuts;
    // The favourites menu is stale and the interface is refreshed soon.
    std::function<void()> favoritesChanged;
};

class TOrgFavForm : public TFormEx {
public:
    TOrgFavForm(TComponent* owner, const std::string& favoritesFolder, TOrgFavActions actions);
    void AddBtnClick();
    void RmvBtnClick();

    TEdit* FldrEdt = nullptr;
    TButton* ViewBtn = nullptr;
    TButton* AddBtn = nullptr;
    TButton* RmvBtn = nullptr;
    TButton* CloseBtn = nullptr;

private:
    std::string folder_;
    TOrgFavActions actions_;
};

class TAddToFavFrm : public TStdDlgForm {
public:
    // folders: relative paths, the first empty (the Favorites folder itself).
    TAddToFavFrm(TComponent* owner, const std::string& favoritesFolder, const std::vector<std::string>& folders);
    // The chosen entry's relative path.
    std::string Chosen();

    TListBox* LstBx = nullptr;

private:
    std::vector<std::string> folders_;
};

class TOrganizeClipLibForm : public TFormEx {
public:
    TOrganizeClipLibForm(TComponent* owner, const std::string& clipFolder);
    // The check box goes into the "ClipLib" flags at once.
    void RplcChkBxClick();

    TEdit* LocatEdt = nullptr;
    TButton* ViewBtn = nullptr;
    TCheckBox* RplcChkBx = nullptr;
    TButton* CloseBtn = nullptr;

private:
    std::string folder_;
    bool ready_ = false;
};

// "" for the Favorites folder, then each subfolder at any depth as a path relative to it, each folder followed at
// once by its own subfolders; hidden and system folders included, links to other folders not followed.
std::vector<std::string> ListFavoriteFolders(const std::string& favoritesFolder);
// What the "Add to Favorites" list shows for an entry: the folder's own name for entry 0, else the last part of the
// relative path after five blanks per level.
std::string FavoriteFolderCaption(const std::string& favoritesFolder, const std::string& relative, bool first);
// Deletes, from the last to the first, each shortcut whose document no longer exists (one that cannot be deleted is
// skipped); how many went.
int32_t RemoveObsoleteFavorites(const std::vector<std::string>& shortcuts);
// The subfolder new favourites go to: no question when the folder has no subfolders (an empty subfolder); else
// "Add to Favorites" on the sorted list, which keeps the choice in "LastFavSubfolder". False when cancelled.
bool ChooseFavoritesSubfolder(const std::string& favoritesFolder, std::string& subfolder);
// "Add to Favorites" on the folders; on OK "LastFavSubfolder" := the choice and true.
bool AddToFavorites(const std::string& favoritesFolder, const std::vector<std::string>& folders);

void ShowOrganizeFavorites(const std::string& favoritesFolder, TOrgFavActions actions);
void ShowOrganizeClipLibrary(const std::string& clipFolder);
// Creates the folder and its missing parents and opens it in the shell.
void ViewFolder(const std::string& folder);
