// Filling the scratch clip document: each range of the selection is saved as RTF and pasted at the bank's caret,
// so the copy reads back exactly what a paste of it would give.
#include "tools/clipboard/VavireBank.h"

#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "editing/EditOperationArgs.h"
#include "editing/paste/Paste.h"
#include "editing/tables/TableStructure.h"
#include "formats/DocSave.h"
#include "foundation/runtime/Memory.h"

namespace {

void PasteRtf(TDoc& bank, const TMemory& rtf) {
    TPasteData data;
    data.SourceKind = psMemory;
    data.Options = poAtCaret;
    data.Command = pmPaste;
    data.Content = &rtf;
    RunOperation(bank, TPasteArgs{.data = &data});
}

bool SaveRange(TDoc& source, const TDocRangeRec& range, TMemory& out) {
    const auto save = Answers<TPasteServices>().saveMemory;
    out.Clear();
    return save && save(source, range, 0, dsNoParEndAfterRow, out) && out.Length() > 0;
}

}  // namespace

TVavireBank::TVavireBank(TDoc* source) : Source(source), Doc(std::make_unique<TDoc>(true)) {
    Doc->SetUpNewDocument();
}

TVavireBank::~TVavireBank() = default;

void TVavireBank::AppendSelection(TDoc& source) {
    if (!source.Selection || !source.HasSelection()) return;
    const int kind = source.GetTableSelType();
    TableSelKind = source.IsTableCellSelection(*source.Selection) ? kind : 255;
    TMemory rtf;
    if (kind == tsCells && source.SelectionInOneTable()) {
        // The whole table goes in, then every cell the selection does not hold is deleted from the copy.
        TDocRangeRec table{};
        source.GetTableRange(source.Selection->GetRange(0)->StartPos.ParIndex, table);
        if (!SaveRange(source, table, rtf)) return;
        PasteRtf(*Doc, rtf);
        TPooledFragment drop;
        drop->SetCount(0);
        TDocRangeRec copied{};
        Doc->GetTableRange(0, copied);
        for (int32_t p = copied.StartPos.ParIndex; p <= copied.EndPos.ParIndex; ++p) {
            if (Doc->IsRowEndPar(p)) continue;
            TDocRangeRec cell{};
            Doc->GetCellRange(p, cell);
            const int32_t row = Doc->GetRowNumber(p), column = Doc->GetCellIndex(p);
            bool selected = false;
            for (int32_t s = table.StartPos.ParIndex; s <= table.EndPos.ParIndex && !selected; ++s) {
                if (source.IsRowEndPar(s) || source.GetRowNumber(s) != row || source.GetCellIndex(s) != column)
                    continue;
                TDocPosRec at{};
                SetDocPos(s, 0, at);
                selected = source.IsPosSelected(at) || source.IsParInSelection(s);
            }
            if (!selected) drop->Add(cell);
            p = cell.EndPos.ParIndex;
        }
        if (drop->GetCount() > 0) {
            if (Doc->Selection) Doc->Selection->Assign(*drop);
            RunOperation(*Doc, TDeleteTablePartsArgs{.kind = dtShiftLeft});
        }
        return;
    }
    const int count = source.Selection->GetCount();
    for (int i = 0; i < count; ++i) {
        const TDocRangeRec& range = *source.Selection->GetRange(i);
        if (CompareDocPos(range.StartPos, range.EndPos) == 0) continue;
        if (range.StartPos.ParIndex == range.EndPos.ParIndex && source.IsRowEndPar(range.StartPos.ParIndex)) continue;
        if (count > 1 && Doc->CaretPos.CharIndex > 0) {
            TMemory breakText;
            breakText.SetString("\r");
            RunOperation(*Doc, TTypeTextArgs{.text = &breakText});
        }
        if (!SaveRange(source, range, rtf)) continue;
        PasteRtf(*Doc, rtf);
    }
}
