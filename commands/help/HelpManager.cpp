// The help manager: identifiers to page names, pages to the browser through the shell's link opener.
#include "commands/help/HelpManager.h"

#include <windows.h>

#include "foundation/program/Processes.h"
#include "foundation/program/Resources.h"
#include "foundation/interaction/SoundEvents.h"
#include "foundation/program/TickClock.h"
#include "foundation/program/WinAdditions.h"
#include "framework/themes/ToolbarLook.h"

// Turns a help identifier into a page name through an index copied from a resource at
// construction, and opens that page's web address. ShowContents and ShowTopic both end in
// OpenHelpPage, which holds back quick repeats using LastOpening and the file-wide gOpenedOnce.
const char kHelpBaseAddress[] = "https://www.velmoran.net/en/help/";

namespace {

constexpr int32_t kHelpSound = 8300;
constexpr int32_t kRepeatInterval = 3000;

int32_t TickNow() {
    return PositiveTickCount();
}

// LastOpening starts at 0, so without this flag a first opening at a tick count below 3000 would
// be dropped as a repeat.
bool gOpenedOnce = false;
}  // namespace

THelpManager& HelpManager() {
    static THelpManager manager;
    return manager;
}

THelpManager::THelpManager() {
    const TResourceBlock block = LoadRawResource("HELPINDEX", "HELPINDEX");
    if (block.Found()) HelpIndex.assign(block.data, block.data + block.size);
}

THelpManager::~THelpManager() = default;

std::string THelpManager::PageOf(int32_t id) const {
    const TResourceBlock block{HelpIndex.empty() ? nullptr : HelpIndex.data(), static_cast<uint32_t>(HelpIndex.size())};
    return block.Found() ? LookupPackedString(block, id) : std::string();
}

void THelpManager::ShowContents() { OpenHelpPage(""); }

void THelpManager::ShowTopic(int32_t id) {
    const std::string page = PageOf(id);
    if (!page.empty()) OpenHelpPage(page);
}

void THelpManager::OpenHelpPage(const std::string& page) {
    const int32_t now = TickNow();
    // A dropped call leaves LastOpening alone: after an opening at 10000, a call at 12999 is
    // dropped and one at 13000 opens.
    if (gOpenedOnce && now - LastOpening < kRepeatInterval) return;
    const std::string address = kHelpBaseAddress + page;
    if (Answers<THelpServices>().openLink)
        Answers<THelpServices>().openLink(address);
    else
        ShellOpen(address);
    PlayEventSound(kHelpSound);
    LastOpening = now;
    gOpenedOnce = true;
}
