/*
 * Plugs the Go To window into the command table and into the services of header and footer
 * editing. Removal takes back only entries that are still its own, then frees the window.
 */
#include "app/GoToSeams.h"

#include "app/DocDispatcher.h"
#include "commands/CommandManager.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/navigate/GoToForm.h"
#include "document/Doc.h"
#include "editing/headers/HeaderFooterEditing.h"
#include "foundation/CommandIds.h"
#include "foundation/Seam.h"

namespace {

// Go To works on the body text: a header or footer edited in place is left first.
void RunGoToCommand(int32_t) {
    TDoc* doc = ActiveDoc();
    if (!doc) return;
    if (doc->EditedHeaderFooter) CommandManager().ExecuteCommand(kCmdHeaderAndFooter);
    ShowGoToDialog();
}

void HideGoToWindow(TDoc&) {
    if (GoToFormExists() && GoToForm().Visible()) GoToForm().Hide();
}

}  // namespace

void InstallGoToSeams() {
    SetCommandHook(kCmdGoTo, RunGoToCommand);
    // The current answers are read, one member is changed and the whole set is installed again, so
    // the other members survive.
    THeaderFooterServices headers = Answers<THeaderFooterServices>();
    headers.hideSearchWindows = HideGoToWindow;
    Install<THeaderFooterServices>(headers);
}

void RemoveGoToSeams() {
    // A hook that someone else has set since then stays in place.
    if (CommandHook(kCmdGoTo) == RunGoToCommand) SetCommandHook(kCmdGoTo, nullptr);
    THeaderFooterServices headers = Answers<THeaderFooterServices>();
    if (headers.hideSearchWindows == HideGoToWindow) headers.hideSearchWindows = nullptr;
    Install<THeaderFooterServices>(headers);
    FreeGoToForm();
}

void RefreshGoToWindow() {
    if (GoToFormExists() && GoToForm().Visible()) GoToForm().Refresh();
}
