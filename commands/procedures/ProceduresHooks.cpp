// The hook table of the File and Edit executors: a flat array over their ranges, so a lookup on every state
// query is one index. The few hooked commands of other executors (the find criteria of the paragraph and font
// executors, the object executor's template dialog, the band's drop-downs, the view executor's Derodi Zori window
// and spotlight settings)
// sit in a small map beside it.
#include "commands/procedures/ProceduresHooks.h"

#include <unordered_map>

#include "foundation/CommandIds.h"

namespace {

TCommandHook gHooks[kCmdLastEdit - kCmdFirstFile + 1] = {};

std::unordered_map<int32_t, TCommandHook>& OtherHooks() {
    static std::unordered_map<int32_t, TCommandHook> hooks;
    return hooks;
}

bool InFileToEditRange(int32_t id) {
    return static_cast<uint32_t>(id) - static_cast<uint32_t>(kCmdFirstFile) <=
           static_cast<uint32_t>(kCmdLastEdit - kCmdFirstFile);
}

// The paragraph executor answers its hooked commands, the font executor the Find/Replace formats' font and language
// criteria, the object executor its template dialog, the view, object and table executors the commands that open
// the band's drop-downs, the view executor the Derodi Zori's window and the spotlight settings dialog; outside the
// executors that do, nothing is kept.
bool InOtherHooks(int32_t id) {
    return (id >= kCmdFirstParagraph && id <= kCmdLastParagraph) || id == kCmdFindFontFormat ||
           id == kCmdReplaceFontFormat || id == kCmdFindLanguage || id == kCmdReplaceLanguage ||
           id == kCmdApplyDocumentTemplate ||
           id == kCmdSplitSettings || id == kCmdChangeSectionBreakType || id == kCmdInsertItem ||
           id == kCmdSelectItem || id == kCmdCellAlignment || id == kCmdDerodiZori || id == kCmdSpotlightSettings;
}

}  // namespace

TCommandHook SetCommandHook(int32_t id, TCommandHook hook) {
    if (!InFileToEditRange(id)) {
        if (!InOtherHooks(id)) return nullptr;
        auto& others = OtherHooks();
        const auto found = others.find(id);
        const TCommandHook old = found == others.end() ? nullptr : found->second;
        if (hook) others[id] = hook;
        else if (found != others.end()) others.erase(found);
        return old;
    }
    const TCommandHook old = gHooks[id - kCmdFirstFile];
    gHooks[id - kCmdFirstFile] = hook;
    return old;
}

void SetCommandHooks(int32_t first, int32_t last, TCommandHook hook) {
    for (int32_t id = first; id <= last; ++id) SetCommandHook(id, hook);
}

TCommandHook CommandHook(int32_t id) {
    if (InFileToEditRange(id)) return gHooks[id - kCmdFirstFile];
    if (!InOtherHooks(id)) return nullptr;
    const auto& others = OtherHooks();
    const auto found = others.find(id);
    return found == others.end() ? nullptr : found->second;
}
