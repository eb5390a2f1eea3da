// The clip library pane's side of the shell: the clip commands, the clip the rename command acts on, the states
// the pane decides, and the favourites and clip-library organiser dialogs on their commands.
#include "app/ClipPaneSeams.h"

#include <windows.h>
#include <shellapi.h>

#include "app/DocDispatcher.h"
#include "app/MainForm.h"
#include "commands/CommandManager.h"
#include "commands/CommandServices.h"
#include "commands/executors/ViewCommands.h"
#include "commands/menus/DynamicMenus.h"
#include "commands/procedures/FileProcedures.h"
#include "commands/procedures/ProceduresClips.h"
#include "commands/procedures/ProceduresHooks.h"
#include "commands/state/CommandContext.h"
#include "dialogs/StrEditForm.h"
#include "dialogs/clips/ClipLibPanel.h"
#include "dialogs/clips/ClipPreviewWindow.h"
#include "dialogs/clips/OrganizeForms.h"
#include "docwindow/TypingPopups.h"
#include "docwindow/panels/ControlBoard.h"
#include "docwindow/panels/ControlBoardTabs.h"
#include "document/Doc.h"
#include "editing/commands/PictureShapes.h"
#include "document/services/DocWatcher.h"
#include "formats/DocFileServices.h"
#include "foundation/CommandIds.h"
#include "foundation/Seam.h"
#include "foundation/Watchers.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/ShellLinks.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/StringList.h"
#include "framework/dialogs/CommonDialogs.h"

namespace {

TClipLibraryServices gOldClips;
TTypingPopupServices gOldPopups;
bool gInstalled = false;

std::string ClipFolder() {
    const auto folder = Answers<TDocFileServices>().clipLibraryFolder;
    return folder ? folder() : std::string();
}

std::string HighlightedClip() {
    TClipLibPanel* panel = ClipLibPanel();
    return panel ? panel->HighlightedClip() : std::string();
}

// A clip's name becomes a file name: the characters no file name may hold are refused.
bool ValidClipName(const std::string& name) {
    if (name.empty() || name.find_first_of("\\/:*?\"<>|") != std::string::npos || name.back() == '.' ||
        name.back() == ' ') {
        MsgBoxError("A clip name cannot be empty, cannot end with a period or a space and cannot contain any of the "
                    "following characters: \\ / : * ? \" < > |");
        return false;
    }
    return true;
}

bool EditClipName(std::string& name) {
    return EditString("Rename Clip", name, 0, ValidClipName);
}

// A clip that cannot be read shows no window: the pop-up stays as it was.
void PreviewClip(const std::string& path) {
    ShowClipPreview(path);
}

void RefreshSoon() {
    if (const auto request = Answers<TCommandServices>().requestUIUpdate) request();
}

// The renamed clip stays the highlighted one; the library is read again and the list follows.
void ClipRenamed(const std::string& path) {
    Options().misc.recentClip = path;
    Tell(&TDocWatcher::ClipLibraryChanged);
    RefreshSoon();
}

void RunInsertClip(int32_t) {
    TDoc* doc = CurrentDoc();
    if (!doc) return;
    InsertClipCommand(*doc);
    // The user goes on typing where the clip went in.
    if (const auto focus = Answers<TViewCommandHooks>().focusActiveDoc) focus();
    RefreshSoon();
}

void RunDeleteClip(int32_t) {
    DeleteClipCommand();
    RefreshSoon();
}

// A document clip opens as a document (an open one comes to the front); a picture opens in the program the shell
// gives it.
void RunEditClip(int32_t) {
    const std::string path = HighlightedClip();
    if (path.empty()) return;
    if (GetPictureFileKind(path) == pfkNone) {
        if (TDocDispatcher* d = DocDispatcher()) d->OpenFile(path);
        return;
    }
    const auto result = reinterpret_cast<intptr_t>(
        ShellExecuteW(nullptr, L"open", WideFileName(path).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result <= 32) MsgBoxErrorFmt("Unable to launch editor for clip \"%s\".", RemoveFileExt(ExtractFileName(path)));
}

void RunClipLibraryOptions(int32_t) {
    ShowOrganizeClipLibrary(ClipFolder());
    // The folder may have been changed in the shell meanwhile.
    Tell(&TDocWatcher::ClipLibraryChanged);
    RefreshSoon();
}

void FavoritesChanged() {
    CommandManager().Flags |= cfFavouritesStale;
    RefreshSoon();
}

// A shortcut named after the document in the subfolder; a name taken by a shortcut to another document gets a
// number.
void AddFavoriteShortcut(const std::string& file, const std::string& subfolder) {
    std::string folder = FavouritesFolder();
    if (!subfolder.empty()) folder += "\\" + subfolder;
    ForceFolder(folder);
    const std::string title = RemoveFileExt(ExtractFileName(file));
    std::string link = folder + "\\" + title + ".lnk";
    for (int n = 2; FileExists(link) && ResolveShellLink(link) != file; ++n)
        link = folder + "\\" + title + " (" + std::to_string(n) + ").lnk";
    if (!CreateShortcut(link, file, {}, {}, ExtractFilePath(file)))
        MsgBoxErrorFmt("Unable to add \"%s\" to Favorites.", file);
    FavoritesChanged();
}

// The main window's open dialog, borrowed with its own title, which it gets back however the dialog ends.
bool ChooseFavoriteDocuments(std::vector<std::string>& files) {
    const auto open = Answers<TFileCommandServices>().openDialog;
    TMainForm* form = MainForm();
    if (!open || !form || !form->OpenDocDlg) return false;
    TOpenDialog& dialog = *form->OpenDocDlg;
    const std::string title = dialog.Title;
    dialog.Title = "Add Documents To Favorites";
    dialog.SetFileName({});
    int32_t filter = 0;
    bool readOnly = false;
    const bool chosen = open(files, filter, readOnly);
    dialog.Title = title;
    return chosen;
}

std::vector<std::string> FavoriteShortcuts() {
    std::vector<std::string> out;
    if (const TStringList* list = CommandManager().Favourites.get())
        for (int i = 0; i < list->GetCount(); ++i) out.push_back((*list)[i]);
    return out;
}

void RunOrganizeFavorites(int32_t) {
    TOrgFavActions actions;
    actions.chooseDocuments = ChooseFavoriteDocuments;
    actions.addFavorite = AddFavoriteShortcut;
    actions.favoriteShortcuts = FavoriteShortcuts;
    actions.favoritesChanged = FavoritesChanged;
    ShowOrganizeFavorites(FavouritesFolder(), std::move(actions));
}

void RunAddToFavorites(int32_t) {
    TDoc* doc = CurrentDoc();
    if (!doc || doc->FileName.empty()) return;
    std::string subfolder;
    if (!ChooseFavoritesSubfolder(FavouritesFolder(), subfolder)) return;
    AddFavoriteShortcut(doc->FileName, subfolder);
}

// The quick tables are the clips of the library's "Tables" folder: that folder is shown in the Clip Library,
// where they are inserted and edited as any clip.
void RunEditQuickTables(int32_t) {
    ShowControlBoardTab(btClipLibrary);
    const std::string folder = ClipFolder();
    if (TClipLibPanel* panel = ClipLibPanel(); panel && !folder.empty()) panel->SelectFolder(folder + "\\Tables");
    MsgBoxInfo("Quick Tables are stored under the \"Tables\" folder of the Clip Library. They can be inserted directly "
               "from the Clip Library panel. Quick Tables can be also edited as any other clip of the Clip Library.");
}

// The Favorites sub-menu's own item: enabled while its commands are there, it opens the sub-menu and runs nothing.
void RunFavoritesMenu(int32_t) {}

constexpr struct {
    int32_t id;
    TCommandHook hook;
} kHooks[] = {{kCmdInsertClip, RunInsertClip},
              {kCmdDeleteClip, RunDeleteClip},
              {kCmdEditClip, RunEditClip},
              {kCmdClipLibraryOptions, RunClipLibraryOptions},
              {kCmdOrganizeFavorites, RunOrganizeFavorites},
              {kCmdAddToFavorites, RunAddToFavorites},
              {kCmdFavorites, RunFavoritesMenu},
              {kCmdEditQuickTables, RunEditQuickTables}};

}  // namespace

void FillClipPaneContext(TCommandContext& c) {
    TClipLibPanel* panel = ClipLibPanel();
    c.clipLibraryShown = panel && panel->Visible() && panel->Parent() && panel->Parent()->Visible();
    c.clipsInFolder = panel && panel->FolderHasClips();
    c.recentClip = !ClipToInsert().empty();
}

void InstallClipPaneSeams() {
    if (gInstalled) return;
    gInstalled = true;
    TClipLibraryServices clips = Answers<TClipLibraryServices>();
    gOldClips = clips;
    clips.highlightedClip = HighlightedClip;
    clips.editClipName = EditClipName;
    clips.clipRenamed = ClipRenamed;
    Install<TClipLibraryServices>(clips);
    TTypingPopupServices popups = Answers<TTypingPopupServices>();
    gOldPopups = popups;
    popups.previewClip = PreviewClip;
    Install<TTypingPopupServices>(popups);
    for (const auto& entry : kHooks) SetCommandHook(entry.id, entry.hook);
}

void RemoveClipPaneSeams() {
    if (!gInstalled) return;
    gInstalled = false;
    Install<TClipLibraryServices>(gOldClips);
    TTypingPopupServices popups = Answers<TTypingPopupServices>();
    if (popups.previewClip == PreviewClip) popups.previewClip = gOldPopups.previewClip;
    Install<TTypingPopupServices>(popups);
    for (const auto& entry : kHooks)
        if (CommandHook(entry.id) == entry.hook) SetCommandHook(entry.id, nullptr);
}
