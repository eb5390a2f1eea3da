// The find commands run the find session on the active document. While one searches, Esc is a system-wide hot
// key that sets the command manager's cancel flag; the walk reads the flag, and only hot-key messages are let
// through meanwhile, so no other command can run inside a search.
#include "app/FindSeams.h"

#include <windows.h>

#include "app/DocDispatcher.h"
#include "app/FindPanelSeams.h"
#include "app/OptionsHolder.h"

#include "commands/CommandManager.h"
#include "commands/CommandServices.h"
#include "commands/hotkeys/HotKeyManager.h"
#include "commands/procedures/Procedures.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/FindReplaceForm.h"
#include "document/Doc.h"
#include "document/services/DocServices.h"
#include "docwindow/panels/FindPanel.h"
#include "foundation/CommandIds.h"
#include "foundation/Seam.h"
#include "foundation/strings/CodePages.h"
#include "framework/msgbox/MessageBox.h"
#include "tools/find/FindSession.h"

namespace {

// At most this often the pending hot keys are handled inside a search.
constexpr uint64_t kEscPollMs = 1000;

// The window's place from the settings, given to it when it is made.
struct TStoredPlace {
    bool known = false;
    int32_t x = 0, y = 0;
};
TStoredPlace gStoredPlace;

void ClearSearchStarts();

// The window is made the first time a command needs it, not at start-up, where making it hidden was a tenth of
// the time to the first paint; it gets the stored place and the histories then.
// The stored place, and the session's texts and histories in the boxes.
void TakeStoredPlace(TFindReplaceForm& form) {
    if (gStoredPlace.known) {
        form.SavedLeft = gStoredPlace.x;
        form.SavedTop = gStoredPlace.y;
    }
    form.ShowBoxes();
}

TFindReplaceForm& FindForm() {
    const bool made = FindReplaceFormExists();
    TFindReplaceForm& form = FindReplaceForm();
    if (!made) {
        form.closed = ClearSearchStarts;
        TakeStoredPlace(form);
    }
    return form;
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

// The Find and Replace commands and the session's need of the window: the Control Board's find pane when it
// serves instead, else the window.
void ShowFindUi(TFindTab tab, bool focusReplace) {
    if (UseFindPane(tab)) return;
    FindForm().ShowTab(tab, focusReplace);
}

void RunFindCommand(int32_t id) {
    TFindSession& session = FindSession();
    // A shown window's boxes are what the commands search for.
    if (FindReplaceFormExists() && FindReplaceForm().Visible()) FindReplaceForm().ReadBoxes();
    switch (id) {
        case kCmdFind3640: ShowFindUi(ftFind, false); return;
        case kCmdReplace: ShowFindUi(ftReplace, false); return;
        // The window on its current tab; the find pane, once built, stands aside for it.
        case kCmdOpenFindReplaceDialog: FindForm().ShowTab(FindForm().tab); return;
        case kCmdFindWholeWords: ToggleOption(ffWholeWords); return;
        case kCmdFindExactMatch: ToggleOption(ffExactMatch); return;
        case kCmdFindWildcards: ToggleOption(ffWildcards); return;
        default: break;
    }
    // The pane on show counts as a search already set up: Find Next searches instead of opening the window.
    if (FindPanelShown()) {
        session.findRan = true;
        if (session.longLayout) session.replaceRan = true;
    }
    TFindCommandKind kind = fkFindNext;
    if (id == kCmdReplaceNext) kind = fkReplaceNext;
    if (id == kCmdRedoLastFindReplaceOperation) kind = fkRepeatLast;
    if (id == kCmdReplaceAllNextOccurrences) kind = fkReplaceAllNext;
    {
        TEscInterruptible esc;
        session.ExecuteFindCommand(ShellActiveDoc(), kind);
    }
    if (FindReplaceFormExists()) {
        FindReplaceForm().ShowBoxes();
        FindReplaceForm().UpdateScopeLabel();
    }
}

constexpr int32_t kFindCommands[] = {kCmdFind3640,
                                     kCmdReplace,
                                     kCmdFindNext,
                                     kCmdReplaceNext,
                                     kCmdRedoLastFindReplaceOperation,
                                     kCmdReplaceAllNextOccurrences,
                                     kCmdFindWholeWords,
                                     kCmdFindExactMatch,
                                     kCmdFindWildcards,
                                     kCmdOpenFindReplaceDialog};

// Browsing by "Find": the window's pattern searched in the command's direction, the window's own direction
// kept; without a pattern the window opens.
void BrowseFind(TDoc& doc, bool next) {
    TFindSession& session = FindSession();
    TFindReplaceForm& form = FindForm();
    if (form.Visible()) form.ReadBoxes();
    form.tab = ftFind;
    if (session.findText.empty()) {
        form.ShowTab(ftFind);
        return;
    }
    const uint8_t flags = session.optionFlags;
    session.optionFlags = next ? flags & ~ffBackward : flags | ffBackward;
    {
        TEscInterruptible esc;
        session.FindNext(doc);
    }
    session.optionFlags = flags;
    doc.ClearSearchStart();
    if (form.Visible()) {
        form.Relayout();
        form.ShowBoxes();
    }
}

// The window closed: the next search starts a new series in every document.
void ClearSearchStarts() {
    if (TDocDispatcher* d = DocDispatcher())
        for (int32_t i = 0; i < d->DocCount(); ++i) d->Doc(i)->ClearSearchStart();
}

TFindUi ShellFindUi() {
    TFindUi ui;
    ui.confirm = [](int id) {
        return MsgBoxOptional(OptionalMessage(id).text, mkConfirmation, static_cast<uint8_t>(id)) == mrYes;
    };
    ui.inform = [](const std::wstring& text) { MsgBox(WideToCodePage(text, DefaultCodePage()), mkInformation, mbOK); };
    ui.showWindow = ShowFindUi;
    ui.escPressed = EscPressed;
    ui.browsing = [] { return (CommandManager().Flags & cfBrowsing) != 0; };
    ui.scopeChoice = [] { return FindReplaceFormExists() ? FindReplaceForm().ScopeChoice() : -1; };
    return ui;
}

}  // namespace

void InstallFindSeams() {
    FindSession().ui = ShellFindUi();
    for (int32_t id : kFindCommands) SetCommandHook(id, RunFindCommand);
    Install<TBrowseFindServices>({BrowseFind});
}

void RemoveFindSeams() {
    for (int32_t id : kFindCommands)
        if (CommandHook(id) == RunFindCommand) SetCommandHook(id, nullptr);
    FindSession().ui = {};
    Install<TBrowseFindServices>({});
    FreeFindReplaceForm();
    gStoredPlace = {};
}

void TakeFindSettings(const TFindReplaceState& stored) {
    TFindSession& session = FindSession();
    session.optionFlags = stored.flags;
    session.longLayout = stored.size != 0;
    // From the last item to the first through the history rule, so the first stays on top.
    auto load = [&](const std::vector<std::wstring>& items, std::vector<std::wstring>& history, std::wstring& box) {
        history.clear();
        for (auto item = items.rbegin(); item != items.rend(); ++item) {
            box = *item;
            session.AddToHistory(history, box);
        }
        box.clear();
    };
    load(stored.finds, session.findHistory, session.findText);
    load(stored.replaces, session.replaceHistory, session.replaceText);
    if (stored.x != TFloatingNonModalForm::kNoPosition && stored.y != TFloatingNonModalForm::kNoPosition)
        gStoredPlace = {true, stored.x, stored.y};
    if (FindReplaceFormExists()) TakeStoredPlace(FindReplaceForm());
}

void KeepFindSettings(TFindReplaceState& stored) {
    const TFindSession& session = FindSession();
    stored.flags = session.optionFlags;
    stored.size = session.longLayout ? 1 : 0;
    stored.finds = session.findHistory;
    stored.replaces = session.replaceHistory;
    // Where the window stood when it was shown this time, else the place it was given.
    if (FindReplaceFormExists()) {
        const TFindReplaceForm& form = FindReplaceForm();
        if (form.ShowCount > 0) {
            stored.x = form.Left();
            stored.y = form.Top();
            return;
        }
        if (form.SavedLeft != TFloatingNonModalForm::kNoPosition) {
            stored.x = form.SavedLeft;
            stored.y = form.SavedTop;
            return;
        }
    }
    if (gStoredPlace.known) {
        stored.x = gStoredPlace.x;
        stored.y = gStoredPlace.y;
    }
}
