// The favourites and clip-library organiser dialogs, built on the standard controls.
#include "dialogs/clips/OrganizeForms.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <memory>

#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/ShellLinks.h"
#include "foundation/settings/Options.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Edit.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "framework/dialogs/DlgButtons.h"
#include "framework/own/Bevel.h"
#include "tools/clips/ClipLibrary.h"

namespace {

constexpr int32_t kOrganizeFavoritesHelp = 2700;
constexpr int32_t kClipLibraryOptionsHelp = 37200;

// Builds a read-only path box for both organiser dialogs. The button-face colour shows that it
// cannot be edited, yet it remains a real edit control that a label's access key can focus and
// whose text can be copied.
TEdit* FolderEdit(TFormEx* form, const std::string& folder, int32_t left, int32_t top, int32_t width) {
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(left, top, width, 21);
    edit->SetReadOnly(true);
    edit->SetColor(static_cast<TColorValue>(GetSysColor(COLOR_BTNFACE)));
    edit->SetText(folder);
    edit->SetHint(folder);  // the whole path, for a box too narrow to show it
    return edit;
}

TLabel* NewLabel(TFormEx* form, const std::string& caption, int32_t left, int32_t top, int32_t width) {
    auto* label = new TLabel(form);
    label->SetParent(form);
    label->SetCaption(caption);
    label->SetBounds(left, top, width, 16);
    return label;
}

TButton* NewButton(TFormEx* form, const std::string& caption, int32_t left, int32_t top, int32_t width) {
    auto* button = new TButton(form);
    button->SetParent(form);
    button->SetCaption(caption);
    button->SetBounds(left, top, width, 25);
    return button;
}

// Walks the tree depth first, adding a folder before going into it, so a parent stands ahead of
// its subfolders. With folders A, A\B and C the result is "A", "A\B", "C" if the file system lists
// A first. Siblings come in the file system's order, unsorted.
void AddFolders(const std::string& root, const std::string& relative, std::vector<std::string>& out) {
    WIN32_FIND_DATAW entry{};
    const std::string here = relative.empty() ? root : root + "\\" + relative;
    HANDLE find = FindFirstFileW(WideFileName(here + "\\*").c_str(), &entry);
    // A folder that is missing or cannot be read adds nothing, and the walk goes on with its
    // siblings.
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        const std::string name = NarrowFileName(entry.cFileName);
        // These two entries stand for the folder itself and its parent; entering them would make
        // the recursion endless.
        if (name == "." || name == "..") continue;
        const std::string path = relative.empty() ? name : relative + "\\" + name;
        out.push_back(path);
        // A junction or link may lead back up the tree: it is listed, not entered.
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) AddFolders(root, path, out);
    } while (FindNextFileW(find, &entry));
    FindClose(find);
}

}  // namespace

std::vector<std::string> ListFavoriteFolders(const std::string& favoritesFolder) {
    // The list starts with the empty path, so it has at least one entry even if the folder does
    // not exist; ChooseFavoritesSubfolder takes a size of 1 to mean no subfolders.
    std::vector<std::string> out{std::string()};
    AddFolders(favoritesFolder, {}, out);
    return out;
}

std::string FavoriteFolderCaption(const std::string& favoritesFolder, const std::string& relative, bool first) {
    if (first) return ExtractFileName(favoritesFolder);
    // The level is the number of backslashes plus one: "Work" gets 5 blanks, and "Work\Drafts" has
    // one backslash, so "Drafts" follows 10 blanks.
    const size_t levels = static_cast<size_t>(std::count(relative.begin(), relative.end(), '\\')) + 1;
    const size_t slash = relative.rfind('\\');
    return std::string(5 * levels, ' ') + (slash == std::string::npos ? relative : relative.substr(slash + 1));
}

int32_t RemoveObsoleteFavorites(const std::vector<std::string>& shortcuts) {
    int32_t removed = 0;
    // The test comes before the decrement, so the unsigned index stops at 0 without wrapping and
    // an empty list skips the loop.
    for (size_t i = shortcuts.size(); i-- > 0;) {
        const std::string target = ResolveShellLink(shortcuts[i]);
        // A shortcut that cannot be read resolves to itself: it is kept, as is one whose document exists.
        if (target.empty() || target == shortcuts[i] || FileExists(target)) continue;
        // Only a deletion that succeeded is counted, so the result may be lower than the number of
        // obsolete shortcuts.
        if (DeleteFileW(WideFileName(shortcuts[i]).c_str())) ++removed;
    }
    return removed;
}

void ViewFolder(const std::string& folder) {
    // The folder is created first because the shell cannot open one that does not exist.
    ForceFolder(folder);
    ShellExecuteW(nullptr, L"open", WideFileName(folder).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// --- Organize Favorites -----------------------------------------------------------------------------------------

TOrgFavForm::TOrgFavForm(TComponent* owner, const std::string& favoritesFolder, TOrgFavActions actions)
    : TFormEx(owner), folder_(favoritesFolder), actions_(std::move(actions)) {
    SetCaption("Organize Favorites");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(379);
    SetClientHeight(113);
    SetHelpContext(kOrganizeFavoritesHelp);
    auto* label = NewLabel(this, "Favorites &folder:", 8, 11, 90);
    FldrEdt = FolderEdit(this, folder_, 100, 8, 210);
    // Ties the label to the box, so that the access key in the caption, Alt+F, moves the focus
    // there.
    label->SetFocusControl(FldrEdt);
    ViewBtn = NewButton(this, "&View...", 316, 7, 55);
    ViewBtn->OnClick = [this](TObject*) { ViewFolder(folder_); };
    auto* note = NewLabel(this,
                          "Note: the Velmoran Favorites folder does not contain actual documents but only links to your "
                          "favorite documents.",
                          8, 36, 363);
    // Auto-sizing is off so that the note keeps its fixed box; it ends at 36 + 28 = 64, just above
    // the line at 70.
    note->SetAutoSize(false);
    note->SetHeight(28);
    auto* bevel = new TBevel(this);
    bevel->SetParent(this);
    bevel->SetShape(bsTopLine);
    bevel->SetBounds(8, 70, 363, 2);
    AddBtn = NewButton(this, "&Add Documents...", 8, 80, 120);
    AddBtn->OnClick = [this](TObject*) { AddBtnClick(); };
    RmvBtn = NewButton(this, "&Remove Obsolete", 134, 80, 120);
    RmvBtn->OnClick = [this](TObject*) { RmvBtnClick(); };
    CloseBtn = NewButton(this, "Close", 296, 80, 75);
    // Esc acts as a click on this button. The modal result is not used by ShowOrganizeFavorites,
    // since the other buttons do their work at once.
    CloseBtn->SetCancel(true);
    CloseBtn->SetModalResult(mrOK);
}

void TOrgFavForm::AddBtnClick() {
    // Both actions are checked before any dialog opens, so the user is not asked for files that
    // could not be added.
    if (!actions_.chooseDocuments || !actions_.addFavorite) return;
    std::vector<std::string> files;
    if (!actions_.chooseDocuments(files) || files.empty()) return;
    std::string subfolder;
    // The subfolder is asked for once and applies to the whole batch; cancelling here adds none of
    // the chosen files.
    if (!ChooseFavoritesSubfolder(folder_, subfolder)) return;
    for (const std::string& file : files) actions_.addFavorite(file, subfolder);
}

void TOrgFavForm::RmvBtnClick() {
    if (actions_.favoriteShortcuts) RemoveObsoleteFavorites(actions_.favoriteShortcuts());
    // Called even when nothing was deleted, and independently of whether a shortcut list was
    // supplied.
    if (actions_.favoritesChanged) actions_.favoritesChanged();
    // The list it worked from is the menu's last one: a second pass would find nothing new until the menu is rebuilt.
    RmvBtn->SetEnabled(false);
}

// --- Add to Favorites -------------------------------------------------------------------------------------------

TAddToFavFrm::TAddToFavFrm(TComponent* owner, const std::string& favoritesFolder,
                           const std::vector<std::string>& folders)
    : TStdDlgForm(owner), folders_(folders) {
    // The form keeps its own copy of the folders, and list row i stands for folders_[i]. The list
    // box must therefore stay in the order given: sorting it by caption would make Chosen return
    // the wrong path.
    SetCaption("Add to Favorites");
    SetPosition(poScreenCenter);
    SetClientWidth(317);
    SetClientHeight(241);
    auto* label = NewLabel(this, "Choose a &folder:", 8, 6, 300);
    LstBx = new TListBox(this);
    LstBx->SetParent(this);
    LstBx->SetBounds(8, 24, 300, 173);
    LstBx->SetIntegralHeight(false);
    label->SetFocusControl(LstBx);
    for (size_t i = 0; i < folders_.size(); ++i)
        LstBx->Items().Add(FavoriteFolderCaption(favoritesFolder, folders_[i], i == 0));
    // The last choice is looked up by its exact relative path. If that folder has since been
    // renamed or removed, the selection falls back to row 0, the Favorites folder itself.
    const auto remembered = std::find(folders_.begin(), folders_.end(), Options().internal.lastFavSubfolder);
    LstBx->SetItemIndex(remembered == folders_.end() ? 0 : static_cast<int32_t>(remembered - folders_.begin()));
    // A double click on a folder closes the dialog just as OK does.
    LstBx->OnDblClick = [this](TObject*) { SetModalResult(mrOK); };
    DlgButtons()->CreateButtons();
}

std::string TAddToFavFrm::Chosen() {
    const int32_t index = LstBx->GetItemIndex();
    // Without a valid selection the result is the empty path, which callers read as the Favorites
    // folder itself.
    if (index < 0 || index >= static_cast<int32_t>(folders_.size())) return {};
    return folders_[static_cast<size_t>(index)];
}

bool AddToFavorites(const std::string& favoritesFolder, const std::vector<std::string>& folders) {
    TAddToFavFrm form(nullptr, favoritesFolder, folders);
    // Any result other than OK leaves the remembered subfolder as it was.
    if (form.ShowModal() != mrOK) return false;
    Options().internal.lastFavSubfolder = form.Chosen();
    return true;
}

bool ChooseFavoritesSubfolder(const std::string& favoritesFolder, std::string& subfolder) {
    std::vector<std::string> folders = ListFavoriteFolders(favoritesFolder);
    // One entry means only the Favorites folder itself, so there is nothing to choose; the
    // remembered subfolder is neither read nor changed.
    if (folders.size() <= 1) {
        subfolder.clear();
        return true;
    }
    // Sorting begins at the second entry because the first must remain the Favorites folder, which
    // the dialog captions by position. Whole relative paths are compared, ignoring case by the
    // user's locale, so a folder comes before its own subfolders: its path is the beginning of
    // theirs.
    std::sort(folders.begin() + 1, folders.end(), [](const std::string& a, const std::string& b) {
        return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) == CSTR_LESS_THAN;
    });
    // On cancel the caller's subfolder is left untouched.
    if (!AddToFavorites(favoritesFolder, folders)) return false;
    // AddToFavorites returns only a yes or no; the choice itself comes back through the option it
    // has just stored.
    subfolder = Options().internal.lastFavSubfolder;
    return true;
}

// --- Clip Library Options ---------------------------------------------------------------------------------------

TOrganizeClipLibForm::TOrganizeClipLibForm(TComponent* owner, const std::string& clipFolder)
    : TFormEx(owner), folder_(clipFolder) {
    SetCaption("Clip Library Options");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(378);
    SetClientHeight(96);
    SetHelpContext(kClipLibraryOptionsHelp);
    auto* label = NewLabel(this, "Clip Library &Folder:", 8, 11, 105);
    LocatEdt = FolderEdit(this, folder_, 114, 8, 200);
    label->SetFocusControl(LocatEdt);
    ViewBtn = NewButton(this, "&View...", 318, 7, 55);
    ViewBtn->OnClick = [this](TObject*) { ViewFolder(folder_); };
    RplcChkBx = new TCheckBox(this);
    RplcChkBx->SetParent(this);
    RplcChkBx->SetCaption("&Replace clip names As-You-Type");
    RplcChkBx->SetBounds(8, 38, 300, 17);
    // The box takes its state from the stored flag before the click handler is attached, so
    // setting it up does not write the option back.
    RplcChkBx->SetChecked((Options().misc.clipFlags & clfReplaceClipNames) != 0);
    RplcChkBx->OnClick = [this](TObject*) { RplcChkBxClick(); };
    CloseBtn = NewButton(this, "Close", 298, 64, 75);
    CloseBtn->SetCancel(true);
    // Closing with a cancel result undoes nothing, since the check box has already stored each
    // change.
    CloseBtn->SetModalResult(mrCancel);
    // Set last: until then RplcChkBxClick returns at once, so no click event raised during
    // construction can alter the flags.
    ready_ = true;
}

void TOrganizeClipLibForm::RplcChkBxClick() {
    if (!ready_) return;
    // A reference to the live option, so the change takes effect without a separate save step
    // here. Only the one bit is set or cleared and the other flags keep their values; the cast is
    // there because ~ works on a promoted integer wider than the 8-bit field.
    uint8_t& flags = Options().misc.clipFlags;
    if (RplcChkBx->Checked()) flags |= clfReplaceClipNames;
    else flags &= static_cast<uint8_t>(~clfReplaceClipNames);
}

void ShowOrganizeFavorites(const std::string& favoritesFolder, TOrgFavActions actions) {
    // The actions move into the form and live as long as it does, so whatever their callbacks
    // refer to must stay valid until the modal loop ends.
    TOrgFavForm form(nullptr, favoritesFolder, std::move(actions));
    form.ShowModal();
}

void ShowOrganizeClipLibrary(const std::string& clipFolder) {
    TOrganizeClipLibForm form(nullptr, clipFolder);
    form.ShowModal();
}
