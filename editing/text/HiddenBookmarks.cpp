// Hidden bookmarks that commands leave in the text: one at the start of each range of a multiple selection that
// is being overtyped, and the fast-navigation marks that the dispatcher's slots hold.
#include <cwctype>
#include <memory>
#include <string>

#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/paragraphs/Par.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditPrimitives.h"
#include "editing/EditRoutines.h"
#include "editing/FieldMarkEditing.h"
#include "editing/text/TextCommands.h"
#include "editing/text/TextCommandsInternal.h"
#include "editing/undo/DocRecords.h"
#include "editing/undo/UndoFlags.h"
#include "layout/paint/Painting.h"

namespace {

// Mark-kind bytes (TField::Flags) of hidden bookmarks; bit 2 hides a bookmark from the bookmark list.
constexpr uint8_t kMultiSelectionMark = 6;
constexpr uint8_t kFastNavMark = 10;
constexpr uint8_t kMultiSelectionBit = 4;

bool SameNameIgnoringCase(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    return true;
}

bool HasBookmarkNamed(const TDoc& doc, const std::wstring& name) {
    for (int i = 0; i < doc.Fields.Count(); ++i) {
        const auto* field = static_cast<const TField*>(doc.Fields[i]);
        if (field->Kind == fkBookmark && SameNameIgnoringCase(field->Instruction, name)) return true;
    }
    return false;
}

// The smallest number from 1 up that names no bookmark of the document yet.
std::wstring NextFastNavName(const TDoc& doc) {
    for (int n = 1;; ++n) {
        std::wstring name = L"__fastnav" + std::to_wstring(n);
        if (!HasBookmarkNamed(doc, name)) return name;
    }
}

// A hidden bookmark over start..end, recorded; nil when the positions lie outside the document.
TField* InsertHiddenBookmark(TDoc& doc, const std::wstring& name, uint8_t markKind, const TDocPosRec& start,
                             const TDocPosRec& end) {
    auto field = std::make_unique<TField>();
    field->Kind = fkBookmark;
    field->Flags = markKind;
    field->Instruction = name;
    if (!InsertFieldMarks(doc, field.get(), start, end)) return nullptr;
    return field.release();  // the insertion record holds it now
}

intptr_t SelectionToBookmarksRoutine(TDoc& doc, const TOperationArgs&) {
    doc.SelectionToBookmarks();
    return 0;
}

intptr_t FastNavMarksRoutine(TDoc& doc, const TFastNavMarksArgs& args) {
    doc.SetFastNavMarks(args.slot);
    return 0;
}

}  // namespace

// Typing then goes to each bookmark in turn; undo leaves overtype with the text the ranges had. Each range goes
// before its bookmark is put in: a deletion takes the marks that stand at its start, so a bookmark put in first
// would go with its range's text. From the last range back, each bookmark lies after every range still to go.
void TDoc::SelectionToBookmarks() {
    const bool cells = IsTableCellSelection(*Selection);
    std::unique_ptr<TCompoundFragment, TFragmentReleaser> ranges(cells ? SplitFragmentAtRows(*Selection)
                                                                       : CloneFragment(*Selection));
    if (cells) ExpandToCells(*ranges);
    // Whole cells are emptied, their cell ends kept, also among ranges of text, as every deletion of the
    // dispatcher does: deleted as text, their cell ends would go.
    TStateFlagScope wholeCells(*this, sfWholeCellDeletion, true);
    for (int i = 0; i < ranges->GetCount(); ++i) *ranges->GetRange(i) = OrderedDocRange(*ranges->GetRange(i));
    ranges->SortAndMerge();
    if (ranges->GetCount() == 0 || IsFragmentEmpty(ranges.get())) return;

    ReindexFields();
    TList earlier;
    for (int i = 0; i < Fields.Count(); ++i) {
        auto* field = static_cast<TField*>(Fields[i]);
        if (field->Kind == fkBookmark && (field->Flags & kMultiSelectionBit)) earlier.Add(field);
    }
    RemoveFields(*this, earlier);
    for (int i = ranges->GetCount() - 1; i >= 0; --i) {
        const TDocRangeRec range = *ranges->GetRange(i);
        DeleteText(nullptr, range.StartPos, range.EndPos, 0);
        InsertHiddenBookmark(*this, L"\x01" + std::to_wstring(i), kMultiSelectionMark, range.StartPos, range.StartPos);
    }
    // Not performed: the overtype mode is on already; undoing the operation ends it.
    AddSubOperation(new TDeactivate_OvertypeMulSelection_Operation(this));
}

void TDoc::SetFastNavMarks(int32_t slot) {
    TStateFlagScope marking(*this, sfFastNavMarking, true);
    const auto slotOf = Answers<TTextCommandServices>().fastNavSlot;
    TList* marks = slotOf ? slotOf(*this, slot) : nullptr;
    TPooledFragment ranges;
    if (HasSelection()) {
        ranges->Assign(*Selection);
    } else {
        ranges->SetSingleRange(CaretPos.ParIndex, CaretPos.CharIndex, CaretPos.ParIndex, CaretPos.CharIndex);
    }
    for (int i = 0; i < ranges->GetCount(); ++i) {
        ReindexFields();
        const TDocRangeRec range = OrderedDocRange(*ranges->GetRange(i));
        TField* mark = InsertHiddenBookmark(*this, NextFastNavName(*this), kFastNavMark, range.StartPos, range.EndPos);
        if (mark && marks) marks->Add(mark);
    }
    TPostActions& post = GetPostActions();
    SetDocPos(CaretPos.ParIndex, CaretPos.CharIndex, post.CaretPos);
    post.CaretPos.LineIndex = 0;
    post.Selection->Assign(*Selection);
}

void TDoc::DeactivateOvertypeMulSelection() {
    if (!GetStateFlag(ufOvertypeMulSelection)) return;
    SetStateFlag(ufOvertypeMulSelection, false);
    ScheduleDocRepaint(*this, 0);
}

void InstallHiddenBookmarks() {
    RegisterEditRoutine(eoSelectionToBookmarks, SelectionToBookmarksRoutine);
    RegisterEditRoutine<TFastNavMarksArgs, FastNavMarksRoutine>();
}
