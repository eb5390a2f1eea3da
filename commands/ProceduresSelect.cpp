// Selecting units of text, the mouse mode that follows a selection, undo and redo, paragraph operations, the
// formatting pasted as one step, and the table of Edit identifiers that run a procedure here.
#include <string>

#include "commands/Procedures.h"
#include "foundation/Options.h"
#include "document/Doc.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/Words.h"
#include "editing/EditOperationArgs.h"
#include "editing/undo/Operation.h"
#include "editing/undo/UndoHistory.h"

namespace {

enum : uint8_t { kMouseFormatBrush = 2, kMouseHighlight = 4, kMouseFontColor = 5 };
enum : uint8_t { kCaptionHighlight = 11, kCaptionFontColor = 12 };

void RunNested(int32_t id) {
    if (ProcedureServices().executeCommand) ProcedureServices().executeCommand(id);
}

void Play(int32_t event) {
    if (ProcedureServices().playEventSound) ProcedureServices().playEventSound(event);
}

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
    TSection* section = doc.GetSectionOfPar(parIndex);
    int32_t first = parIndex, last = parIndex;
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
    const TDocRangeRec& active = *doc.Selection->ActiveRange();
    first = active.StartPos.ParIndex;
    last = active.EndPos.ParIndex;
    if (last > first && active.EndPos.CharIndex == 0) --last;
}

void InsertPageField(TDoc& doc, uint8_t type) {
    const std::string instruction;
    RunOperation(doc, TInsertFieldCodeArgs{.type = type, .instruction = &instruction});
}

}  // namespace

void ApplyMouseModeToSelection(TDoc& doc) {
    if (!doc.HasSelection() || !ProcedureServices().mouseMode) return;
    switch (ProcedureServices().mouseMode()) {
        case kMouseFormatBrush:
            RunNested(15550);
            break;
        case kMouseHighlight:
            doc.UndoHistory().SetNameOverride(kCaptionHighlight);
            RunNested(12500);
            break;
        case kMouseFontColor:
            doc.UndoHistory().SetNameOverride(kCaptionFontColor);
            RunNested(12520);
            break;
        default:
            break;
    }
}

void SelectUnit(TDoc& doc, int32_t id) {
    TDocPosRec pos = UnitPosition(doc);
    TPar* par = doc.GetPar(pos.ParIndex);
    TDocRangeRec range{};
    bool found = true;
    switch (id) {
        case 3760: {
            const bool atEnd = pos.CharIndex >= par->GetCharCount() - 1 && pos.CharIndex > 0;
            if (atEnd) pos.CharIndex -= 1;
            TWordRec word{};
            doc.GetWordAt(pos, word);
            if (word.Length <= 0) {
                found = false;
                break;
            }
            WordToDocRange(word, range);
            break;
        }
        case 3780: {
            int32_t first = 0, count = par->GetCharCount();
            if (par->GetLineCount() > 0) {
                const int index = par->GetLineOfChar(pos.CharIndex, kLineToLookUp, false);
                if (index >= 0 && index < par->GetLineCount()) {
                    first = par->GetLine(index)->FirstChar;
                    count = par->GetLine(index)->CharCount;
                }
            }
            SetDocRange(pos.ParIndex, first, pos.ParIndex, first + count, range);
            break;
        }
        case 3785:
            doc.GetSentenceRange(pos, range);
            break;
        case 3800:
            SetDocRange(pos.ParIndex, 0, pos.ParIndex, par->GetCharCount(), range);
            break;
        case 3810:
            SectionRange(doc, pos.ParIndex, range);
            break;
        default:
            // 3805, the page, needs the pages of the layout; the window's selection commands give it.
            found = false;
            break;
    }
    if (found && !IsDocRangeEmpty(range)) SelectRange(doc, range);
    if (doc.HasSelection() || (id >= 3780 && found)) doc.MoveCaretToSelectionStart();
    ApplyMouseModeToSelection(doc);
}

void PasteAllFormatting(TDoc& doc) {
    const TUndoHistory& history = doc.UndoHistory();
    const int32_t indexBefore = history.Index();
    RunNested(9040);
    RunNested(12040);
    // The steps the two pastes left: those after the index the command started from.
    const int32_t added = history.Index() - indexBefore;
    if (added <= 0) return;
    TOperation* newest = history.Newest();
    newest->NameIndex = kCaptionPasteFormatting;
    if (added == 2) {
        TOperation* previous = history.At(history.Index() - 1);
        previous->NameIndex = kCaptionPasteFormatting;
        newest->Flags |= ofLinked;
    }
}

bool RunEditProcedure(TDoc& doc, int32_t id, TEditRun& run) {
    if (id >= 3000 && id <= 3027) {
        InsertSpecialCharacter(doc, id, run);
        return true;
    }
    if (id >= 3080 && id <= 3083) {
        InsertSectionBreak(doc, id, run);
        return true;
    }
    switch (id) {
        case 3200:
            DeleteCommand(doc, run);
            return true;
        case 3220:
            BackspaceCommand(doc, run);
            return true;
        case 3240:
        case 3260:
            DeleteWordCommand(doc, id);
            return true;
        case 3280:
        case 3300:
        case 3320:
            DeleteLinePart(doc, id);
            return true;
        case 3500:
            DuplicateSelection(doc);
            return true;
        case 4225:
        case 4226:
            if (!BrowseObjectBuilt(Options().internal.navObjType)) return false;
            BrowseObject(doc, id);
            return true;
        case 3540:
        case 3560:
        case 4260: case 4261: case 4262: case 4263: case 4264: case 4265: case 4266: case 4267: case 4268:
        case 4269: case 4270: case 4271: case 4272: case 4273: case 4274: case 4275: case 4276: case 4277:
        case 4278: case 4279: case 4280: case 4281: case 4282: case 4283: case 4284: case 4285: case 4286:
        case 4287: case 4288: case 4289: case 4290: case 4291: case 4292: case 4293: case 4294: case 4295:
        case 4296: case 4297: case 4298: case 4299: case 4300:
            InsertDateTime(doc, id);
            return true;
        case 3510:
            RunNested(9020);
            RunNested(12020);
            return true;
        case 3511:
            PasteAllFormatting(doc);
            return true;
        case 3570:
            InsertPageField(doc, 33);
            return true;
        case 3571:
            InsertPageField(doc, 26);
            return true;
        case 3740:
            doc.SelectStory();
            ApplyMouseModeToSelection(doc);
            return true;
        case 3745:
            doc.InvertSelection();
            return true;
        case 3760:
        case 3780:
        case 3785:
        case 3800:
        case 3810:
            SelectUnit(doc, id);
            return true;
        case 3840:
            doc.Undo(true);
            Play(psUndone);
            return true;
        case 3880:
            doc.UndoAll();
            Play(psUndone);
            return true;
        case 3860:
            doc.Redo();
            Play(psRedone);
            return true;
        case 3900:
            doc.RedoAll();
            Play(psRedone);
            return true;
        case 3920: {
            doc.NormalizeSelection();
            int32_t first = 0, last = 0;
            SelectedParagraphs(doc, first, last);
            RunOperation(doc, TJoinParagraphsArgs{.firstPar = first, .lastPar = last});
            return true;
        }
        case 3925: {
            doc.NormalizeSelection();
            int32_t first = 0, last = 0;
            SelectedParagraphs(doc, first, last);
            RunOperation(doc, TSplitParagraphsArgs{.firstPar = first, .lastPar = last});
            return true;
        }
        case 3930:
        case 3931: {
            doc.NormalizeSelection();
            int32_t first = 0, last = 0;
            SelectedParagraphs(doc, first, last);
            const auto descending = static_cast<uint8_t>(id - 3930);
            RunOperation(doc, TSortParagraphsArgs{.firstPar = first, .lastPar = last, .descending = descending});
            return true;
        }
        case 3935:
        case 3936: {
            RunOperation(doc, TMoveParagraphsArgs{.direction = id == 3935 ? -1 : 1});
            return true;
        }
        default:
            return RunFieldListProcedure(doc, id);
    }
}
