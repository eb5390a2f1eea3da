// The common conditions of the state rules, shared by the rule files.
#pragma once
#include <cstdint>

#include "commands/state/CommandContext.h"
#include "foundation/CommandIds.h"

// Each test answers whether the command may go on; when it may not, it writes its reason.
inline bool Fail(uint8_t& reason, uint8_t code) {
    reason = code;
    return false;
}
inline bool NeedDoc(const TCommandContext& c, uint8_t& reason) {
    return c.doc || Fail(reason, kReasonNoActiveDocument);
}
inline bool NoShapes(const TCommandContext& c, uint8_t& reason) {
    return !c.shapesSelected || Fail(reason, kReasonObjectsSelected);
}
inline bool NotRowEnd(const TCommandContext& c, uint8_t& reason) {
    return !c.atRowEnd || Fail(reason, kReasonOnlyRowEnds);
}
inline bool BrushOff(const TCommandContext& c, uint8_t& reason) {
    return c.mouseTool != mtFormatBrush || Fail(reason, kReasonFormatBrushOn);
}
inline bool NotHeaderEditing(const TCommandContext& c, uint8_t& reason) {
    return !c.headerEditing || Fail(reason, kReasonHeaderFooterEditing);
}
inline bool NotPreview(const TCommandContext& c, uint8_t& reason) {
    return !c.preview || Fail(reason, kReasonPrintPreviewOn);
}
inline bool PrintLayout(const TCommandContext& c, uint8_t& reason) {
    return c.viewMode == 0 || Fail(reason, kReasonNotPrintLayout);
}
inline bool HasSelection(const TCommandContext& c, uint8_t& reason) {
    return c.hasSelection || Fail(reason, kReasonNothingSelected);
}
inline bool InIds(int32_t id, int32_t first, int32_t last) { return id >= first && id <= last; }
// Full screen keeps an element when its bit of "FS_GUI" is set.
inline bool FullScreenKeeps(const TCommandContext& c, uint32_t bit) { return !c.fullScreen || (c.fsGui & bit); }
