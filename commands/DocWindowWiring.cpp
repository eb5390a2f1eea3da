#include "commands/DocWindowWiring.h"

#include "commands/CommandManager.h"
#include "foundation/CommandIds.h"
#include "commands/procedures/FileProcedures.h"
#include "commands/hotkeys/HotKeyInstall.h"
#include "commands/hotkeys/HotKeyManager.h"
#include "commands/hotkeys/HotKeyServices.h"
#include "commands/executors/DataCommands.h"
#include "commands/executors/ViewModeCommands.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocFormMouse.h"
#include "docwindow/DocWindowServices.h"
#include "document/Doc.h"

namespace {

bool Swallows() {
    return HotKeyManager().SwallowsCharacter();
}

bool AltEntry() {
    return HotKeyManager().AltEntryActive;
}

void Execute(int32_t id) {
    CommandManager().ExecuteCommand(id);
}

bool LongOperation() {
    return (CommandManager().Flags & cfLongOperation) != 0;
}

// The Alt entry types into the current document's window.
void InsertByCode(const std::string& text) {
    if (TDoc* doc = CurrentDoc())
        if (TDocForm* form = FormOf(*doc)) form->InsertCharByCode(text);
}

// Through the dispatcher, which keeps the list of open documents.
void RemoveClosedDoc(TDoc& doc) {
    if (Answers<TFileCommandServices>().removeDoc)
        Answers<TFileCommandServices>().removeDoc(doc);
    else delete &doc;
}

bool Enabled(int32_t id) {
    return CommandManager().IsCommandEnabled(id);
}

bool MainFullScreen() {
    return Answers<TViewModeServices>().fullScreen && Answers<TViewModeServices>().fullScreen();
}

bool WindowUsable(TDoc* doc) {
    TDocForm* form = doc ? FormOf(*doc) : nullptr;
    return !form || form->IsUsable();
}

// ---- the mouse: the main window's tool and the hot-key chord a press forgets
uint8_t MainMouseTool() {
    return Answers<TViewModeServices>().mouseTool ? static_cast<uint8_t>(Answers<TViewModeServices>().mouseTool()) : 0;
}

void ClearKeyChord() {
    HotKeyManager().Chord = 0;
}

// A Ctrl+click on a web address runs the link command with the address's text.
void ExecuteWithText(int32_t id, const std::string& text) {
    std::string data = text;
    CommandManager().ExecuteCommandWithData(id, &data);
}

void ZoomStepAt(bool zoomIn, const TZoomAnchor& anchor, int32_t step) {
    TZoomStepParam param;
    param.zoomIn = zoomIn;
    param.anchor = &anchor;
    param.step = step;
    CommandManager().ExecuteCommandWithData(kCmdZoomStep, &param);
}

}  // namespace

void InstallDocWindowCommands() {
    TDocWindowServices window = Answers<TDocWindowServices>();
    window.hotKeyMessage = HotKeyMessage;
    window.swallowsCharacter = Swallows;
    window.altEntryActive = AltEntry;
    window.executeCommand = Execute;
    window.longOperationRunning = LongOperation;
    window.removeDoc = RemoveClosedDoc;
    window.commandEnabled = Enabled;
    window.fullScreen = MainFullScreen;
    Install<TDocWindowServices>(window);
    THotKeyServices keys = Answers<THotKeyServices>();
    keys.insertCharByCode = InsertByCode;
    keys.docWindowUsable = WindowUsable;
    Install<THotKeyServices>(keys);
    TDocMouseServices mouse = Answers<TDocMouseServices>();
    mouse.mouseTool = MainMouseTool;
    mouse.clearKeyChord = ClearKeyChord;
    mouse.executeCommandWithData = ExecuteWithText;
    mouse.zoomStep = ZoomStepAt;
    Install<TDocMouseServices>(mouse);
}
