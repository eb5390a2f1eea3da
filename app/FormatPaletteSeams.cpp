// The Format Palette's wiring. The palette reads its stored value from the settings the program loaded, and the
// document window's format-picking tool adds the clicked character format as a new item.
#include "app/FormatPaletteSeams.h"

#include "app/OptionsHolder.h"
#include "commands/CommandManager.h"
#include "commands/CommandServices.h"
#include "commands/executors/FormatPaletteCommands.h"
#include "commands/executors/ViewCommands.h"
#include "commands/hotkeys/HotKeyManager.h"
#include "commands/state/CommandContext.h"
#include "dialogs/format/FormatPalManager.h"
#include "dialogs/format/FormatPalette.h"
#include "docwindow/DocFormMouse.h"
#include "docwindow/DocHitTest.h"
#include "document/Doc.h"
#include "foundation/Seam.h"
#include "foundation/settings/Settings.h"

namespace {

// Makes a repeated install, or a removal without an install, do nothing.
bool gInstalled = false;

// Looked up when the palette asks, not at installation, so it reads the load storage in use at
// that time; a missing value gives an empty string.
std::string StoredFormatPalette() {
    return OptionsHolder().GetLoadStorage().ReadChunkedString("FormatPalette", "");
}

// Takes the character format at the hit position, not that of the selection. The update request is
// optional and is tested before the call.
void AddFormatToPalette(TDoc& doc, const TDocHitTestRec& r) {
    TCharFormatRec format;
    doc.GetCharFormatAtPos(r.Pos, format);
    AddPaletteFormat(&format);
    if (const auto request = Answers<TCommandServices>().requestUIUpdate) request();
}

}  // namespace

void FillFormatPaletteContext(TCommandContext& c) {
    const TFormatPalette& palette = FormatPalette();
    c.formatPaletteCount = palette.Count();
    // The palette counts as default as long as it isn't marked modified, whatever its number of
    // items.
    c.formatPaletteIsDefault = !palette.Modified;
}

// The callbacks capture nothing and look up the document, the mouse tool and the services at each
// call, so they follow a change of document without being connected again.
void ConnectFormatPalManager(TFormatPalManager& pane) {
    pane.OnCommand = [](int32_t id) { CommandManager().ExecuteCommand(id); };
    pane.BrushOn = [] { return CurrentCommandContext().mouseTool == mtFormatBrush; };
    pane.DocHasSelection = [] {
        TDoc* doc = CurrentDoc();
        return doc && doc->HasSelection();
    };
    pane.LoadIntoBrush = [](int index) {
        LoadPaletteItemIntoBrush(index);
        // Loading the brush from the pane runs no command here, so the update of the command
        // states is asked for explicitly.
        if (const auto request = Answers<TCommandServices>().requestUIUpdate) request();
    };
    pane.FocusDocument = [] {
        if (const auto focus = Answers<TViewCommandHooks>().focusActiveDoc) focus();
    };
    pane.HotKeyText = [](int32_t code) { return HotKeyManager().HotKeyText(static_cast<uint32_t>(code)); };
    // Comes last, so the pane refreshes with all its callbacks in place.
    pane.Refresh();
}

void InstallFormatPaletteSeams() {
    if (gInstalled) return;
    gInstalled = true;
    Install<TFormatPaletteStoreServices>({StoredFormatPalette});
    // Only one answer of the mouse services is changed; the rest are installed again as read.
    TDocMouseServices mouse = Answers<TDocMouseServices>();
    mouse.addFormatToPalette = AddFormatToPalette;
    Install<TDocMouseServices>(mouse);
}

void RemoveFormatPaletteSeams() {
    if (!gInstalled) return;
    gInstalled = false;
    // The palette is freed while its store service is still installed, and the service is emptied
    // afterwards.
    FreeFormatPalette();
    Install<TFormatPaletteStoreServices>({});
    TDocMouseServices mouse = Answers<TDocMouseServices>();
    // An answer set by other code since the installation is left in place.
    if (mouse.addFormatToPalette == AddFormatToPalette) mouse.addFormatToPalette = nullptr;
    Install<TDocMouseServices>(mouse);
}
