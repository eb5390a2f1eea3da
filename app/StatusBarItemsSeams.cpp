// The status bar reads its items from the options, so each change the dialog shows goes there and the bar is
// laid out again; OK saves the choice with the other options.
#include "app/StatusBarItemsSeams.h"

#include "app/OptionsHolder.h"
#include "app/StatusBar.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/options/StatusBarItemsForm.h"
#include "foundation/CommandIds.h"
#include "foundation/settings/Options.h"

namespace {

void ShowStatusBarItems(uint32_t items) {
    Options().view.sbarPanels = static_cast<int32_t>(items);
    if (TStatusBar* bar = MainStatusBar()) {
        bar->UpdateLayout();
        bar->Invalidate();
    }
}

void RunStatusBarItems(int32_t) {
    auto items = static_cast<uint32_t>(Options().view.sbarPanels);
    if (!ShowStatusBarItemsDialog(items, ShowStatusBarItems)) return;
    ShowStatusBarItems(items);
    OptionsHolder().SaveOptions();
}

}  // namespace

void InstallStatusBarItemsSeams() {
    SetCommandHook(kCmdCustomizeStatusBar, RunStatusBarItems);
}

void RemoveStatusBarItemsSeams() {
    if (CommandHook(kCmdCustomizeStatusBar) == RunStatusBarItems) SetCommandHook(kCmdCustomizeStatusBar, nullptr);
}
