// The drop changes a working copy and hands it to the style-list operation, so the document's styles change
// in one undo step and the paragraphs of every style below the dragged one are formatted again.
#include "dialogs/styles/StyleRebase.h"

#include "dialogs/styles/StyleListEdit.h"
#include "document/Doc.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/EditOperationArgs.h"
#include "editing/OperationArgs.h"
#include "editing/undo/StyleRecords.h"
#include "foundation/List.h"

bool CanRebase(const TStyleList& styles, int32_t dragged, int32_t target) {
    const TStyle* style = styles.StyleAt(dragged);
    if (!style || !styles.StyleAt(target) || target == dragged || target == style->Base) return false;
    TList derived;
    styles.GetDerivedStyles(dragged, derived, true);
    for (int i = 0; i < derived.Count(); ++i)
        if (derived.IntAt(i) == target) return false;
    return true;
}

int32_t RebaseDragCursor(const TStyleList& styles, int32_t dragged, int32_t target) {
    return CanRebase(styles, dragged, target) ? kRebaseAllowedCursor : kRebaseRefusedCursor;
}

bool DropRebase(TDoc& doc, int32_t dragged, int32_t target) {
    if (!CanRebase(doc.GetStyles(), dragged, target)) return false;
    TStyleListEdit edit(doc, -1);
    edit.Rebase(dragged, target);
    RunOperation(doc, TChangeStyleListArgs{.info = edit.Finish(-1).release()});
    return true;
}
