// OLE drag and drop of the document windows, wired to the command system.
#include "app/DocDropSeams.h"

#include <windows.h>

#include "app/CommandWiring.h"
#include "app/DocDispatcher.h"
#include "app/SoundManager.h"
#include "commands/CommandManager.h"
#include "commands/state/CommandContext.h"
#include "document/Doc.h"
#include "docwindow/DocFormMouse.h"
#include "docwindow/DocFormOleDrag.h"
#include "editing/OperationNames.h"
#include "editing/paste/Paste.h"
#include "editing/undo/Operation.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/CommandIds.h"

namespace {

TDocDropServices gDropOldDrop;
TDocMouseServices gDropOldMouse;
TPasteServices gDropOldPaste;
bool gDropSeamsInstalled = false;

void ActivateMuted(TDoc& doc) {
    TMutedSounds muted;
    ActivateDocument(&doc);
}

// The paste rule reads the drop flag, so the command state is read anew on both sides of it.
void PasteDrop() {
    TMutedSounds muted;
    TCommandManager& commands = CommandManager();
    commands.Flags |= cfPasteFromDrop;
    InvalidateCommandContext();
    try {
        commands.ExecuteCommand(kCmdPaste);
    } catch (...) {
        commands.Flags &= ~static_cast<uint32_t>(cfPasteFromDrop);
        InvalidateCommandContext();
        throw;
    }
    commands.Flags &= ~static_cast<uint32_t>(cfPasteFromDrop);
    InvalidateCommandContext();
}

bool Dropping() {
    return (CommandManager().Flags & cfPasteFromDrop) != 0;
}

void InsertDroppedFiles(void* drop, int mode) {
    if (TDocDispatcher* dispatcher = DocDispatcher()) dispatcher->OpenDroppedFiles(drop, mode);
}

// Files the paste finds go in with the drop flag cleared, so their own pastes are ordinary ones; Ctrl held at a
// drop asks for links to them instead of their contents.
void PasteDroppedFiles(void* drop) {
    TCommandManager& commands = CommandManager();
    const bool dropped = (commands.Flags & cfPasteFromDrop) != 0;
    commands.Flags &= ~static_cast<uint32_t>(cfPasteFromDrop);
    InvalidateCommandContext();
    const bool links = dropped && (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    InsertDroppedFiles(drop, links ? dfmInsertLinks : dfmInsertContents);
}

// One undo in either document takes back both the drop and the deletion, and shows the other document.
void DeleteMovedSource(TDoc& source, TOperation* drop) {
    TUndoHistory& history = source.UndoHistory();
    TOperation* before = history.Newest();
    {
        TCurrentDocScope current(&source);
        const uint8_t saved = history.NameOverride();
        history.SetNameOverride(onDragAndDrop);
        try {
            CommandManager().ExecuteCommand(kCmdDelete);
        } catch (...) {
            history.SetNameOverride(saved);
            throw;
        }
        history.SetNameOverride(saved);
    }
    TOperation* deletion = history.Newest();
    if (!drop || !deletion || deletion == before || drop->Doc == &source) return;
    deletion->Linked = drop;
    drop->Linked = deletion;
    deletion->DocAfterUndo = deletion->DocAfterRedo = drop->Doc;
    drop->DocAfterUndo = drop->DocAfterRedo = &source;
    drop->NameIndex = onDragAndDrop;
}

}  // namespace

void InstallDocDropSeams() {
    if (gDropSeamsInstalled) return;
    gDropSeamsInstalled = true;
    TDocDropServices drop = Answers<TDocDropServices>();
    gDropOldDrop = drop;
    drop.activateDoc = ActivateMuted;
    drop.pasteDrop = PasteDrop;
    drop.deleteMovedSource = DeleteMovedSource;
    drop.insertDroppedFiles = InsertDroppedFiles;
    Install<TDocDropServices>(drop);
    TDocMouseServices mouse = Answers<TDocMouseServices>();
    gDropOldMouse = mouse;
    mouse.startOleDrag = RunSelectionOleDrag;
    Install<TDocMouseServices>(mouse);
    TPasteServices paste = Answers<TPasteServices>();
    gDropOldPaste = paste;
    paste.dropping = Dropping;
    paste.openDroppedFiles = PasteDroppedFiles;
    Install<TPasteServices>(paste);
}

void RemoveDocDropSeams() {
    if (!gDropSeamsInstalled) return;
    gDropSeamsInstalled = false;
    TDocDropServices drop = Answers<TDocDropServices>();
    drop.activateDoc = gDropOldDrop.activateDoc;
    drop.pasteDrop = gDropOldDrop.pasteDrop;
    drop.deleteMovedSource = gDropOldDrop.deleteMovedSource;
    drop.insertDroppedFiles = gDropOldDrop.insertDroppedFiles;
    Install<TDocDropServices>(drop);
    TDocMouseServices mouse = Answers<TDocMouseServices>();
    mouse.startOleDrag = gDropOldMouse.startOleDrag;
    Install<TDocMouseServices>(mouse);
    TPasteServices paste = Answers<TPasteServices>();
    paste.dropping = gDropOldPaste.dropping;
    paste.openDroppedFiles = gDropOldPaste.openDroppedFiles;
    Install<TPasteServices>(paste);
}
