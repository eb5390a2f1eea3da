// Fields inserted, edited and removed as commands, every step recorded in the open operation.
#include "editing/fields/FieldEditing.h"

#include <algorithm>
#include <string>

#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/fields/FieldIndex.h"
#include "document/paragraphs/Par.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditRoutines.h"
#include "editing/FieldMarkEditing.h"
#include "editing/fields/FieldKeywords.h"
#include "editing/fields/FieldsInternal.h"
#include "editing/undo/FieldRecords.h"
#include "foundation/strings/CodePages.h"
#include "foundation/runtime/Memory.h"

using namespace fields_internal;

namespace {

constexpr uint8_t kNumWordsType = 27;
constexpr size_t kMaxInstruction = 256;

intptr_t EditFieldRoutine(TDoc& doc, const TEditFieldArgs& args) {
    if (args.field && args.instruction) EditField(doc, args.field, *args.instruction);
    return 0;
}

intptr_t RemoveTocRoutine(TDoc& doc, const TOperationArgs&) {
    doc.CollectSelectionFields(kAnyFieldType);
    const TList& tocs = doc.GetSelectionFields().tocs;
    // The pointers are copied to a local list first, because tocs refers to the document's own
    // selection state while the removals change its fields. A table that is already gone by its
    // turn is skipped by the FieldExists test in RemoveTableOfContents.
    std::vector<TField*> list;
    for (int i = 0; i < tocs.Count(); ++i) list.push_back(static_cast<TField*>(tocs[i]));
    for (auto it = list.rbegin(); it != list.rend(); ++it) RemoveTableOfContents(doc, *it);
    return 0;
}

intptr_t InsertFieldObjectRoutine(TDoc& doc, const TInsertFieldObjectArgs& args) {
    if (args.field) InsertFieldObject(doc, args.field);
    return 0;
}

intptr_t InsertFieldCodeRoutine(TDoc& doc, const TInsertFieldCodeArgs& args) {
    TField* field = InsertFieldCode(doc, args.type, args.instruction);
    if (args.field) *args.field = field;
    return reinterpret_cast<intptr_t>(field);
}

}  // namespace

// Types the placeholder first, so that the field has one character of result, then puts the marks
// around it. The end of the typing is read from the post actions, where the caret of the running
// operation is kept.
TField* InsertFieldCode(TDoc& doc, uint8_t type, const std::string* instruction) {
    TMemory placeholder;
    placeholder.AppendString(type == kNumWordsType ? "a" : "?");
    doc.TypeText(placeholder, 0);
    TPostActions& post = doc.GetPostActions();
    const TDocPosRec after = MakePos(post.CaretPos.ParIndex, post.CaretPos.CharIndex);
    // Without a character before the new caret position there is nothing for the marks to enclose,
    // so callers must expect null.
    if (after.CharIndex < 1) return nullptr;
    std::wstring text = CodePageToWide(FieldKeyword(type), DefaultCodePage());
    // The cut is made on the 8-bit text before its conversion, so it counts bytes: an instruction
    // of 300 bytes contributes its first 256, after the keyword and a space.
    if (instruction && !instruction->empty())
        text += L" " + CodePageToWide(instruction->substr(0, kMaxInstruction), DefaultCodePage());
    // The start mark goes one character back: with the caret at 5 before the typing and at 6 after
    // it, the field spans 5 to 6 and holds just the placeholder.
    TField* field = AddFieldRecorded(doc, fkField, type, text, MakePos(after.ParIndex, after.CharIndex - 1), after,
                                     kMarkOrderLast, kMarkOrderFirst);
    post.CaretPos = after;
    post.Selection->Clear();
    return field;
}

// Both refusals come before the record is created, so after false the caller still has the field
// and nothing has changed.
bool InsertFieldObject(TDoc& doc, TField* field) {
    if (!field || doc.Fields.Contains(field)) return false;
    const TDocPosRec at = MakePos(doc.CaretPos.ParIndex, doc.CaretPos.CharIndex);
    if (at.ParIndex < 0 || at.ParIndex >= doc.GetParCount()) return false;
    auto* record = new TInsDelFieldOperation(&doc, field, 0);
    record->StartPar = record->EndPar = at.ParIndex;
    record->StartChar = record->EndChar = at.CharIndex;
    record->StartOrder = kMarkOrderLast;
    record->EndOrder = kMarkOrderFirst;
    record->Execute();
    KeepCaretAndSelection(doc);
    return true;
}

void EditField(TDoc& doc, TField* field, const std::wstring& instruction) {
    if (!FieldExists(doc, field)) return;
    auto* record = new TEditFieldOperation(&doc);
    record->Field = field;
    record->Instruction = instruction;
    record->Execute();
    KeepCaretAndSelection(doc);
}

// The range and the fields inside it are gathered before the table's own marks go, since a removed
// field has no range left to ask for.
void RemoveTableOfContents(TDoc& doc, TField* toc) {
    TDocRangeRec range;
    if (!FieldExists(doc, toc) || !doc.GetFieldRange(toc, range)) return;
    TList inside;
    doc.CollectFieldsInRange(range, inside);
    RemoveFieldRecorded(doc, toc);
    for (int i = inside.Count() - 1; i >= 0; --i) {
        auto* field = static_cast<TField*>(inside[i]);
        TDocRangeRec r;
        if (field == toc || field->Kind != fkField || (field->Type != ftPageRef && field->Type != ftHyperlink))
            continue;
        // Looked up again, because an earlier removal may have taken the field. Its start is
        // tested against the range measured at the beginning, so a link that starts before the
        // table and merely reaches into it stays.
        if (!FieldExists(doc, field) || !doc.GetFieldRange(field, r) || !DocPosInRangeInclusive(r.StartPos, range))
            continue;
        RemoveFieldRecorded(doc, field);
    }
}

void RegisterFieldEditingRoutines() {
    RegisterEditRoutine<TEditFieldArgs, EditFieldRoutine>();
    RegisterEditRoutine(eoRemoveTOC, RemoveTocRoutine);
    RegisterEditRoutine<TInsertFieldObjectArgs, InsertFieldObjectRoutine>();
    RegisterEditRoutine<TInsertFieldCodeArgs, InsertFieldCodeRoutine>();
}
