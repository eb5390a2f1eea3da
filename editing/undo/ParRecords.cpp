// In-place text replacement, special-character rewriting and paragraph moves.
#include "editing/undo/ParRecords.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "editing/undo/ContentFragment.h"
#include "editing/undo/UndoFlags.h"
#include "editing/undo/UndoServices.h"

using undo_internal::ClearParCachesKeepLines;

namespace {

// The paragraph still counts as laid out for the relayout that follows, so the dirty marking finds its page
// through the old lines when the new ones do not fit their places.
void TextChanged(TDoc& doc, TPar& par) {
    const uint16_t laidOut = par.Flags & pfLaidOut;
    par.ContentChanged();
    par.Flags |= laidOut;
    par.Flags &= static_cast<uint16_t>(~pfWideTextValid);
    doc.RelayoutPar(par.Index);
}

bool EndsSection(const TPar& par) {
    return par.GetCharCount() > 0 && par.GetCharClass(par.GetCharCount() - 1) == kClassSectionBreak;
}

// A section break moved past another takes its section along: the section list follows the breaks' order in
// the text, the document's own last section staying last. Applied the same way each time the record is, so
// undo gives the order back with the text.
void OrderSectionsAsBreaks(TDoc& doc, int32_t first, int32_t count) {
    bool moved = false;
    for (int32_t i = first; i < first + count && !moved; ++i) moved = EndsSection(*doc.GetPar(i));
    if (!moved || doc.Sections.Count() < 3) return;
    std::vector<TSection*> breaks;
    for (int32_t i = 0; i < doc.StoryParCounts[stMain]; ++i)
        if (EndsSection(*doc.GetPar(i))) breaks.push_back(doc.GetPar(i)->GetEndingSection());
    if (static_cast<int>(breaks.size()) != doc.Sections.Count() - 1) return;
    for (TSection* section : breaks)
        if (!section || !doc.Sections.Contains(section) || section == doc.Sections[doc.Sections.Count() - 1]) return;
    for (size_t i = 0; i < breaks.size(); ++i) doc.Sections.At(static_cast<int>(i)) = breaks[i];
}

// The paragraph from which a move must be paginated again. A section break among the moved paragraphs moves a
// section's end: every paragraph from the start of the section that holds the lower index on may now belong to
// another section, and the pages that show them take that section's page settings and headers. Found by the
// breaks themselves, since the section index may be stale within an operation.
int32_t FirstMovedPar(const TDoc& doc, int32_t from, int32_t count, int32_t to) {
    int32_t first = std::min(from, to);
    bool breaks = false;
    for (int32_t p = from; p < from + count && p < doc.GetParCount() && !breaks; ++p)
        breaks = EndsSection(*doc.GetPar(p));
    if (breaks)
        while (first > 0 && !EndsSection(*doc.GetPar(first - 1))) --first;
    return first;
}

}  // namespace

// The paragraph is not rebuilt: only the bytes change, so its records and class bytes stay where they are.
// These records find their bytes in the normalised content the command saw; an undo or redo run of many steps
// may reach the paragraph before anything normalised it again.
void TFastReplaceTextOperation::Undo() {
    TPar* par = Doc->GetPar(ParIndex);
    par->NormalizeContent();
    uint8_t* p = par->Content.Data();
    const int32_t n = par->Content.Length();
    int32_t off = ItemOffset(*par, CharIndex);
    for (size_t i = 0; i < Text.size() && off < n; ++i) {
        while (off < n && p[off] == 0) off += kRecordSize;
        if (off >= n) break;
        std::swap(p[off], reinterpret_cast<uint8_t&>(Text[i]));
        par->Classes.Data()[CharIndex + static_cast<int32_t>(i)] = p[off];
        ++off;
    }
    TextChanged(*Doc, *par);
}

// Text bytes are their own class bytes, so both arrays take the same bytes.
void TReplacePlainTextOperation::Undo() {
    TPar* par = Doc->GetPar(ParIndex);
    par->NormalizeContent();
    const int32_t off = ItemOffset(*par, CharIndex);
    std::string old(reinterpret_cast<const char*>(par->Content.Data()) + off, static_cast<size_t>(Length));
    par->Content.Delete(off, Length);
    par->Classes.Delete(CharIndex, Length);
    const auto length = static_cast<int32_t>(Text.size());
    par->Content.Insert(Text.data(), off, length);
    par->Classes.Insert(Text.data(), CharIndex, length);
    Text = std::move(old);
    Length = length;
    ClearParCachesKeepLines(*par);
    Doc->RelayoutPar(ParIndex, CharIndex);
}

void TFastReplaceTextOperation2::Undo() {
    TPar* par = Doc->GetPar(ParIndex);
    par->NormalizeContent();
    uint8_t* rec = par->Content.Data() + ItemOffset(*par, CharIndex);
    if (rec[0] == 0) {
        if (Kind == kClassCellEnd) {
            rec[1] = ckCellEnd;
            SetRecordValue(rec, 0);
        } else {
            rec[1] = ckSpecialChar;
            SetRecordValue(rec, Kind);
        }
    }
    std::swap(par->Classes.Data()[CharIndex], Kind);
    TextChanged(*Doc, *par);
    Doc->ClearTableCache();
}

void TMoveParsOperation::Undo() {
    Doc->MarkParDirty(FirstMovedPar(*Doc, From, Count, To));
    if (From + Count != To && From != To) {
        if (MoveMarks && Answers<TUndoServices>().liftSpanMarks) {
            Doc->PushStateFlagOn(ufLiftingMarks);
            Answers<TUndoServices>().liftSpanMarks(*Doc, From, From + Count);
            Doc->PopStateFlag();
        }
        std::vector<void*> block(static_cast<size_t>(Count));
        for (int32_t i = 0; i < Count; ++i) block[static_cast<size_t>(i)] = Doc->Pars[From + i];
        Doc->Pars.DeleteRange(From, Count);
        const int32_t start = To > From ? To - Count : To;
        Doc->Pars.InsertGap(start, Count);
        for (int32_t i = 0; i < Count; ++i) Doc->Pars.At(start + i) = block[static_cast<size_t>(i)];
        const int32_t back = To > From ? From : From + Count;
        From = start;
        To = back;
        Doc->RenumberPars(0);
        OrderSectionsAsBreaks(*Doc, From, Count);
        if (MoveMarks && Answers<TUndoServices>().restoreSpanMarks)
            Answers<TUndoServices>().restoreSpanMarks(*Doc, From, From + Count);
        Doc->NoteContentChange();
    }
    if (StoriesChange) {
        Doc->StoryParCounts[SourceStory] -= Count;
        Doc->StoryParCounts[TargetStory] += Count;
        std::swap(SourceStory, TargetStory);
    }
    for (uint8_t flag : {ufRenumberLists, ufParLayoutChanged, ufCollapsedChanged, ufSectionIndexStale})
        Doc->SetStateFlag(flag, true);
    // The paragraph count stays, which alone does not tell the hidden spans that other paragraphs now follow a
    // collapsed heading.
    Doc->CollapsedRangesDirty = 1;
    Doc->MarkFieldsDirty();
    Doc->ClearTableCache();
}
