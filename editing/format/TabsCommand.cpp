// The tab command: the document's default tab width and a tab set for the selected paragraphs.
#include <algorithm>
#include <memory>

#include "document/Doc.h"
#include "editing/format/FormatCommandsInternal.h"
#include "editing/undo/Operation.h"
#include "editing/undo/TabsRecord.h"
#include "foundation/FormatRec.h"

// The target is the selection, or the caret's paragraph as an empty range. A default width that is not given
// (undefined, or not a positive width) keeps the document's. The record is kept only when it changed something:
// a new default width, or paragraphs that took the tab set.
void TDoc::FormatTabs(int32_t defaultTab, int32_t tabSet) {
    auto record = std::make_unique<TFormatTabsOperation>(this);
    record->DefaultTab = defaultTab == kUndefined || defaultTab <= 0 ? DefaultTab : defaultTab;
    record->TabSet = static_cast<int16_t>(tabSet & 0xFFFF);
    record->Ranges = AcquireFragment();
    if (!IsFragmentEmpty(Selection)) {
        record->Ranges->Assign(*Selection);
    } else {
        const int32_t par = std::clamp(CaretPos.ParIndex, 0, GetParCount() - 1);
        record->Ranges->SetSingleRange(par, 0, par, 0);
    }
    const bool newDefault = record->DefaultTab != DefaultTab;
    record->Redo();
    if (!newDefault && !(record->Inner && record->Inner->Count() > 0)) return;
    AddSubOperation(record.release());
    format_internal::PostCaretAndSelection(*this);
}
