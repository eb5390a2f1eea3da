// The tab-formatting record. Its inner operation holds symmetric paragraph deltas, so redoing it takes them
// back as well as applying them again.
#include "editing/undo/TabsRecord.h"

#include <utility>

#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/formatting/FormatOps.h"
#include "editing/undo/Operation.h"
#include "editing/undo/OperationScope.h"
#include "editing/undo/UndoFlags.h"

TFormatTabsOperation::TFormatTabsOperation(TDoc* doc) : TSubOperation(doc) {}

TFormatTabsOperation::~TFormatTabsOperation() {
    ReleaseFragment(Ranges);
}

// The tab set goes to the ranges as a paragraph format whose only defined property is the tab set, so only the
// paragraphs that differ are recorded and row ends keep their fixed format. An empty range stands for its
// paragraph.
void TFormatTabsOperation::ApplyTabSet() {
    if (!Ranges) return;
    TParFormatRec format = UndefinedParFormat;
    format.TabTable = TabSet;
    if (IsFragmentEmpty(Ranges))
        Doc->ApplyParFormat(nullptr, Ranges->GetRange(0), format);
    else
        Doc->ApplyParFormat(Ranges, nullptr, format);
}

void TFormatTabsOperation::Undo() {
    if (Doc->DefaultTab != DefaultTab) {
        Doc->MarkParDirty(0);
        std::swap(Doc->DefaultTab, DefaultTab);
        Doc->InvalidateAllPars();
        Doc->SetStateFlag(ufRenumberLists, true);
    }
    if (Done) {
        if (Inner) Inner->Redo();
    } else if (TabSet != kNoTabSet) {
        Inner = std::make_unique<TOperation>(Doc, 0);
        {
            TOperationScope open(*Doc, Inner.get());
            ApplyTabSet();
        }
        Done = 1;
    }
}
