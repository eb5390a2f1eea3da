// Typing and inserting at the caret: the selection fitted first, overtype, and Enter's next style and list end.
#include "editing/text/TextCommands.h"

#include <algorithm>
#include <cstring>

#include "document/Doc.h"
#include "document/formatting/FormatQueries.h"
#include "document/paragraphs/Par.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/DispatchFlags.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditPrimitives.h"
#include "editing/EditRoutines.h"
#include "editing/text/TextCommandsInternal.h"
#include "editing/undo/DocRecords.h"
#include "editing/undo/Operation.h"
#include "editing/undo/ParRecords.h"
#include "editing/undo/UndoHistory.h"
#include "layout/pagination/Pagination.h"

namespace {

bool OvertypeMode() {
    return Answers<TTextCommandServices>().overtypeMode && Answers<TTextCommandServices>().overtypeMode();
}

// The one character of a text of one unit; -1 for any other text.
int32_t SingleUnit(const TMemory& text, int32_t flags) {
    if (flags & ifUnicode) {
        if (text.Length() != 2) return -1;
        uint16_t unit;
        std::memcpy(&unit, text.Data(), 2);
        return unit;
    }
    return text.Length() == 1 ? text.Data()[0] : -1;
}

// Overtype takes the character after the caret; the caret stands where the insertion ended.
void DeleteNextChar(TDoc& doc, int32_t flags) {
    TDocPosRec from = doc.GetPostActions().CaretPos;
    from.LineIndex = 0;
    TDocPosRec to = from;
    ++to.CharIndex;
    doc.DeleteText(nullptr, from, to, flags);
}

// Enter at a paragraph's end: the new paragraph takes the style's next style, and Enter in an empty list item
// takes both paragraphs out of the list.
void FinishEnterAtParEnd(TDoc& doc, int32_t newPar) {
    const TPar* par = doc.GetPar(newPar);
    if (doc.Styles) {
        const TStyle* style = doc.Styles->StyleAt(par->Format.StyleIndex);
        if (style && style->Next >= 0 && style->Next != style->Index()) {
            // The style's formats too: the new paragraph must not look like the heading it followed. The caret
            // and selection the insertion left for the end of the command stay.
            TPostActions& post = doc.GetPostActions();
            const TDocPosRec caret = post.CaretPos;
            TPooledFragment selection;
            selection->Assign(*post.Selection);
            TDocRangeRec range;
            SetDocRange(newPar, 0, newPar, par->GetCharCount(), range);
            doc.ApplyStyle(nullptr, &range, style->Next, true, nullptr, nullptr);
            post.CaretPos = caret;
            post.Selection->Assign(*selection);
            doc.SetStateFlag(dsfCharFormatPinned, false);
        }
    }
    if (newPar == 0) return;
    const TPar* before = doc.GetPar(newPar - 1);
    if (before->GetCharCount() != 1 || before->Format.AutoList == 0) return;
    // The selection is borrowed for the list command and given back as it was.
    TPooledFragment saved;
    saved->Assign(*doc.Selection);
    doc.Selection->SetSingleRange(newPar - 1, 0, newPar, doc.GetPar(newPar)->GetCharCount());
    try {
        doc.RemoveList();
    } catch (...) {
        doc.Selection->Assign(*saved);
        throw;
    }
    doc.Selection->Assign(*saved);
    doc.GetPostActions().Selection->Clear();
    doc.SetStateFlag(dsfCharFormatPinned, true);
}

intptr_t TypeTextRoutine(TDoc& doc, const TTypeTextArgs& args) {
    if (args.text) doc.TypeText(*args.text, args.flags);
    return 0;
}

intptr_t InsertTextRoutine(TDoc& doc, const TInsertTextArgs& args) {
    if (args.content) doc.InsertTextBuffer(*args.content, args.parBreaks, args.flags);
    return 0;
}

void InputLanguageAndFont(TDoc& doc, int32_t font, int32_t& language, int32_t& newFont) {
    doc.GetInputLanguageAndFont(font, language, newFont);
}

intptr_t ReplaceRangeRoutine(TDoc& doc, const TReplaceRangeArgs& args) {
    if (args.start && args.end && args.text) doc.ReplaceRange(*args.start, *args.end, *args.text, args.flags);
    return 0;
}

}  // namespace

void InstallTextCommands() {
    RegisterEditRoutine<TInsertTextArgs, InsertTextRoutine>();
    RegisterEditRoutine<TTypeTextArgs, TypeTextRoutine>();
    RegisterEditRoutine<TReplaceRangeArgs, ReplaceRangeRoutine>();
    InstallDragDrop();
    InstallHiddenBookmarks();
    TTypingFormatServices typing = Answers<TTypingFormatServices>();
    typing.inputLanguageAndFont = InputLanguageAndFont;
    Install<TTypingFormatServices>(typing);
}

void MarkTypingStep(TDoc& doc, uint32_t ch, uint8_t group) {
    TOperation* op = doc.UndoHistory().Newest();
    if (!doc.GetStateFlag(dsfCommitted) || !op) return;
    op->Flags = static_cast<uint8_t>((op->Flags & ~(ofTypedChar | ofTypedSpace)) |
                                     (ch == 32 || ch == 160 ? ofTypedSpace : ofTypedChar));
    op->Group = group;
}

void TDoc::PrepareTypingSelection() {
    if (!HasSelection()) return;
    if (Selection->GetCount() == 1 && !SelectionHasNoteEnd()) {
        TDocRangeRec range = *Selection->GetRange(0);
        if (GetStateFlag(sfCellEndDeletion) || !RangeSplitsTableRow(range)) return;
        TDocRangeRec cell;
        GetCellRange(range.StartPos.ParIndex, cell);
        if (CompareDocPos(cell.StartPos, range.StartPos) != 0) return;
        if (CompareDocPos(cell.EndPos, range.EndPos) != 0) {
            // Several whole cells of one row: they are emptied, every cell end kept, and the text goes into the
            // first, as when the window deletes the selection first. Replaced as text, the cell ends would go.
            TDocRangeRec last, row, lastRow;
            GetCellRange(range.EndPos.ParIndex, last);
            GetRowRange(range.StartPos.ParIndex, row);
            GetRowRange(range.EndPos.ParIndex, lastRow);
            if (CompareDocPos(last.EndPos, range.EndPos) != 0 || !DocRangesEqual(row, lastRow)) return;
            {
                TStateFlagScope cells(*this, sfWholeCellDeletion, true);
                DeleteText(nullptr, range.StartPos, range.EndPos, 0);
            }
            MoveCaretTo(range.StartPos.ParIndex, range.StartPos.CharIndex, 0, cpfClearSelection);
            return;
        }
        // Typing over a whole cell keeps the cell.
        if (range.EndPos.CharIndex > 0) --range.EndPos.CharIndex;
        // An empty cell: nothing is left to replace, and the text goes into the cell, not after its end.
        if (IsDocRangeEmpty(range)) {
            MoveCaretTo(range.StartPos.ParIndex, range.StartPos.CharIndex, 0, cpfClearSelection);
            return;
        }
        if (range.EndPos.CharIndex == 0 && range.EndPos.ParIndex > range.StartPos.ParIndex) {
            --range.EndPos.ParIndex;
            range.EndPos.CharIndex = std::max(0, GetPar(range.EndPos.ParIndex)->GetCharCount() - 1);
        }
        Select(range.StartPos.ParIndex, range.StartPos.CharIndex, range.EndPos.ParIndex, range.EndPos.CharIndex,
               slReplace);
        return;
    }
    // A range ending past its paragraph's last character (a whole cell, say) types before that character:
    // after a cell end the text would stand outside the cell.
    TDocPosRec end = Selection->GetRange(0)->EndPos;
    if (end.ParIndex >= 0 && end.ParIndex < GetParCount())
        end.CharIndex = std::min(end.CharIndex, std::max(GetParLength(end.ParIndex) - 1, 0));
    MoveCaretTo(end.ParIndex, end.CharIndex, 0, cpfClearSelection);
}

void TDoc::LeaveRowEnd() {
    if (!IsRowEndPar(CaretPos.ParIndex) || CaretPos.ParIndex + 1 >= GetParCount()) return;
    MoveCaretTo(CaretPos.ParIndex + 1, 0, 0, 0);  // it steps over covered merged cells
    SelectionChanged();
}

void TDoc::TypeText(const TMemory& text, int32_t flags) {
    PrepareTypingSelection();
    if (HasSelection()) {
        const TDocRangeRec range = *Selection->GetRange(0);
        ReplaceRange(range.StartPos, range.EndPos, text, flags);
        return;
    }
    LeaveRowEnd();
    UpdateTypingFormat(CaretPos, false);
    TDocPosRec caret = CaretPos;
    caret.LineIndex = 0;
    const int32_t length = GetPar(caret.ParIndex)->GetCharCount();
    // A caret left past the paragraph's mark or cell end (a selection's end) types before it.
    caret.CharIndex = std::clamp(caret.CharIndex, 0, std::max(length - 1, 0));
    InsertText(text, caret, flags);
    const int32_t unit = SingleUnit(text, flags);
    if (OvertypeMode() && caret.CharIndex < length - 1 && (unit >= 32 || unit == 9) &&
        !GetStateFlag(sfNoOvertype))
        DeleteNextChar(*this, flags);
    if (unit != 13) return;
    const TDocPosRec& now = GetPostActions().CaretPos;
    if (now.ParIndex < GetParCount() && GetPar(now.ParIndex)->GetCharCount() == now.CharIndex + 1)
        FinishEnterAtParEnd(*this, now.ParIndex);
}

void TDoc::InsertTextBuffer(const TMemory& fragment, int32_t parBreaks, int32_t flags) {
    PrepareTypingSelection();
    if (HasSelection()) {
        const TDocRangeRec range = *Selection->GetRange(0);
        ReplaceWithContent(range.StartPos, range.EndPos, fragment, parBreaks, flags);
        return;
    }
    LeaveRowEnd();
    // The caret may have left a multiple selection or a row end: the formats around it are taken where it is
    // now, as typing does, not at the selection's edges.
    UpdateTypingFormat(CaretPos, false);
    TDocPosRec caret = CaretPos;
    caret.LineIndex = 0;
    const int32_t length = GetPar(caret.ParIndex)->GetCharCount();
    // A caret left past the paragraph's mark (a selection's end) inserts before the mark.
    caret.CharIndex = std::clamp(caret.CharIndex, 0, std::max(length - 1, 0));
    TMemory fitted;
    fitted.Assign(fragment);
    FitFragmentToPlace(*this, caret, fitted);
    InsertContent(fitted, caret, parBreaks, GetStoryOfPar(caret.ParIndex), flags);
    if (OvertypeMode() && !GetStateFlag(sfNoOvertype) && GetStateFlag(sfOvertypeBuffers) &&
        caret.CharIndex < length - 1)
        DeleteNextChar(*this, flags);
}

int32_t TDoc::GetCurrentLanguage() {
    if (TypingFormat[cpLanguage] != kUndefined) return TypingFormat[cpLanguage];
    const TDocPosRec start = HasSelection() ? Selection->GetRange(0)->StartPos : CaretPos;
    return GetLanguageAt(start.ParIndex, start.CharIndex + 1);
}

void TDoc::ReplaceSpecialChar(int32_t parIndex, int32_t charIndex, uint8_t kind) {
    auto* record = new TFastReplaceTextOperation2(this);
    record->ParIndex = parIndex;
    record->CharIndex = charIndex;
    record->Kind = kind;
    record->Execute();
}

// Not performed: the shapes are selected as the record says already; undoing the operation selects them again.
void TDoc::RecordSelectedShapes() {
    auto* record = new TSelShapesOperation(this);
    record->Shapes.Assign(SelectedShapes);
    AddSubOperation(record);
}
