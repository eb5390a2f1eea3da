// Deleting: the selection, the character after or before the caret, words and parts of the caret's line, and
// the epilogue that aligns two tables a deletion joined. A note's last paragraph mark is never deleted: the note
// goes only with its reference.
#include <algorithm>

#include "foundation/CommandIds.h"
#include "commands/procedures/Procedures.h"
#include "commands/Play.h"
#include "commands/procedures/RunNested.h"
#include "commands/procedures/ParInTable.h"
#include "document/Doc.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditPrimitives.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "foundation/interaction/SoundEvents.h"

namespace {


// Callers with a selection pass its fragment list, while those that delete by position pass a null
// list. The operation receives the addresses of this call's own copies of start and end, so they
// are valid until RunOperation returns.
void DeleteRecorded(TDoc& doc, const TCompoundFragment* list, TDocPosRec start, TDocPosRec end, int32_t flags) {
    RunOperation(doc, TDeleteTextArgs{.ranges = list, .start = &start, .end = &end, .flags = flags});
}

// A one-paragraph range of spaces and punctuation only: smart cut and paste leaves its neighbours alone.
bool OnlyWordSeparators(TDoc& doc, const TDocRangeRec& range) {
    // A range that crosses a paragraph mark does not count as separators, however blank its text
    // is.
    if (range.StartPos.ParIndex != range.EndPos.ParIndex) return false;
    TPar* par = doc.GetPar(range.StartPos.ParIndex);
    // The second bound keeps the index inside the paragraph when the range ends beyond its text.
    // An empty range runs no iteration and so counts as separators.
    for (int32_t c = range.StartPos.CharIndex; c < range.EndPos.CharIndex && c < par->GetCharCount(); ++c)
        if (!par->IsWordBreakChar(par->Classes.Data()[c], c)) return false;
    return true;
}

// The range of the paragraph's story.
void StoryRangeOfPar(TDoc& doc, int32_t parIndex, TDocRangeRec& range) {
    // Paragraph indexes run through the stories one after another, so a story begins at the sum of
    // the counts before it. With counts of 10 and 4, story 1 spans paragraphs 10 to 13. The range
    // ends after the last paragraph's mark, because GetParLength counts the mark.
    const TStory story = doc.GetStoryOfPar(parIndex);
    int32_t first = 0;
    for (int s = 0; s < story; ++s) first += doc.StoryParCounts[s];
    const int32_t last = first + doc.StoryParCounts[story] - 1;
    SetDocRange(first, 0, last, doc.GetParLength(last), range);
}

// The length includes the paragraph mark, so an empty paragraph measures 1 and not 0.
bool IsEmptyPar(TDoc& doc, int32_t par) {
    return doc.GetParLength(par) == 1;
}

// The laid-out line holding the position: its first character and its length; the whole paragraph when it is
// not laid out.
void LineAt(TDoc& doc, const TDocPosRec& pos, int32_t& first, int32_t& count) {
    TPar* par = doc.GetPar(pos.ParIndex);
    // The whole paragraph is set first, so both early returns below leave a usable result.
    first = 0;
    count = par->GetCharCount();
    if (par->GetLineCount() <= 0) return;
    const int index = par->GetLineOfChar(pos.CharIndex, kLineToLookUp, false);
    if (index < 0 || index >= par->GetLineCount()) return;
    const TLine* line = par->GetLine(index);
    first = line->FirstChar;
    count = line->CharCount;
}

}  // namespace

void ShowNoteEndMessage() {
    MsgBox("The last paragraph mark of a footnote/endnote cannot be deleted.\rTo remove a whole footnote/endnote, "
           "you must delete the corresponding footnote/endnote reference mark in the document main text. The note "
           "itself will be removed automatically.",
           mkInformation, mbOK);
}

void DeleteSelection(TDoc& doc, bool clipboard, TEditRun& run) {
    // Tested before anything is changed, so a refused deletion leaves the document and
    // run.tableJoin as they were.
    if (doc.SelectionHasNoteEnd()) {
        ShowNoteEndMessage();
        return;
    }
    const bool single = doc.Selection->GetCount() == 1;
    const TDocRangeRec first = *doc.Selection->GetRange(0);
    const TDocRangeRec last = *doc.Selection->ActiveRange();
    // Table joins are recognised before the deletion, while the paragraphs between the tables
    // still exist. With tables at paragraphs 4 and 6, a selection from the start of 5 to the start
    // of 6 takes the first branch, and one from the start of 5 through its mark takes the second.
    // Equal table ranges mean that both neighbours belong to one table, so nothing is joined.
    if (single) {
        const int32_t before = first.StartPos.ParIndex - 1;
        const int32_t after = first.EndPos.ParIndex + 1;
        if (first.StartPos.CharIndex == 0 && first.EndPos.CharIndex == 0 && ParInTable(doc, before) &&
            ParInTable(doc, first.EndPos.ParIndex) && !ParInTable(doc, first.StartPos.ParIndex)) {
            TDocRangeRec upper{}, lower{};
            doc.GetTableRange(before, upper);
            doc.GetTableRange(first.EndPos.ParIndex, lower);
            if (!DocRangesEqual(upper, lower)) run.tableJoin = true;
        } else if (ParInTable(doc, before) && ParInTable(doc, after) &&
                   first.EndPos.CharIndex >= doc.GetParLength(first.EndPos.ParIndex) && first.StartPos.CharIndex == 0) {
            TDocRangeRec upper{}, lower{};
            doc.GetTableRange(before, upper);
            doc.GetTableRange(after, lower);
            if (!DocRangesEqual(upper, lower)) run.tableJoin = true;
        }
    }
    int32_t flags = dfFinalParRules;
    // Word spacing is skipped just for a single range of separators; a selection of several ranges
    // gets it whenever the option is on.
    if ((Options().optionFlags & kSmartCutPasteFlag) && !(single && OnlyWordSeparators(doc, first)))
        flags |= dfSmartSpacingByWord;
    if (clipboard) flags |= dfSelectedShapes;
    bool wholeStory = false;
    if (single) {
        TDocRangeRec story{};
        StoryRangeOfPar(doc, first.StartPos.ParIndex, story);
        wholeStory = DocRangesEqual(story, first);
    }
    {
        // The inner block limits the mark to the deletion itself, so it has ended before the sound
        // plays.
        TStateFlagScope mark(doc, sfWholeStoryDeleted, wholeStory);
        DeleteRecorded(doc, doc.Selection, first.StartPos, last.EndPos, flags);
    }
    Play(psDeleted);
}

void DeleteCommand(TDoc& doc, TEditRun& run) {
    if (doc.HasSelection() || doc.SelectedShapes.Count() > 0) {
        DeleteSelection(doc, true, run);
        return;
    }
    const TDocPosRec caret = doc.CaretPos;
    if (doc.IsAtNoteEnd(caret)) {
        ShowNoteEndMessage();
        return;
    }
    const int32_t par = caret.ParIndex;
    // The mark sits at length - 1: in a paragraph of length 6, a caret at 5 stands right before
    // it.
    if (caret.CharIndex >= doc.GetParLength(par) - 1) {
        // The paragraph mark: the last one of the story stays.
        TDocRangeRec story{};
        StoryRangeOfPar(doc, par, story);
        // Beyond the story's last paragraph, par + 1 would belong to another story or to none.
        if (par >= story.EndPos.ParIndex) return;
    }
    if (IsEmptyPar(doc, par) && !ParInTable(doc, par) && ParInTable(doc, par - 1) && ParInTable(doc, par + 1)) {
        TDocRangeRec story{};
        StoryRangeOfPar(doc, par, story);
        if (par < story.EndPos.ParIndex) run.tableJoin = true;
    }
    TDocPosRec end = caret;
    // Deleting the mark means a range up to the start of the next paragraph, which merges the two;
    // elsewhere the range is one character, such as 2 to 3.
    if (caret.CharIndex >= doc.GetParLength(par) - 1) {
        SetDocPos(par + 1, 0, end);
    } else {
        end.CharIndex += 1;
    }
    TDocRangeRec story{};
    StoryRangeOfPar(doc, par, story);
    const bool wholeStory = story.StartPos.ParIndex == story.EndPos.ParIndex && IsEmptyPar(doc, par);
    {
        TStateFlagScope mark(doc, sfWholeStoryDeleted, wholeStory);
        DeleteRecorded(doc, nullptr, caret, end, dfFinalParRules);
    }
    Play(psDeleted);
}

void BackspaceCommand(TDoc& doc, TEditRun& run) {
    if (doc.HasSelection()) {
        const int kind = doc.GetTableSelType();
        // A table selection goes to the cell command instead of the text deletion, and that
        // command runs nested in this one.
        if (kind != tsNone) {
            RunNested(kCmdDeleteCells);
            return;
        }
        DeleteSelection(doc, false, run);
        return;
    }
    const TDocPosRec caret = doc.CaretPos;
    const int32_t par = caret.ParIndex;
    TDocRangeRec story{};
    StoryRangeOfPar(doc, par, story);
    // At the start of its story the caret has nothing to delete, and stepping back would reach
    // into the story before.
    if (CompareDocPos(caret, story.StartPos) <= 0) return;
    TDocPosRec start = caret;
    // After a paragraph of length 8, the range runs from its character 7 to the caret and takes
    // just the mark.
    if (caret.CharIndex == 0) {
        // The previous paragraph's mark; a note's last one stays.
        SetDocPos(par - 1, doc.GetParLength(par - 1) - 1, start);
        if (doc.IsAtNoteEnd(start)) {
            ShowNoteEndMessage();
            return;
        }
        if (ParInTable(doc, par) && IsEmptyPar(doc, par - 1) && !ParInTable(doc, par - 1) && ParInTable(doc, par - 2))
            run.tableJoin = true;
    } else {
        start.CharIndex -= 1;
    }
    DeleteRecorded(doc, nullptr, start, caret, dfListFormatAtStart);
    Play(psDeleted);
}

void DeleteWordCommand(TDoc& doc, int32_t id) {
    // With a single selected range the search begins at its start, and the word found from there
    // is deleted, not the selection.
    const TDocPosRec from =
        doc.HasSingleRangeSelection() ? doc.Selection->GetRange(0)->StartPos : doc.CaretPos;
    TDocPosRec to{};
    if (id == kCmdDeletePreviousWord)
        doc.FindPrevWordStart(from, to);
    else
        doc.FindNextWordStart(from, to);
    if (CompareDocPos(from, to) == 0) return;
    TDocRangeRec range{};
    DocRangeFromPositions(from, to, range);
    // A backward search puts the target before the origin, so the ends are put in order before
    // they are checked and deleted.
    range = OrderedDocRange(range);
    if (doc.RangeHasNoteEnd(range)) {
        ShowNoteEndMessage();
        return;
    }
    doc.ClearSelection();
    DeleteRecorded(doc, nullptr, range.StartPos, range.EndPos, id == kCmdDeleteNextWord ? dfFinalParRules : 0);
    Play(psDeleted);
}

void DeleteLinePart(TDoc& doc, int32_t id) {
    const TDocPosRec at = doc.HasSingleRangeSelection() ? doc.Selection->GetRange(0)->StartPos : doc.CaretPos;
    int32_t first = 0, count = 0;
    LineAt(doc, at, first, count);
    TPar* par = doc.GetPar(at.ParIndex);
    // The line's own break or the paragraph mark is not part of "to its end".
    int32_t lineEnd = first + count;
    // If a paragraph of 20 characters has its last line at 12 with 8 characters, lineEnd drops
    // from 20 to 19 and the mark stays.
    if (lineEnd > first && lineEnd >= par->GetCharCount()) lineEnd = par->GetCharCount() - 1;
    // The range starts as the whole line and the command narrows one side. On that line with the
    // caret at 15, deleting to the beginning takes 12 to 15 and to the end takes 15 to 19.
    int32_t start = first, end = lineEnd;
    if (id == kCmdDeleteToBeginningOfLine) end = at.CharIndex;
    if (id == kCmdDeleteToEndOfLine) start = at.CharIndex;
    if (id == kCmdDeleteCurrentLine && first + count < par->GetCharCount()) end = first + count;
    if (end <= start) return;
    TDocRangeRec range{};
    SetDocRange(at.ParIndex, start, at.ParIndex, end, range);
    if (doc.RangeHasNoteEnd(range)) {
        ShowNoteEndMessage();
        return;
    }
    DeleteRecorded(doc, nullptr, range.StartPos, range.EndPos, dfFinalParRules);
    if (id == kCmdDeleteCurrentLine || id == kCmdDeleteToBeginningOfLine)
        doc.MoveCaretTo(at.ParIndex, std::min(start, doc.GetParLength(at.ParIndex) - 1), 0, 0);
    Play(psDeleted);
}

void TableJoinEpilogue(TDoc& doc, const TEditRun& run) {
    // Relies on the delete commands having set tableJoin in the same run, so it must come after
    // them.
    if (!run.tableJoin || doc.HasSelection()) return;
    const uint32_t flags =
        Answers<TProcedureServices>().autocorrectFlags ? Answers<TProcedureServices>().autocorrectFlags() : 0;
    if (!(flags & acfAlignJoinedTables)) return;
    const TDocPosRec caret = doc.CaretPos;
    // The flag was set before the deletion, so the result is checked again: the caret must start a
    // table paragraph with another one directly above.
    if (caret.CharIndex != 0 || !ParInTable(doc, caret.ParIndex) || !ParInTable(doc, caret.ParIndex - 1)) return;
    TDocRangeRec row{};
    doc.GetRowRange(caret.ParIndex, row);
    // In a later cell of a row the paragraph above is also in a table, so the caret must be in the
    // row's first paragraph.
    if (row.StartPos.ParIndex != caret.ParIndex) return;
    RunOperation(doc, TAlignTableAboveArgs{.firstPar = caret.ParIndex});
}
