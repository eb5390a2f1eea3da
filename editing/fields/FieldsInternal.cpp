// Helpers shared by the field commands.
#include "editing/fields/FieldsInternal.h"

#include <memory>

#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/paragraphs/Par.h"
#include "editing/EditPrimitives.h"
#include "editing/FieldMarkEditing.h"
#include "editing/fields/KeepRowsWhole.h"
#include "editing/text/InputLanguage.h"
#include "editing/undo/FieldRecords.h"
#include "foundation/runtime/Memory.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/StringList.h"

namespace fields_internal {

// Gives the field commands their shared steps: name conversion, positions, creating a field with
// its marks, and exchanging a field's result. Document changes go through an undo record or the
// mark and range primitives. The two caret helpers change no text and only fill the post actions.
// Lookups return null rather than fail, so callers test the pointer before using it.
std::wstring NameToWide(const std::string& name) {
    return CodePageToWide(name, DefaultCodePage());
}

std::string NameFromWide(const std::wstring& name) {
    return WideToCodePage(name, DefaultCodePage());
}

TDocPosRec MakePos(int32_t par, int32_t chr) {
    TDocPosRec pos{};
    SetDocPos(par, chr, pos);
    return pos;
}

TField* AddFieldRecorded(TDoc& doc, uint8_t kind, uint8_t type, const std::wstring& text, const TDocPosRec& start,
                         const TDocPosRec& end, int32_t startOrder, int32_t endOrder) {
    const int32_t count = doc.GetParCount();
    // Paragraph bounds are tested before the character checks below, because those call GetPar
    // with the same indices.
    if (start.ParIndex < 0 || end.ParIndex >= count || start.ParIndex >= count || CompareDocPos(start, end) > 0)
        return nullptr;
    // An index equal to the character count is accepted: in a paragraph of 5 characters 0 to 5
    // pass and 6 is refused.
    if (start.CharIndex < 0 || start.CharIndex > doc.GetPar(start.ParIndex)->GetCharCount()) return nullptr;
    if (end.CharIndex < 0 || end.CharIndex > doc.GetPar(end.ParIndex)->GetCharCount()) return nullptr;
    auto field = std::make_unique<TField>();
    field->Kind = kind;
    field->Type = type;
    field->Instruction = text;
    auto* record = new TInsDelFieldOperation(&doc, field.get(), 0);
    record->StartPar = start.ParIndex;
    record->StartChar = start.CharIndex;
    record->StartOrder = startOrder;
    record->EndPar = end.ParIndex;
    record->EndChar = end.CharIndex;
    record->EndOrder = endOrder;
    record->Execute();
    return field.release();  // the record and the document hold it now
}

void KeepCaretAndSelection(TDoc& doc) {
    TPostActions& post = doc.GetPostActions();
    SetDocPos(doc.CaretPos.ParIndex, doc.CaretPos.CharIndex, post.CaretPos);
    post.CaretPos.LineIndex = 0;
    // Without a selection object in the document, the selection in the post actions is left as it
    // stands, not cleared.
    if (doc.Selection) post.Selection->Assign(*doc.Selection);
}

void KeepCaretClearSelection(TDoc& doc) {
    TPostActions& post = doc.GetPostActions();
    SetDocPos(doc.CaretPos.ParIndex, doc.CaretPos.CharIndex, post.CaretPos);
    post.CaretPos.LineIndex = 0;
    post.Selection->Clear();
}

// Only searches the document's list for the pointer and does not read through it here, so callers
// can test a field they kept from before an edit.
bool FieldExists(const TDoc& doc, const TField* field) {
    return field && doc.Fields.Contains(const_cast<TField*>(field));
}

TField* FindBookmarkField(TDoc& doc, const std::string& name) {
    if (name.empty()) return nullptr;
    const TStringList& sorted = doc.GetSortedBookmarkList();
    const int i = sorted.IndexOf(name);
    return i >= 0 ? static_cast<TField*>(sorted.GetObject(i)) : nullptr;
}

// The marks go first, so the replacement neither takes the field with the text nor lifts its marks as its own;
// the new text then lies between the old start and the caret the replacement leaves. A result that rows were
// edited into across its edges stays as it stands: replacing it would cut a row.
TDocRangeRec ReplaceFieldResult(TDoc& doc, TField* field, const TDocRangeRec& range, const std::wstring& text) {
    if (CutsRows(doc, range)) return range;
    const TDocPosRec start = MakePos(range.StartPos.ParIndex, range.StartPos.CharIndex);
    const TDocPosRec end = MakePos(range.EndPos.ParIndex, range.EndPos.CharIndex);
    InsDelFieldMark(doc, field, end.ParIndex, end.CharIndex, kMarkOrderLast, true, true);
    InsDelFieldMark(doc, field, start.ParIndex, start.CharIndex, kMarkOrderLast, true, false);
    TMemory buffer;
    // The buffer counts bytes, two for each UTF-16 unit, so "abc" is appended as 6 bytes.
    buffer.AppendBuffer(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size() * 2));
    {
        TStateFlagScope language(doc, sfKeepInputLanguage, true);
        doc.ReplaceRange(start, end, buffer, ifUnicode);
    }
    TDocRangeRec result{};
    result.StartPos = start;
    // The new end comes from the caret, not from the text length: if a result at 4 to 9 is
    // replaced and the caret is left at 7, the range returned is 4 to 7.
    result.EndPos = doc.GetPostActions().CaretPos;
    result.EndPos = MakePos(result.EndPos.ParIndex, result.EndPos.CharIndex);
    if (CompareDocPos(result.EndPos, start) < 0) result.EndPos = start;
    // The start mark goes back first. With an empty text both marks stand at one position, and the
    // end mark, also placed last, then still follows the start mark.
    InsDelFieldMark(doc, field, start.ParIndex, start.CharIndex, kMarkOrderLast, false, false);
    InsDelFieldMark(doc, field, result.EndPos.ParIndex, result.EndPos.CharIndex, kMarkOrderLast, false, true);
    return result;
}

}  // namespace fields_internal
