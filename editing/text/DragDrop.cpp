// Drag and drop inside a document: the source is copied into a content fragment with its own copies of the
// objects it holds, a move deletes the source, and the fragment goes in at the target as one recorded insertion.
// With the open and save frames plugged in, one range travels as its saved RTF through the paste; otherwise (and
// for several ranges or table parts) a copy of the content stands in, read back without loss and needing no reader.
#include <algorithm>

#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/paragraphs/Par.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditPrimitives.h"
#include "editing/EditRoutines.h"
#include "editing/FieldMarkEditing.h"
#include "editing/paste/Paste.h"
#include "editing/text/RangeFragment.h"
#include "editing/text/TextCommands.h"
#include "editing/text/TextCommandsInternal.h"
#include "foundation/settings/Options.h"

namespace {

// The save frame's flag: a range ending with a table row adds no paragraph end after it.
constexpr uint8_t kSaveNoParEndAfterRow = 0x08;

// The target's marker is a bookmark named by the character 1: it follows the target while the source goes.
constexpr wchar_t kTargetMarkerName[] = L"\x01";

// The ranges of the source, each from its start to its end, sorted and merged; empty ranges left out.
void SourceRanges(const TCompoundFragment* list, const TDocPosRec& start, const TDocPosRec& end,
                  TCompoundFragment& out) {
    out.SetCount(0);
    auto add = [&](const TDocPosRec& a, const TDocPosRec& b) {
        TDocRangeRec r{};
        if (CompareDocPos(a, b) > 0) {
            DocRangeFromPositions(b, a, r);
        } else {
            DocRangeFromPositions(a, b, r);
        }
        if (!IsDocRangeEmpty(r)) out.Add(r);
    };
    if (list) {
        for (int i = 0; i < list->GetCount(); ++i) add(list->GetRange(i)->StartPos, list->GetRange(i)->EndPos);
    } else {
        add(start, end);
    }
    if (out.GetCount() > 1) out.SortAndMerge();
}

// The table-selection kind of the source when it is the document's selection of table cells, else none.
int SourceTableKind(TDoc& doc, const TCompoundFragment* list) {
    if (!list || !doc.Selection || !list->Equals(*doc.Selection)) return tsNone;
    return doc.GetTableSelType();
}

// A move deletes the source while a marker keeps the target's place; the place the marker ends at is returned.
TDocPosRec DeleteSource(TDoc& doc, const TCompoundFragment& ranges, int tableKind, const TDocPosRec& target,
                        int32_t flags) {
    const TPar* targetPar = doc.GetPar(target.ParIndex);
    TDocPosRec markerEnd{};
    SetDocPos(target.ParIndex, std::max(target.CharIndex, targetPar->GetCharCount() - 1), markerEnd);
    auto* marker = new TField;
    marker->Kind = fkBookmark;
    marker->Instruction = kTargetMarkerName;
    if (!InsertFieldMarks(doc, marker, target, markerEnd)) {
        delete marker;
        return target;
    }
    if (tableKind >= tsCells && tableKind <= tsTable) {
        if (const auto deleteTableParts = Answers<TTextCommandServices>().deleteTableParts)
            deleteTableParts(doc, static_cast<uint8_t>(tableKind));
    } else {
        TStateFlagScope cells(doc, sfWholeCellDeletion, true);
        const TDocRangeRec& first = *ranges.GetRange(0);
        doc.DeleteText(&ranges, first.StartPos, first.EndPos, flags & ~(ddSelectInserted | ddSaveOption | ddMove));
    }
    TDocPosRec at = doc.GetPostActions().CaretPos;
    at.LineIndex = 0;
    if (doc.Fields.Contains(marker)) {
        doc.ReindexFields();
        TDocRangeRec place{};
        if (doc.GetFieldRange(marker, place)) at = place.StartPos;
        RemoveFieldRecorded(doc, marker);
    }
    return at;
}

intptr_t DragDropRoutine(TDoc& doc, const TDragDropArgs& args) {
    if (!args.target || (!args.ranges && (!args.start || !args.end))) return 0;
    const TDocPosRec none{};
    doc.DragDropFragment(args.ranges, args.start ? *args.start : none, args.end ? *args.end : none, *args.target,
                         args.flags);
    return 0;
}

}  // namespace

void TDoc::DragDropFragment(const TCompoundFragment* source, const TDocPosRec& start, const TDocPosRec& end,
                            const TDocPosRec& target, int32_t flags) {
    if (GetParCount() == 0) return;
    TPooledFragment ranges;
    SourceRanges(source, start, end, *ranges);
    if (ranges->GetCount() == 0) return;
    const bool move = (flags & ddMove) != 0;
    TDocPosRec at{};
    const int32_t targetPar = std::clamp(target.ParIndex, 0, GetParCount() - 1);
    SetDocPos(targetPar, std::clamp(target.CharIndex, 0, std::max(GetPar(targetPar)->GetCharCount() - 1, 0)), at);
    if (move && DocPosInFragmentInclusive(at, *ranges)) return;
    // Nothing is dropped into the row-end paragraph that closes a table row.
    if (IsRowEndPar(at.ParIndex)) return;

    TFragmentTarget where;
    where.inTable = GetPar(at.ParIndex)->Format.InTable != 0;
    where.sectionsAllowed = !where.inTable && GetStoryOfPar(at.ParIndex) == stMain;
    where.moving = move;
    TRangeFragmentBuilder copy(*this, where);
    for (int i = 0; i < ranges->GetCount(); ++i) copy.AddRange(*ranges->GetRange(i));
    // A note's text lives in its own story; a move would lose it, so a source holding a note reference stays.
    if (copy.Chars == 0 || (move && copy.HasNoteReference)) return;
    const bool wholeWords = ranges->GetCount() == 1 && AllRangesWholeWords(*ranges);
    const int tableKind = SourceTableKind(*this, source);
    // One range travels as the clipboard would carry it: saved as RTF and pasted, tables and objects included.
    TMemory saved;
    const auto save = Answers<TPasteServices>().saveMemory;
    const bool throughPaste = ranges->GetCount() == 1 && tableKind == tsNone && save &&
                              save(*this, *ranges->GetRange(0), 0, kSaveNoParEndAfterRow, saved) && saved.Length() > 0;

    if (move) at = DeleteSource(*this, *ranges, tableKind, at, flags);
    {
        TStateFlagScope quiet(*this, sfNoSelectionRepaint, true);
        ClearSelection();
    }
    SetDocPos(at.ParIndex, at.CharIndex, CaretPos);
    {
        // The text after the drop point keeps the format it has.
        TStateFlagScope ignoreFields(*this, sfIgnoreFieldBounds, true);
        GetCharFormatAtPos(at, FormatAfterCaret);
    }
    if (throughPaste) {
        PasteDroppedRtf(*this, saved, at, wholeWords, (flags & ddSelectInserted) != 0);
        return;
    }
    int32_t insertFlags = 0;
    if (wholeWords && (Options().optionFlags & ofSmartCutPaste)) insertFlags |= ifSmartSpacing;
    if (flags & ddSelectInserted) insertFlags |= ifSelectInserted;
    copy.HandOver();
    InsertContent(copy.Fragment, at, copy.ParBreaks, GetStoryOfPar(at.ParIndex), insertFlags);
}

void InstallDragDrop() {
    RegisterEditRoutine<TDragDropArgs, DragDropRoutine>();
}
