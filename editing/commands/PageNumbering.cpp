// Page numbering: one block for every section of the range, swapped in by one record.
#include "document/Doc.h"
#include "document/sections/PageParams.h"
#include "document/sections/Section.h"
#include "editing/commands/DocumentCommands.h"
#include "editing/undo/SectionRecords.h"
#include "layout/boxes/Box.h"

void SetPageNumbering(TDoc& doc, const TPageNumberingRec& block) {
    TDocRangeRec range{};
    TSection* edited = nullptr;
    if (doc.EditedHeaderFooter) {
        if (const TPage* page = doc.GetPage(doc.EditedHeaderFooterPage)) edited = page->GetSection();
    }
    if (edited) {
        SetDocRange(edited->FirstPar, 0, edited->LastPar, 0, range);
    } else if (doc.Selection && !IsFragmentEmpty(doc.Selection)) {
        range = *doc.Selection->GetRange(0);
    } else {
        SetCollapsedDocRange(doc.CaretPos.ParIndex, doc.CaretPos.CharIndex, range);
    }
    doc.RebuildSectionIndex();
    TSection* first = doc.GetSectionOfPar(range.StartPos.ParIndex);
    TSection* last = doc.GetSectionOfPar(range.EndPos.ParIndex);
    if (!first || !last) return;
    auto* record = new TFormatSectOperation(&doc);
    record->PageNumbering = 1;
    record->Range = range;
    for (int32_t i = first->Ordinal; i <= last->Ordinal; ++i)
        record->Images.AppendBuffer(reinterpret_cast<const uint8_t*>(&block), sizeof(block));
    record->Execute();
    TPostActions& post = doc.GetPostActions();
    post.CaretPos = doc.CaretPos;
    if (doc.Selection) post.Selection->Assign(*doc.Selection);
}
