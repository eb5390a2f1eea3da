// Shrinking the document by one page: the whole main text one half-point smaller at a time until the page count
// changes, or everything taken back when the text reaches the smallest size first.
#include <cstdint>
#include <limits>

#include "document/Doc.h"
#include "document/DocPos.h"
#include "editing/DispatchFlags.h"
#include "editing/format/FormatCommandsInternal.h"
#include "editing/undo/Operation.h"
#include "editing/undo/UndoRecord.h"
#include "foundation/numbers/FontSizes.h"
#include "foundation/FormatRec.h"
#include "layout/view/DocView.h"

namespace {

// The steps are recorded in an operation of their own, open inside the caller's: a shrink that cannot succeed
// takes back exactly its own records, whatever the caller did before in the same operation; otherwise (and when
// a step fails) the records go on to the caller's operation, so that what was changed stays undoable.
class TStepRecords {
public:
    explicit TStepRecords(TDoc& doc) : doc_(doc), steps_(&doc, 0) { doc.BeginOperation(&steps_); }
    ~TStepRecords() {
        if (open_) doc_.EndOperation();
        for (int i = 0; i < steps_.Count(); ++i) doc_.AddSubOperation(steps_.Record(i));
        steps_.Clear();
    }
    TStepRecords(const TStepRecords&) = delete;
    TStepRecords& operator=(const TStepRecords&) = delete;

    int Count() const { return steps_.Count(); }
    void Close() {
        doc_.EndOperation();
        open_ = false;
    }
    // Closes the steps and takes them back; nothing of them stays.
    void TakeBack() {
        Close();
        steps_.Undo();
        for (int i = steps_.Count() - 1; i >= 0; --i) delete steps_.Record(i);
        steps_.Clear();
    }

private:
    TDoc& doc_;
    TOperation steps_;
    bool open_ = true;
};

void PaginateWhole(TDoc& doc) {
    doc.Paginate(0, std::numeric_limits<int32_t>::max());
}

}  // namespace

// Each round selects the whole main text and steps its size down by one half-point (runs of different sizes
// each by one), until the page count differs from the one before the step. When the common size is the smallest
// one, or a step could shrink nothing more, every step is taken back and the answer is false. The selection and
// caret are put back as they were.
bool TDoc::ShrinkPageCount() {
    PaginateToEnd();
    TStateFlagScope noSelectionRepaint(*this, sfNoSelectionRepaint, true);
    TStateFlagScope endingCommand(*this, dsfEndingCommand, true);
    TStateFlagScope editingOff(*this, dsfEditingOff, false);
    TPooledFragment selection;
    selection->Assign(*Selection);
    const TDocPosRec caret = CaretPos, anchor = SelAnchor;

    bool shrunk = false;
    {
        TStepRecords steps(*this);
        TDocRangeRec main;
        GetMainTextRange(main);
        for (;;) {
            Select(main.StartPos.ParIndex, main.StartPos.CharIndex, main.EndPos.ParIndex, main.EndPos.CharIndex);
            const int recorded = steps.Count();
            if (CurCharFormat[cpSize] != kMinFontSize) {
                const int32_t pages = GetPageCount();
                GrowShrinkFont(Selection, nullptr, cpSize, -1);
                PaginateWhole(*this);
                if (steps.Count() > recorded && GetPageCount() != pages) {
                    shrunk = true;
                    break;
                }
                if (steps.Count() > recorded) continue;
            }
            steps.TakeBack();
            PaginateWhole(*this);
            break;
        }
    }
    Selection->Assign(*selection);
    CaretPos = caret;
    SelAnchor = anchor;
    SelectionChanged();
    format_internal::PostCaretAndSelection(*this);
    return shrunk;
}
