// The find commands run the find session on the active document. While one searches, Esc is a system-wide hot
// key that sets the command manager's cancel flag; the walk reads the flag, and only hot-key messages are let
// through meanwhile, so no other command can run inside a search.
#include "app/FindSeams.h"

#include <windows.h>

#include "commands/CommandManager.h"
#include "commands/CommandServices.h"
#include "commands/hotkeys/HotKeyManager.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/FindReplaceForm.h"
#include "foundation/CommandIds.h"
#include "foundation/Seam.h"
#include "foundation/strings/CodePages.h"
#include "framework/msgbox/MessageBox.h"
#include "tools/find/FindSession.h"

namespace {

// At most this often the pending hot keys are handled inside a search.
constexpr uint64_t kEscPollMs = 1000;

TDoc* FindTargetDoc() {
    const auto active = Answers<TCommandServices>().activeDoc;
    return active ? active() : nullptr;
}

bool EscPressed() {
    static uint64_t lastPoll = 0;
    const uint64_t now = GetTickCount64();
    if (now - lastPoll >= kEscPollMs) {
        lastPoll = now;
        MSG message;
        while (PeekMessageW(&message, nullptr, WM_HOTKEY, WM_HOTKEY, PM_REMOVE)) DispatchMessageW(&message);
    }
    return (CommandManager().Flags & cfCancelRequested) != 0;
}

// One searching command: Esc may stop it.
class TEscInterruptible {
public:
    TEscInterruptible() {
        CommandManager().Flags |= cfLongOperation;
        HotKeyManager().RegisterEscKey();
    }
    ~TEscInterruptible() {
        HotKeyManager().UnregisterEscKey();
        CommandManager().Flags &= ~(cfLongOperation | cfCancelRequested);
    }
    TEscInterruptible(const TEscInterruptible&) = delete;
    TEscInterruptible& operator=(const TEscInterruptible&) = delete;
};

void ToggleOption(uint8_t bit) {
    FindSession().optionFlags ^= bit;
    if (FindReplaceFormExists()) FindReplaceForm().Relayout();
    if (Answers<TCommandServices>().requestUIUpdate) Answers<TCommandServices>().requestUIUpdate();
}

void RunFindCommand(int32_t id) {
    TFindSession& session = FindSession();
    // A shown window's boxes are what the commands search for.
    if (FindReplaceFormExists() && FindReplaceForm().Visible()) FindReplaceForm().ReadBoxes();
    switch (id) {
        case kCmdFind3640: FindReplaceForm().ShowTab(ftFind); return;
        case kCmdReplace: FindReplaceForm().ShowTab(ftReplace); return;
        case kCmdFindWholeWords: ToggleOption(ffWholeWords); return;
        case kCmdFindExactMatch: ToggleOption(ffExactMatch); return;
        case kCmdFindWildcards: ToggleOption(ffWildcards); return;
        default: break;
    }
    TFindCommandKind kind = fkFindNext;
    if (id == kCmdReplaceNext) kind = fkReplaceNext;
    if (id == kCmdRedoLastFindReplaceOperation) kind = fkRepeatLast;
    if (id == kCmdReplaceAllNextOccurrences) kind = fkReplaceAllNext;
    {
        TEscInterruptible esc;
        session.ExecuteFindCommand(FindTargetDoc(), kind);
    }
    if (FindReplaceFormExists()) FindReplaceForm().ShowBoxes();
}

constexpr int32_t kFindCommands[] = {kCmdFind3640,
                                     kCmdReplace,
                                     kCmdFindNext,
                                     kCmdReplaceNext,
                                     kCmdRedoLastFindReplaceOperation,
                                     kCmdReplaceAllNextOccurrences,
                                     kCmdFindWholeWords,
                                     kCmdFindExactMatch,
                                     kCmdFindWildcards};

TFindUi ShellFindUi() {
    TFindUi ui;
    ui.confirm = [](int id) {
        return MsgBoxOptional(OptionalMessage(id).text, mkConfirmation, static_cast<uint8_t>(id)) == mrYes;
    };
    ui.inform = [](const std::wstring& text) { MsgBox(WideToCodePage(text, DefaultCodePage()), mkInformation, mbOK); };
    ui.showWindow = [](TFindTab tab, bool focusReplace) { FindReplaceForm().ShowTab(tab, focusReplace); };
    ui.escPressed = EscPressed;
    return ui;
}

}  // namespace

void InstallFindSeams() {
    FindSession().ui = ShellFindUi();
    for (int32_t id : kFindCommands) SetCommandHook(id, RunFindCommand);
    FindReplaceForm().activeDoc = FindTargetDoc;
}

void RemoveFindSeams() {
    for (int32_t id : kFindCommands)
        if (CommandHook(id) == RunFindCommand) SetCommandHook(id, nullptr);
    FindSession().ui = {};
    FreeFindReplaceForm();
}
