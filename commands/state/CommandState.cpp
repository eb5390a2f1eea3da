// The enabled-state query: the nesting depth and the reason bytes around the rules of each range.
#include "commands/state/CommandState.h"

#include "commands/state/CommandContext.h"
#include "commands/CommandExecution.h"
#include "foundation/CommandIds.h"
#include "commands/CommandManager.h"

uint8_t ToolbarCustomizing = 0;
int32_t CommandStateDepth = -1;

namespace {
// Raised on entry and lowered on every exit, also when a rule throws.
class TDepthScope {
public:
    TDepthScope() { ++CommandStateDepth; }
    ~TDepthScope() { --CommandStateDepth; }
    TDepthScope(const TDepthScope&) = delete;
    TDepthScope& operator=(const TDepthScope&) = delete;
};

bool InRange(int32_t id, int32_t first, int32_t last) {
    return static_cast<uint32_t>(id) - static_cast<uint32_t>(first) <= static_cast<uint32_t>(last - first);
}
}  // namespace

bool GetPlainCommandState(int32_t id, const TCommandContext& context, uint8_t& reason) {
    if (InRange(id, kCmdFirstFile, kCmdLastFile)) return GetFileCommandState(id, context, reason);
    if (InRange(id, kCmdFirstEdit, kCmdLastEdit)) return GetEditCommandState(id, context, reason);
    if (InRange(id, kCmdFirstView, kCmdLastView)) return GetViewCommandState(id, context, reason);
    if (InRange(id, kCmdFirstParagraph, kCmdLastParagraph)) return GetParagraphCommandState(id, context, reason);
    if (InRange(id, kCmdFirstFont, kCmdLastFont)) return GetFontCommandState(id, context, reason);
    if (InRange(id, kCmdFirstObject, kCmdLastObject)) return GetObjectCommandState(id, context, reason);
    if (InRange(id, kCmdFirstWindow, kCmdLastWindow)) return GetWindowCommandState(id, context, reason);
    if (InRange(id, kCmdFirstHelp, kCmdLastHelp)) return GetHelpCommandState(id, context, reason);
    if (id == kCmdToolbarSeparator || id == kCmdToolbarRowBreak) return false;  // toolbar separator and row break
    return true;
}

bool GetDataCommandState(int32_t id, const TCommandContext& c, uint8_t& reason) {
    if (InRange(id, kCmdFirstFileData, kCmdLastFileData) || id >= 218000) return true;
    if (!c.doc) {
        reason = kReasonNoActiveDocument;
        return false;
    }
    if (InRange(id, kCmdFirstViewData, kCmdLastViewData)) return true;
    if (c.shapesSelected) {
        reason = kReasonObjectsSelected;
        return false;
    }
    if (InRange(id, kCmdFirstParagraphData, kCmdLastFontData)) {
        if (c.atRowEnd) {
            reason = kReasonOnlyRowEnds;
            return false;
        }
        if (id == kCmdOutlineLevel && c.mouseTool == mtFormatBrush) {
            reason = kReasonFormatBrushOn;
            return false;
        }
    }
    return true;
}

// Past the eleventh level a nested query still answers but records its reason nowhere: the bytes of the
// outer levels stay as they were.
bool TCommandManager::IsCommandEnabled(int32_t id) {
    if (ToolbarCustomizing) return false;
    TDepthScope depth;
    const TCommandContext& context = CurrentCommandContext();
    int32_t level = CommandStateDepth;
    bool recorded = level >= 0 && level < kDisabledReasonLevels;
    if (recorded) DisabledReason[level] = kReasonNoActiveDocument;
    uint8_t reason = kReasonNoActiveDocument;
    bool enabled =
        id < kCmdFirstFileData ? GetPlainCommandState(id, context, reason) : GetDataCommandState(id, context, reason);
    // A command whose executor is not built yet is never offered, so it can never run halfway.
    if (enabled && (IsPlainCommandId(id) || IsDataCommandId(id)) && !IsCommandImplemented(id)) {
        enabled = false;
        reason = kReasonNotAvailableYet;
    }
    if (!enabled && recorded) DisabledReason[level] = reason;
    return enabled;
}

int32_t TCommandManager::GetTablePasteCommand() {
    if (!IsCommandEnabled(kCmdPasteCells)) return kCmdPaste;
    if (ClipboardTableKind == 1 && IsCommandEnabled(kCmdPasteAsNewColumns)) return kCmdPasteAsNewColumns;
    const TCommandContext& context = CurrentCommandContext();
    if ((ClipboardTableKind != 2 && ClipboardTableKind != 3) || (!context.hasSelection && context.caretRowEnd))
        return kCmdPasteCells;
    return kCmdPasteAsNewRows;
}
