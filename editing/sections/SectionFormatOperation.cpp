// The changes applying section settings makes, each as a recorded command, and the one operation around them.
#include "editing/sections/SectionFormatOperation.h"

#include <algorithm>

#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/sections/SectionApply.h"
#include "document/sections/SectionEditServices.h"
#include "document/services/DocViewInternal.h"
#include "editing/EditPrimitives.h"
#include "editing/OperationNames.h"
#include "editing/sections/SectionCommands.h"
#include "editing/tables/TableStructure.h"
#include "editing/undo/Operation.h"
#include "editing/undo/OperationScope.h"
#include "editing/undo/RecordedChange.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/runtime/Memory.h"

namespace {

// A plain paragraph mark ends the paragraph (not a section break, a cell or a row end).
bool EndsWithParMark(TDoc& doc, int32_t p) {
    TPar* par = doc.GetPar(p);
    const int32_t n = par->GetCharCount();
    return n > 0 && par->GetCharClass(n - 1) == kClassParEnd;
}

// Whether the open operation gained a record; a change made outside any operation counts as one.
class TRecordCount {
public:
    explicit TRecordCount(TDoc& doc) : op_(doc.UndoHistory().CurrentOperation()), before_(op_ ? op_->Count() : 0) {}
    bool Grew() const { return !op_ || op_->Count() > before_; }

private:
    TOperation* op_;
    int before_;
};

void DeleteOneChar(TDoc& doc, int32_t par, int32_t chr) {
    TDocPosRec start, end;
    SetDocPos(par, chr, start);
    SetDocPos(par, chr + 1, end);
    doc.DeleteText(nullptr, start, end, dfKeepNotes);
}

// The text-insertion primitive's continuous break (12, 0, kind) outside tables; the break then takes the place
// of the paragraph mark it meets: at a paragraph start the mark before, just before a mark that mark.
TDocPosRec InsertSectionBreakStep(TDoc& doc, const TDocPosRec& at) {
    const int32_t lastMain = doc.GetStoryLastPar(stMain);
    const TDocPosRec pos = SectionBreakPlace(doc, at);
    const int32_t p = pos.ParIndex, c = pos.CharIndex;
    const bool beforeMark = c > 0 && c == doc.GetParLength(p) - 1 && p < lastMain && EndsWithParMark(doc, p);
    const bool afterMark = c == 0 && p > 0 && EndsWithParMark(doc, p - 1);
    {
        TStateFlagScope inserting(doc, view_internal::kFlagInsertSectionBreak, true);
        doc.UpdateTypingFormat(pos, true);
        const char text[] = {12, 0, static_cast<char>(sbContinuous)};
        TMemory buffer;
        buffer.AppendBuffer(text, sizeof text);
        doc.InsertText(buffer, pos, ifIgnoreTable);
    }
    TDocPosRec next{};
    if (afterMark) {
        DeleteOneChar(doc, p - 1, doc.GetParLength(p - 1) - 1);  // the break paragraph joins the one before
        SetDocPos(p, 0, next);
    } else if (beforeMark) {
        DeleteOneChar(doc, p + 1, 0);  // the mark left alone after the break
        SetDocPos(p + 1, 0, next);
    } else {
        SetDocPos(p + 1, 0, next);
    }
    return next;
}

void SplitTableStep(TDoc& doc, int32_t rowPar) {
    // The split works above the caret's row; the caller carries the caret over it.
    SetDocPos(rowPar, 0, doc.CaretPos);
    SplitTable(doc);
}

bool ChangePageParamsStep(TDoc& doc, const TPageParamsRec& params, const TDocRangeRec& range) {
    TRecordCount records(doc);
    doc.ChangePageParams(params, range);
    return records.Grew();
}

bool FormatSectionsStep(TDoc& doc, const TDocRangeRec& range, const TSectionFormatRec& format) {
    TRecordCount records(doc);
    FormatSections(doc, range, format);
    return records.Grew();
}

bool ChangeSectionBreakStep(TDoc& doc, TSection& section, uint8_t kind) {
    doc.RebuildSectionIndex();
    return ChangeSectionBreak(doc, section.LastPar, kind);
}

uint8_t OperationNameOf(uint8_t kind) {
    switch (kind) {
        case sfkPageParams: return onChangePageSettings;
        case sfkNoteOptions: return onNotes;
        default: return onFormatSections;
    }
}

}  // namespace

bool ApplySectionFormatOperation(TDoc& doc, uint8_t choice, const TDocRangeRec* range, uint8_t kind,
                                 const void* format, int32_t noteFlags, const TCharFormatRec* noteFormats) {
    // The change stays open until the step is committed.
    TDocChangeScope change(doc);
    return RunRecordedChange(doc, {.nameIndex = OperationNameOf(kind), .changeScope = false},
                             [&] { doc.ApplySectionFormat(choice, range, kind, format, noteFlags, noteFormats); });
}

void InstallSectionEditSteps() {
    TSectionEditServices steps = Answers<TSectionEditServices>();
    steps.insertSectionBreak = InsertSectionBreakStep;
    steps.splitTableAt = SplitTableStep;
    steps.changePageParams = ChangePageParamsStep;
    steps.formatSections = FormatSectionsStep;
    steps.changeSectionBreak = ChangeSectionBreakStep;
    Install<TSectionEditServices>(steps);
}
