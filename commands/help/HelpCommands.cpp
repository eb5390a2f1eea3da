// The help commands. Each identifier is its own help context; the links are a fixed table.
#include "commands/help/HelpCommands.h"

#include <windows.h>

#include <string>

#include "commands/CommandExecution.h"
#include "foundation/CommandIds.h"
#include "commands/help/HelpManager.h"
#include "dialogs/AboutForm.h"
#include "foundation/program/Processes.h"
#include "framework/dialogs/DialogHelp.h"

namespace {

constexpr int32_t kTopicsFirst = 100060, kTopicsLast = 101000;
constexpr int32_t kSupport = 100090;
constexpr int32_t kLinksFirst = kCmdHomeSite;

// Indexed by identifier minus 101120.
const char* const kLinks[] = {
    "https://www.velmoran.net/",
    "https://www.velmoran.net/en/news",
    "https://www.facebook.com/Velmoran",
    "https://twitter.com/Velmoran",
    "https://www.youtube.com/@Velmoran",
    "https://www.velmoran.net/en/help/velmorantips.htm",
};
constexpr int32_t kLinkCount = static_cast<int32_t>(sizeof kLinks / sizeof kLinks[0]);
const char kSupportLink[] = "https://www.velmoran.net/en/support.htm";

void OpenLink(const std::string& address) {
    if (Answers<THelpServices>().openLink)
        Answers<THelpServices>().openLink(address);
    else
        ShellOpen(address);
}

bool UpdateCheckUsable() {
    return Answers<THelpCommandServices>().runUpdateCheck && Answers<THelpCommandServices>().updateCheckAvailable &&
           Answers<THelpCommandServices>().updateCheckAvailable();
}

// Every identifier of the range runs (those without a case do nothing) but the update check without its dialog.
bool HandlesHelp(int32_t id) {
    return id != kCmdCheckForUpdates || UpdateCheckUsable();
}

void ExecuteHelp(int32_t id, void*) {
    if (const char* link = HelpLinkOf(id)) {
        OpenLink(link);
    } else if (id == kCmdHelp) {
        HelpManager().ShowContents();
    } else if (id >= kTopicsFirst && id <= kTopicsLast) {
        HelpManager().ShowTopic(id);
    } else if (id == kCmdCheckForUpdates) {
        if (UpdateCheckUsable()) Answers<THelpCommandServices>().runUpdateCheck();
    } else if (id == kCmdAboutVelmoran) {
        if (Answers<THelpCommandServices>().showAboutBox)
            Answers<THelpCommandServices>().showAboutBox();
        else
            ShowAboutBox();
    }
}

// A dialog's Help button and F1 open the page of its context, as the help commands do.
void ShowDialogHelp(int32_t topic) {
    HelpManager().ShowTopic(topic);
}

}  // namespace

const char* HelpLinkOf(int32_t id) {
    if (id == kSupport) return kSupportLink;
    if (id >= kLinksFirst && id < kLinksFirst + kLinkCount) return kLinks[id - kLinksFirst];
    return nullptr;
}

void InstallHelpCommands() {
    RegisterCommandExecutor({kCmdFirstHelp, kCmdLastHelp, ExecuteHelp, HandlesHelp});
    Install<TDialogBaseServices>({ShowDialogHelp});
}
