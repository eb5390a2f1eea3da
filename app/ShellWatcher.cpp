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

void RequestRefresh() {
    if (MainForm()) MainForm()->RequestUIUpdate();
}

class TShellWatcher final : public TDocWatcher {
public:
    void ModifiedChanged(TDoc&) override { RequestRefresh(); }

    void InterfaceStale(bool now) override {
        if (!MainForm()) return;
        if (now) {
            MainForm()->UpdateUI();
        } else {
            MainForm()->RequestUIUpdate();
        }
    }

    // The status bar's texts are read by the refresh.
    void StatusChanged() override { RequestRefresh(); }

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
        RequestRefresh();
    }

    void DocListChanged() override {
        CommandManager().Flags |= cfWindowListStale;
        RequestRefresh();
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
