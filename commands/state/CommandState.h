// The enabled-state rules: each range maps (identifier, context) to enabled plus a reason code.
#pragma once
#include <cstdint>

struct TCommandContext;

// Process-wide: non-zero while the toolbar customisation dialog is open (every command is disabled).
extern uint8_t ToolbarCustomizing;
// Nesting of IsCommandEnabled: -1 outside any query, 0 in the outermost.
extern int32_t CommandStateDepth;

// The rule of a plain (below 200000) or data command. reason receives the code when the answer is false.
// Nested queries (a rule asking about a second command) go through TCommandManager::IsCommandEnabled.
bool GetPlainCommandState(int32_t id, const TCommandContext& context, uint8_t& reason);
bool GetDataCommandState(int32_t id, const TCommandContext& context, uint8_t& reason);
// The commands whose state follows what the clipboard holds.
bool StateReadsClipboard(int32_t id);
// The range halves.
bool GetFileCommandState(int32_t id, const TCommandContext& context, uint8_t& reason);
bool GetEditCommandState(int32_t id, const TCommandContext& context, uint8_t& reason);
bool GetViewCommandState(int32_t id, const TCommandContext& context, uint8_t& reason);
bool GetParagraphCommandState(int32_t id, const TCommandContext& context, uint8_t& reason);
bool GetFontCommandState(int32_t id, const TCommandContext& context, uint8_t& reason);
bool GetObjectCommandState(int32_t id, const TCommandContext& context, uint8_t& reason);
bool GetWindowCommandState(int32_t id, const TCommandContext& context, uint8_t& reason);
bool GetHelpCommandState(int32_t id, const TCommandContext& context, uint8_t& reason);
// The checked state from a context: 0 unchecked, 1 checked, 2 mixed.
uint8_t CommandCheckedState(int32_t id, const TCommandContext& context);
