// The hook table of the File and Edit executors: a flat array over their ranges, so a lookup on every state
// query is one index.
#include "commands/procedures/ProceduresHooks.h"
#include "foundation/CommandIds.h"

namespace {

TCommandHook gHooks[kCmdLastEdit - kCmdFirstFile + 1] = {};

bool InTable(int32_t id) {
    return static_cast<uint32_t>(id) - static_cast<uint32_t>(kCmdFirstFile) <=
           static_cast<uint32_t>(kCmdLastEdit - kCmdFirstFile);
}

}  // namespace

TCommandHook SetCommandHook(int32_t id, TCommandHook hook) {
    if (!InTable(id)) return nullptr;
    const TCommandHook old = gHooks[id - kCmdFirstFile];
    gHooks[id - kCmdFirstFile] = hook;
    return old;
}

void SetCommandHooks(int32_t first, int32_t last, TCommandHook hook) {
    for (int32_t id = first; id <= last; ++id) SetCommandHook(id, hook);
}

TCommandHook CommandHook(int32_t id) {
    return InTable(id) ? gHooks[id - kCmdFirstFile] : nullptr;
}
