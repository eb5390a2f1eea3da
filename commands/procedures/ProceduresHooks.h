// The work of commands whose procedures live in neighbours above or beside the executors (the dispatcher, the
// main window, dialogs, the clipboard service, writing tools, printing). Each is a hook installed by its owner;
// until it is, the executor does not handle the command, so it stays disabled ("not available yet") and never
// runs halfway.
#pragma once
#include <cstdint>

using TCommandHook = void (*)(int32_t id);

// Installs the hook of one identifier, or of every identifier first..last; nil removes it. Returns the hook the
// identifier (the first one) had.
TCommandHook SetCommandHook(int32_t id, TCommandHook hook);
void SetCommandHooks(int32_t first, int32_t last, TCommandHook hook);
TCommandHook CommandHook(int32_t id);
