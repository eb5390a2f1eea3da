// The shell's watcher of the documents.
#include "app/ShellWatcher.h"

#include "app/DocDispatcher.h"
#include "app/MainForm.h"
#include "commands/CommandManager.h"
#include "dialogs/insert/InsertSymbolForm.h"
#include "document/services/DocWatcher.h"
#include "formats/DocFileServices.h"
#include "foundation/Seam.h"
#include "framework/themes/PreviewPictures.h"
#include "tools/clips/ClipLibrary.h"

namespace {

class TShellWatcher final : public TDocWatcher {
public:
    void ModifiedChanged(TDoc&) override { RequestInterfaceRefresh(); }

    void InterfaceStale(bool now) override {
        if (now) {
            RefreshInterfaceNow();
        } else {
            RequestInterfaceRefresh();
        }
    }

    // The status bar's texts are read by the refresh.
    void StatusChanged() override { RequestInterfaceRefresh(); }

    void ColorsChanged() override {
        FreePreviewPictures();  // drawn in the palette's colours
        if (TDocDispatcher* d = DocDispatcher()) d->RelayoutAllDocs();
    }

    void FontsReloaded() override {
        if (TDocDispatcher* d = DocDispatcher()) d->ReformatAllDocs();
        if (SymbolsWindowExists()) SymbolsWindow().RefreshFonts();
    }

    // A clip saved into the library is listed at once: a library already read is read again.
    void ClipLibraryChanged() override {
        const auto folder = Answers<TDocFileServices>().clipLibraryFolder;
        if (!ClipLibraryExists() || !ClipLibrary().root || !folder) return;
        ClipLibrary().Rescan(folder());
        RequestInterfaceRefresh();
    }

    void DocListChanged() override {
        CommandManager().Flags |= cfWindowListStale;
        RequestInterfaceRefresh();
    }
};

TShellWatcher gWatcher;
bool gWatching = false;

}  // namespace

void InstallShellWatcher() {
    if (!gWatching) TWatchers<TDocWatcher>::Add(gWatcher);
    gWatching = true;
}

void RemoveShellWatcher() {
    if (gWatching) TWatchers<TDocWatcher>::Remove(gWatcher);
    gWatching = false;
}
