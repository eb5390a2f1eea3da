// The flow's seams and shared pieces: the services other parts install, the layout marks, keep-with-next and
// the answers the boxes give to line breaking.
#include "document/services/ModelLayoutServices.h"
#include "layout/flow/Flow.h"

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/services/DocViewInternal.h"
#include "document/services/DocViewServices.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/LineServices.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/tables/TableRow.h"
#include "layout/boxes/Box.h"

namespace {

// The spacing computation clamps its results to 0xFFFE, so a computed space never collides with
// this mark.
constexpr uint16_t kSpacingNotStored = 0xFFFF;

// The effective space wins once it is stored; until then the paragraph's own format answers. A
// negative format value, the automatic -20 included, gives 0 here, not 280.
int32_t StoredSpaceBefore(const TPar& par) {
    if (par.EffSpaceBefore != kSpacingNotStored) return par.EffSpaceBefore;
    return par.Format.SpaceBefore > 0 ? par.Format.SpaceBefore : 0;
}

int32_t StoredSpaceAfter(const TPar& par) {
    if (par.EffSpaceAfter != kSpacingNotStored) return par.EffSpaceAfter;
    return par.Format.SpaceAfter > 0 ? par.Format.SpaceAfter : 0;
}

// An index outside the box's lines gives null, so a caller may probe past either end.
TLine* BoxLine(const TBox& box, int index) {
    return index >= 0 && index < box.LineCount() ? box.GetLine(index) : nullptr;
}

// A line going back to the pool or destroyed: the box must not keep pointing at it.
void ClearBoxSlot(TBox& box, int index) {
    box.ClearLineSlot(index);
}

bool BoxHasColumns(const TBox& box) {
    const TBox* body = box.GetBodyBox();
    return body && body->Column != kNoColumn;
}

}  // namespace

// An installed answer takes over whole, bounds included. Otherwise list number 0 means no list, so
// two paragraphs that both carry 0 are not in the same list.
bool AreParsInSameList(TDoc& doc, int32_t a, int32_t b) {
    if (Answers<TFlowServices>().sameList) return Answers<TFlowServices>().sameList(doc, a, b);
    if (a < 0 || b < 0 || a >= doc.GetParCount() || b >= doc.GetParCount()) return false;
    const int32_t list = doc.GetPar(a)->Format.AutoList;
    return list != 0 && list == doc.GetPar(b)->Format.AutoList;
}

// Falls back in steps: the installed answer, the first section's text width, then the width of
// freshly initialised page parameters when the document has no sections.
int32_t NormalViewTextWidth(TDoc& doc) {
    if (Answers<TFlowServices>().normalViewWidth) return Answers<TFlowServices>().normalViewWidth(doc);
    if (doc.Sections.Count() > 0) return static_cast<TSection*>(doc.Sections[0])->PageParams.TextWidth;
    TPageParamsRec params;
    InitPageParams(params);
    return params.TextWidth;
}

bool IsParHiddenForFlow(TDoc& doc, int32_t parIndex) {
    if (Answers<TFlowServices>().isParHidden) return Answers<TFlowServices>().isParHidden(doc, parIndex);
    // Only the yes or no counts here; the span's ends are thrown away. With neither service
    // installed every paragraph counts as shown.
    int32_t first, last;
    return Answers<TModelLayoutServices>().collapsedSpanOfPar &&
           Answers<TModelLayoutServices>().collapsedSpanOfPar(doc, parIndex, first, last);
}

bool IsWhiteSpaceHidden(TDoc& doc) {
    return Answers<TFlowServices>().whiteSpaceHidden && Answers<TFlowServices>().whiteSpaceHidden(doc);
}

// Each service set is read, changed in its own fields and installed again, so entries put there
// earlier by other parts survive.
void InstallFlowQueries() {
    TLineLayoutServices queries = Answers<TLineLayoutServices>();
    queries.spaceBefore = StoredSpaceBefore;
    queries.spaceAfter = StoredSpaceAfter;
    queries.boxHasColumns = BoxHasColumns;
    Install<TLineLayoutServices>(queries);
    TModelLayoutServices boxes = Answers<TModelLayoutServices>();
    boxes.boxLine = BoxLine;
    boxes.clearBoxSlot = ClearBoxSlot;
    Install<TModelLayoutServices>(boxes);
}

// ---- layout marks

TLayoutMarks::~TLayoutMarks() {
    while (count_ > 0) page_->DeleteCheckpoint(marks_[--count_].checkpoint);
}

// The result flags are kept beside the checkpoint because a restore must take back both: the
// page's content and what the flow had reported about it.
void TLayoutMarks::Push(uint8_t tag, uint8_t result) {
    TMemory* checkpoint = page_->PushCheckpoint();
    if (count_ == kMaxMarks) {  // never reached: at most one mark of each tag is open
        // The checkpoint is already on the page's stack at this point, so it has to come off again
        // when no mark will own it.
        page_->DropCheckpoint();
        return;
    }
    marks_[count_++] = TMark{checkpoint, tag, result};
}

int TLayoutMarks::Find(uint8_t tag) const {
    for (int i = count_ - 1; i >= 0; --i)
        if (marks_[i].tag == tag) return i;
    return -1;
}

// The checkpoints pushed after the mark (by this stack or by callees that left them) go first, so the page's
// stack stays in order.
uint8_t TLayoutMarks::RestoreTo(uint8_t tag, uint8_t result, bool keepShapes) {
    const int i = Find(tag);
    // Without an open mark of this tag the page stays as it is and the caller's flags come back
    // unchanged.
    if (i < 0) return result;
    page_->RestoreToCheckpoint(marks_[i].checkpoint, keepShapes);
    const uint8_t saved = marks_[i].result;
    // The mark goes together with those above it: with a chain mark in slot 0 and a line box mark
    // in slot 1, restoring the chain leaves none, and the destructor does not visit their
    // checkpoints again.
    count_ = i;
    return saved;
}

// Gives up the way back but keeps what was laid out. The mark may lie below newer ones, which move
// down a slot and stay in the order they were pushed.
void TLayoutMarks::Drop(uint8_t tag) {
    const int i = Find(tag);
    if (i < 0) return;
    page_->DeleteCheckpoint(marks_[i].checkpoint);
    for (int k = i; k + 1 < count_; ++k) marks_[k] = marks_[k + 1];
    --count_;
}

// ---- keep with next

bool KeepsWithNext(TDoc& doc, int32_t parIndex, bool tableBoxStart) {
    if (parIndex < 0 || parIndex >= doc.GetParCount()) return false;
    const TPar* par = doc.GetPar(parIndex);
    if (par->Format.InTable <= 0)
        return par->Format.KeepWithNext > 0 && !ContainsPageOrSectionBreak(par->Classes.Data(), par->GetCharCount());
    // In these views the row's own properties are not looked at; the caller's flag alone decides
    // for table paragraphs.
    if (doc.ViewMode == vmNormal || doc.ViewMode == vmWeb) return tableBoxStart;
    if (const TTableRow* row = doc.GetTableRow(parIndex); row && row->HeadingRow) return true;
    // One keeping paragraph anywhere in the row is enough to bind the whole row to the next.
    TDocRangeRec rowRange{};
    doc.GetRowRange(parIndex, rowRange);
    for (int32_t p = rowRange.StartPos.ParIndex; p <= rowRange.EndPos.ParIndex && p < doc.GetParCount(); ++p)
        if (doc.GetPar(p)->Format.KeepWithNext > 0) return true;
    return false;
}

// Opens a chain only at the very start of a paragraph and only when none is open. A false return
// leaves the layout record and the marks untouched.
bool StartKeepChain(TRangeLayout& layout, int32_t parIndex, bool tableBoxStart) {
    TBox& box = *layout.box;
    TDoc& doc = *box.Doc;
    const TDocRangeRec& range = *layout.range;
    if (layout.marks->Has(mtKeepChain) || range.StartPos.ParIndex != parIndex || range.StartPos.CharIndex != 0 ||
        box.Kind >= 3 || !KeepsWithNext(doc, parIndex, tableBoxStart))
        return false;
    // Taken before anything of the chain is placed. LayoutRange does not take back a chain that
    // began at the page top, since moving it on would gain no room.
    layout.chainAtPageTop = box.IsAtPageTop();
    auto rowEnd = [&doc](int32_t p) {
        if (doc.GetPar(p)->Format.InTable <= 0) return p;
        TDocRangeRec row{};
        doc.GetRowRange(p, row);
        // Never less than p, so the loop below advances on each turn.
        return row.EndPos.ParIndex > p ? row.EndPos.ParIndex : p;
    };
    int32_t last = rowEnd(parIndex);
    // The chain never reaches past the range: a paragraph the range does not start is not laid out here.
    while (last + 1 < doc.GetParCount() &&
           (last + 1 < range.EndPos.ParIndex || (last + 1 == range.EndPos.ParIndex && range.EndPos.CharIndex > 0)) &&
           KeepsWithNext(doc, last + 1, tableBoxStart))
        last = rowEnd(last + 1);
    // The last paragraph that keeps, not the one it keeps with. If 4 and 5 keep and 6 does not,
    // this is 5, and the chain is released only once the range start has passed the beginning of
    // 6.
    layout.chainLastPar = last;
    // Restoring the mark does not move the range; LayoutRange puts its start back from this field
    // itself.
    layout.chainStart = range.StartPos;
    layout.marks->Push(mtKeepChain, layout.result);
    return true;
}
