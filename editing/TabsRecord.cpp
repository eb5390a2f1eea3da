// The tab-formatting record. Its inner operation holds symmetric paragraph deltas, so redoing it takes them
// back as well as applying them again.
#include "editing/TabsRecord.h"

#include <algorithm>
#include <vector>

#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/Par.h"
#include "editing/FormatRecords.h"
#include "editing/Operation.h"
#include "editing/UndoFlags.h"

namespace {
constexpr int kPropTabs = 17;
}

TFormatTabsOperation::TFormatTabsOperation(TDoc* doc) : TSubOperation(doc) {}

TFormatTabsOperation::~TFormatTabsOperation() {
    ReleaseFragment(Ranges);
}

// Until the paragraph-formatting command exists, the tab set is given as deltas of the paragraphs the ranges
// touch.
void TFormatTabsOperation::ApplyTabSet() {
    std::vector<int32_t> pars;
    for (int i = 0; Ranges && i < Ranges->GetCount(); ++i) {
        const TDocRangeRec* r = Ranges->GetRange(i);
        for (int32_t p = std::max(r->StartPos.ParIndex, 0); p <= std::min(r->EndPos.ParIndex, Doc->GetParCount() - 1);
             ++p)
            pars.push_back(p);
    }
    std::sort(pars.begin(), pars.end());
    pars.erase(std::unique(pars.begin(), pars.end()), pars.end());
    auto* deltas = new TFormatParsOperation(Doc);
    for (int32_t p : pars)
        if (Doc->GetPar(p)->Format.TabTable != TabSet) deltas->AddChange(p, kPropTabs, TabSet);
    if (deltas->Deltas.Length() == 0) {
        delete deltas;
        return;
    }
    deltas->Execute();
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
        Doc->BeginOperation(Inner.get());
        try {
            ApplyTabSet();
        } catch (...) {
            Doc->EndOperation();
            throw;
        }
        Doc->EndOperation();
        Done = 1;
    }
}
