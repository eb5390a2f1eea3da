// Selecting units of text, the mouse mode that follows a selection, undo and redo, paragraph operations, the
// formatting pasted as one step, and the table of Edit identifiers that run a procedure here.
#include <algorithm>
#include <string>

#include "foundation/CommandIds.h"
#include "commands/procedures/Procedures.h"
#include "commands/Play.h"
#include "commands/procedures/RunNested.h"
#include "foundation/settings/Options.h"
#include "document/Doc.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/words/Words.h"
#include "editing/EditOperationArgs.h"
#include "editing/commands/Calculator.h"
#include "editing/commands/ChangeCase.h"
#include "editing/undo/Operation.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/interaction/SoundEvents.h"
#include "layout/LayoutWindowServices.h"
#include "layout/view/DocView.h"

namespace {

// Values of the mouseMode service that act on a fresh selection; with any other value the
// selection stays untouched.
enum : uint8_t { kMouseFormatBrush = 2, kMouseHighlight = 4, kMouseFontColor = 5 };
// Caption numbers handed to the undo history's name override before the nested command runs.
enum : uint8_t { kCaptionHighlight = 11, kCaptionFontColor = 12 };

// The page centred in the window: the view scrolls by half of what it is wider than the window.
void CentreViewHorizontally(TDoc& doc) {
    // Only the width is used. When the service is absent or reports failure, the view keeps its
    // scroll position.
    int32_t width = 0, height = 0;
    const auto size = Answers<TLayoutWindowServices>().clientSize;
    if (!size || !size(doc, false, width, height)) return;
    // A page 1000 wide in a window of 800 scrolls to 100. In a window of 1200 the difference is
    // negative, so max holds the result at 0.
    doc.ScrollToX(std::max(0, (doc.View().DocWidth - width) / 2));
}

// Where a unit is looked up: the start of a lone selected range. With several ranges, or none, the
// caret decides instead.
TDocPosRec UnitPosition(TDoc& doc) {
    return doc.HasSingleRangeSelection() ? doc.Selection->GetRange(0)->StartPos : doc.CaretPos;
}

void SelectRange(TDoc& doc, const TDocRangeRec& range) {
    doc.Select(range.StartPos.ParIndex, range.StartPos.CharIndex, range.EndPos.ParIndex, range.EndPos.CharIndex,
               slReplace);
}

// The range of a section's paragraphs: from its first paragraph to the end of its last, found as the run of
// paragraphs sharing the section.
void SectionRange(TDoc& doc, int32_t parIndex, TDocRangeRec& range) {
    // Sections are compared by pointer, so two neighbouring sections with equal settings still
    // count as different.
    TSection* section = doc.GetSectionOfPar(parIndex);
    int32_t first = parIndex, last = parIndex;
    // The story test stops the walk at a story's edge even when the paragraph beyond it reports
    // the same section; without it the range could run from one story into another.
    while (first > 0 && doc.GetSectionOfPar(first - 1) == section &&
           doc.GetStoryOfPar(first - 1) == doc.GetStoryOfPar(parIndex))
        --first;
    while (last + 1 < doc.GetParCount() && doc.GetSectionOfPar(last + 1) == section &&
           doc.GetStoryOfPar(last + 1) == doc.GetStoryOfPar(parIndex))
        ++last;
    SetDocRange(first, 0, last, doc.GetParLength(last), range);
}

// The selection's paragraphs, first to last.
void SelectedParagraphs(TDoc& doc, int32_t& first, int32_t& last) {
    // The active range is dereferenced without a null test, so a caller must have one in place;
    // join, split and sort each call NormalizeSelection just before.
    const TDocRangeRec& active = *doc.Selection->ActiveRange();
    first = active.StartPos.ParIndex;
    last = active.EndPos.ParIndex;
    // An end at character 0 takes in nothing of that paragraph, so it is left out: a selection
    // from paragraph 4 to the start of paragraph 7 gives 4 to 6. The first test keeps last from
    // falling below first.
    if (last > first && active.EndPos.CharIndex == 0) --last;
}

void InsertPageField(TDoc& doc, uint8_t type) {
    const std::string instruction;
    // The arguments carry a pointer to the local string, which lives only until this function
    // returns.
    RunOperation(doc, TInsertFieldCodeArgs{.type = type, .instruction = &instruction});
}

}  // namespace

// Runs after the selection commands here, so that a brush, highlight or font colour mode takes
// effect on what was just selected. Without a selection or a mouseMode service it does nothing.
void ApplyMouseModeToSelection(TDoc& doc) {
    if (!doc.HasSelection() || !Answers<TProcedureServices>().mouseMode) return;
    switch (Answers<TProcedureServices>().mouseMode()) {
        case kMouseFormatBrush: RunNested(kCmdApplyFormatBrush); break;
        case kMouseHighlight:
            // The name has to be set before the nested command, so that it is already in place
            // while that command runs. The format brush sets none.
            doc.UndoHistory().SetNameOverride(kCaptionHighlight);
            RunNested(kCmdApplyHighlight);
            break;
        case kMouseFontColor:
            doc.UndoHistory().SetNameOverride(kCaptionFontColor);
            RunNested(kCmdApplyFontColor);
            break;
        default:
            break;
    }
}

// Each case either fills the range or clears found; the shared tail then selects, moves the caret
// and applies the mouse mode. The range starts empty, so a case that leaves it so selects nothing.
void SelectUnit(TDoc& doc, int32_t id) {
    TDocPosRec pos = UnitPosition(doc);
    TPar* par = doc.GetPar(pos.ParIndex);
    TDocRangeRec range{};
    bool found = true;
    switch (id) {
        case kCmdSelectCurrentWord: {
            // The character count includes the paragraph mark, so count - 1 is the place after the
            // last letter. For "cat" the count is 4 and a caret at 3 steps back to 2, on the "t",
            // which finds the word. The test for > 0 keeps an empty paragraph from going to -1.
            const bool atEnd = pos.CharIndex >= par->GetCharCount() - 1 && pos.CharIndex > 0;
            if (atEnd) pos.CharIndex -= 1;
            TWordRec word{};
            doc.GetWordAt(pos, word);
            // No word at the position: skip the conversion and leave the selection as it is.
            if (word.Length <= 0) {
                found = false;
                break;
            }
            WordToDocRange(word, range);
            break;
        }
        case kCmdSelectCurrentLine: {
            // The whole paragraph is the fallback, used when it has no lines yet or the lookup
            // gives an index outside them.
            int32_t first = 0, count = par->GetCharCount();
            if (par->GetLineCount() > 0) {
                const int index = par->GetLineOfChar(pos.CharIndex, kLineToLookUp, false);
                if (index >= 0 && index < par->GetLineCount()) {
                    // FirstChar counts from the paragraph's start, so it serves directly as a
                    // character index: a line with FirstChar 40 and CharCount 35 selects 40 to 75.
                    first = par->GetLine(index)->FirstChar;
                    count = par->GetLine(index)->CharCount;
                }
            }
            SetDocRange(pos.ParIndex, first, pos.ParIndex, first + count, range);
            break;
        }
        case kCmdSelectCurrentSentence: doc.GetSentenceRange(pos, range); break;
        case kCmdSelectCurrentParagraph: SetDocRange(pos.ParIndex, 0, pos.ParIndex, par->GetCharCount(), range); break;
        case kCmdSelectCurrentSection: SectionRange(doc, pos.ParIndex, range); break;
        default:
            // 3805, the page, needs the pages of the layout; the window's selection commands give it.
            found = false;
            break;
    }
    // An empty range is not selected, which keeps any earlier selection instead of replacing it
    // with nothing.
    if (found && !IsDocRangeEmpty(range)) SelectRange(doc, range);
    // With no selection at all, the caret call is still made for identifiers from the line command
    // upward, provided the unit was found; below that it needs a selection.
    if (doc.HasSelection() || (id >= kCmdSelectCurrentLine && found)) doc.MoveCaretToSelectionStart();
    // Reached even when no unit was found, so a selection that was there before also gets the
    // mouse mode's formatting.
    ApplyMouseModeToSelection(doc);
}

// Runs the paragraph and font pastes as separate commands, then renames and links the undo steps
// they left, so that a single undo takes back both.
void PasteAllFormatting(TDoc& doc) {
    const TUndoHistory& history = doc.UndoHistory();
    // Must be read before the pastes, since the difference afterwards is the sole sign of how many
    // steps they added.
    const int32_t indexBefore = history.Index();
    RunNested(kCmdPasteParagraphFormat);
    RunNested(kCmdPasteFontFormat);
    // The steps the two pastes left: those after the index the command started from.
    const int32_t added = history.Index() - indexBefore;
    // If neither paste recorded a step, the newest one belongs to earlier work and must not be
    // renamed.
    if (added <= 0) return;
    TOperation* newest = history.Newest();
    newest->NameIndex = kCaptionPasteFormatting;
    // Linking is right only when both pastes left a step. If the index goes from 5 to 7, the step
    // at 6 is the first paste and the newest is linked to it; with one step added, the link would
    // tie it to an unrelated earlier edit.
    if (added == 2) {
        TOperation* previous = history.At(history.Index() - 1);
        previous->NameIndex = kCaptionPasteFormatting;
        newest->Flags |= ofLinked;
    }
}

// Dispatches an identifier: contiguous ranges first, then single commands, then the field and list
// procedures. True means the command was taken here, not that the document changed.
bool RunEditProcedure(TDoc& doc, int32_t id, TEditRun& run) {
    if (id >= kCmdFirstInsertCharacter && id <= kCmdLastInsertCharacter) {
        InsertSpecialCharacter(doc, id, run);
        return true;
    }
    if (id >= kCmdFirstInsertSectionBreak && id <= kCmdLastInsertSectionBreak) {
        InsertSectionBreak(doc, id, run);
        return true;
    }
    if (id >= kCmdFirstDateTimeFormat && id <= kCmdLastDateTimeFormat) {
        InsertDateTime(doc, id);
        return true;
    }
    switch (id) {
        case kCmdDelete: DeleteCommand(doc, run); return true;
        case kCmdDeleteSelectionCharacterBeforeCursor: BackspaceCommand(doc, run); return true;
        case kCmdDeletePreviousWord:
        case kCmdDeleteNextWord: DeleteWordCommand(doc, id); return true;
        case kCmdDeleteCurrentLine:
        case kCmdDeleteToBeginningOfLine:
        case kCmdDeleteToEndOfLine: DeleteLinePart(doc, id); return true;
        case kCmdDuplicateSelection: DuplicateSelection(doc); return true;
        case kCmdPreviousBrowseObject:
        case kCmdNextBrowseObject:
            // Returning false reports the command as not handled when the chosen kind of browse
            // object is not built here.
            if (!BrowseObjectBuilt(Options().internal.navObjType)) return false;
            BrowseObject(doc, id);
            return true;
        case kCmdInsertCurrentDate:
        case kCmdInsertCurrentTime: InsertDateTime(doc, id); return true;
        case kCmdCopyAllFormatting:
            RunNested(kCmdCopyParagraphFormat);
            RunNested(kCmdCopyFontFormat);
            return true;
        case kCmdPasteAllFormatting: PasteAllFormatting(doc); return true;
        case kCmdInsertPageNumber: InsertPageField(doc, 33); return true;
        case kCmdInsertNumberOfPages: InsertPageField(doc, 26); return true;
        case kCmdSelectAll:
            // The mouse mode is applied after selecting all, as in SelectUnit; inverting the
            // selection below does not apply it.
            doc.SelectStory();
            ApplyMouseModeToSelection(doc);
            return true;
        case kCmdInvertSelection: doc.InvertSelection(); return true;
        case kCmdSelectCurrentWord:
        case kCmdSelectCurrentLine:
        case kCmdSelectCurrentSentence:
        case kCmdSelectCurrentParagraph:
        case kCmdSelectCurrentSection: SelectUnit(doc, id); return true;
        case kCmdUndo:
            doc.Undo(true);
            Play(psUndone);
            return true;
        case kCmdUndoAll:
            doc.UndoAll();
            Play(psUndone);
            return true;
        case kCmdRedo:
            doc.Redo();
            Play(psRedone);
            return true;
        case kCmdRedoAll:
            doc.RedoAll();
            Play(psRedone);
            return true;
        case kCmdJoinParagraphs: {
            doc.NormalizeSelection();
            int32_t first = 0, last = 0;
            SelectedParagraphs(doc, first, last);
            RunOperation(doc, TJoinParagraphsArgs{.firstPar = first, .lastPar = last});
            return true;
        }
        case kCmdSplitParagraphs: {
            doc.NormalizeSelection();
            int32_t first = 0, last = 0;
            SelectedParagraphs(doc, first, last);
            RunOperation(doc, TSplitParagraphsArgs{.firstPar = first, .lastPar = last});
            return true;
        }
        case kCmdSortInAscendingOrder:
        case kCmdSortInDescendingOrder: {
            doc.NormalizeSelection();
            int32_t first = 0, last = 0;
            SelectedParagraphs(doc, first, last);
            // Relies on the descending identifier directly following the ascending one, so the
            // difference is 0 or 1.
            const auto descending = static_cast<uint8_t>(id - kCmdSortInAscendingOrder);
            RunOperation(doc, TSortParagraphsArgs{.firstPar = first, .lastPar = last, .descending = descending});
            return true;
        }
        case kCmdUppercase:
        case kCmdLowercase:
        case kCmdInvertCapitals:
        case kCmdChangeCaseSentences:
        case kCmdChangeCaseHeadings: {
            // Over every range of the selection, which stays as it was.
            const uint8_t kind = id == kCmdUppercase             ? ckUpper
                                 : id == kCmdLowercase           ? ckLower
                                 : id == kCmdInvertCapitals      ? ckInvert
                                 : id == kCmdChangeCaseSentences ? ckSentence
                                                                 : ckHeading;
            RunOperation(doc, TChangeCaseArgs{.ranges = doc.Selection, .kind = kind, .flags = ccRestoreSelection});
            return true;
        }
        case kCmdConvertTextFromCurrentKeyboardLayoutToNextKeyboardLayout:
            // Mode 0: from the current layout to the one before it in the list.
            RunOperation(doc, TChangeCaseArgs{.ranges = doc.Selection, .kind = ckLayout, .param = 0,
                                              .flags = ccRestoreSelection});
            return true;
        case kCmdConvertTextBetweenKeyboardLayouts:
            // Mode 1: from the typing language's layout, the pair confirmed in the dialog.
            RunOperation(doc, TChangeCaseArgs{.ranges = doc.Selection, .kind = ckLayout,
                                              .param = LayoutConversionParam(1), .flags = ccRestoreSelection});
            return true;
        case kCmdGoBackToThePositionOfTheLastModification: GoToLastEdit(doc); return true;
        case kCmdCalculate: CalculateExpression(doc); return true;
        case kCmdCenterDocumentWindowHorizontally: CentreViewHorizontally(doc); return true;
        case kCmdMoveParagraphsUp:
        case kCmdMoveParagraphsDown: {
            // Only the direction is passed, -1 for up and 1 for down; unlike join, split and sort,
            // no paragraph range is worked out here.
            RunOperation(doc, TMoveParagraphsArgs{.direction = id == kCmdMoveParagraphsUp ? -1 : 1});
            return true;
        }
        default:
            // Identifiers unknown to this table go on to the field and list procedures, whose
            // answer becomes the result.
            return RunFieldListProcedure(doc, id);
    }
}
