#include "app/DocWindowSeams.h"

#include <windows.h>

#include "app/DocDispatcher.h"
#include "app/StatusMessages.h"
#include "commands/CommandManager.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocWindowServices.h"
#include "document/Doc.h"

namespace {

// The open document (searched from the last) whose usable window is the activated one; none otherwise.
void WindowActivated(void* window) {
    TDoc* found = nullptr;
    if (window && DocDispatcher()) {
        for (int32_t i = DocDispatcher()->DocCount() - 1; i >= 0 && !found; --i) {
            TDoc* doc = DocDispatcher()->Doc(i);
            TDocForm* form = doc ? FormOf(*doc) : nullptr;
            if (form && form->IsUsable() && form->HandleAllocated() && form->Handle() == window) found = doc;
        }
    }
    SetActiveDoc(found);
}

// The document the dispatcher made active comes to the front in its window; one just read shows in it now.
void ActivateDocWindow(TDoc& doc) {
    TDocForm* form = FormOf(doc);
    if (!form || !form->IsUsable() || !form->HandleAllocated()) return;
    if (!form->DocumentShown()) form->ShowDocument();
    HWND window = static_cast<HWND>(form->Handle());
    if (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_MDICHILD)
        SendMessageA(GetParent(window), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(window), 0);
}

std::string CommandName(int32_t id) {
    return CommandManager().GetCommandHint(id, false, false, false);
}

}  // namespace

void InstallDocWindowSeams() {
    TDocWindowServices window = Answers<TDocWindowServices>();
    window.windowActivated = WindowActivated;
    window.commandName = CommandName;
    window.showStatusMessage = ShowStatusMessage;
    Install<TDocWindowServices>(window);
    TDispatcherServices dispatcher = Answers<TDispatcherServices>();
    dispatcher.activateDoc = ActivateDocWindow;
    Install<TDispatcherServices>(dispatcher);
}

void RemoveDocWindowSeams() {
    TDispatcherServices dispatcher = Answers<TDispatcherServices>();
    if (dispatcher.activateDoc == ActivateDocWindow) dispatcher.activateDoc = nullptr;
    Install<TDispatcherServices>(dispatcher);
    TDocWindowServices window = Answers<TDocWindowServices>();
    window.windowActivated = nullptr;
    window.commandName = nullptr;
    window.showStatusMessage = nullptr;
    Install<TDocWindowServices>(window);
}
