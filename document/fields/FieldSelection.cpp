// The selection field lists: the hyperlinks, notes, TOC and INDEX fields, headings and drop caps of the selection
// or at the caret, which command states and the field panel read.
#include <algorithm>
#include <unordered_set>

#include "document/Doc.h"
#include "document/services/DocViewServices.h"
#include "document/fields/Field.h"
#include "document/fields/FieldIndex.h"
#include "document/formatting/FormatOps.h"
#include "document/services/ModelLayoutServices.h"
#include "document/paragraphs/Par.h"

namespace {

// Levels from 0 up to but not including kBodyTextLevel are headings; a negative level or body text
// is not.
bool IsHeadingPar(const TPar* par) {
    return par->Format.OutlineLevel >= 0 && par->Format.OutlineLevel < kBodyTextLevel;
}

// The span service is optional: when none is installed, no paragraph counts as hidden. The span's
// bounds are not needed here, only whether there is one.
bool HiddenUnderCollapsedHeading(TDoc& doc, int32_t par) {
    int32_t first = 0, last = 0;
    const auto span = Answers<TModelLayoutServices>().collapsedSpanOfPar;
    return span && span(doc, par, first, last);
}

// A note body goes to its story's list by its note kind.
void AddNote(TSelectionFieldLists& lists, TField* body) {
    // Null arrives when a reference has no partner body or the caret lookup found no note.
    if (!body) return;
    TList& list = body->Endnote ? lists.endnotes : lists.footnotes;
    // A selection holding both a note's reference and its body reaches here twice with the same
    // body, which must be listed once.
    if (!list.Contains(body)) list.Add(body);
}

// By the position of the note's reference mark (the body's own start when it has lost its reference); an
// insertion sort keeps notes of one position in the order found.
void SortNotes(TDoc& doc, TList& notes) {
    auto place = [&](const void* item) {
        const TField* body = static_cast<const TField*>(item);
        TDocRangeRec range{};
        // A note whose range cannot be found sorts behind all the others.
        if (!doc.GetFieldRange(body->Partner ? body->Partner : body, range)) SetDocPos(INT32_MAX, 0, range.StartPos);
        return range.StartPos;
    };
    for (int i = 1; i < notes.Count(); ++i) {
        void* item = notes[i];
        const TDocPosRec pos = place(item);
        int j = i;
        while (j > 0 && CompareDocPos(place(notes[j - 1]), pos) > 0) {
            notes.At(j) = notes[j - 1];
            --j;
        }
        notes.At(j) = item;
    }
}

}  // namespace

// Only the index is refreshed here; the lists are as the last CollectSelectionFields left them, so
// call that first after the selection or caret moves. The next collection refills the same lists
// in place.
const TSelectionFieldLists& TDoc::GetSelectionFields() {
    ReindexFields();
    return FieldIndexData->selection;
}

void TDoc::CollectSelectionFields(uint8_t type) {
    ReindexFields();
    TSelectionFieldLists& lists = FieldIndexData->selection;
    const int rangeCount = Selection ? Selection->GetCount() : 0;
    const TDocRangeRec firstRange = rangeCount > 0 ? *Selection->GetRange(0) : TDocRangeRec{};
    const auto samePos = [](const TDocPosRec& a, const TDocPosRec& b) {
        return a.ParIndex == b.ParIndex && a.CharIndex == b.CharIndex;
    };
    const bool samePlace = lists.rangeCount == rangeCount && samePos(lists.caret, CaretPos) &&
                           samePos(lists.firstRange.StartPos, firstRange.StartPos) &&
                           samePos(lists.firstRange.EndPos, firstRange.EndPos);
    // A request for one type never takes this exit, because the typed list has to be filled for
    // that type.
    if (GetStateFlag(sfSelectionFieldsValid) && type == kAnyFieldType && samePlace) return;
    lists.caret = CaretPos;
    lists.firstRange = firstRange;
    lists.rangeCount = rangeCount;
    // A request for any type leaves the typed list of the last typed request standing.
    if (type != kAnyFieldType) lists.typed.Clear();
    for (TList* list : {&lists.hyperlinks, &lists.footnotes, &lists.endnotes, &lists.notes, &lists.tocs, &lists.indexes,
                        &lists.headings, &lists.dropCaps})
        list->Clear();

    if (HasSelection()) {
        // The counters of fields the document does not own may be left from another document, so what was taken
        // is also kept here.
        for (int i = 0; i < Fields.Count(); ++i) static_cast<TField*>(Fields[i])->SelectionCounter = 0;
        std::unordered_set<const TField*> taken;
        TPooledList found;
        for (int k = 0; k < Selection->GetCount(); ++k) {
            const TDocRangeRec& range = *Selection->GetRange(k);
            CollectFieldsInRange(range, *found);
            for (int i = 0; i < found->Count(); ++i) {
                TField* field = static_cast<TField*>((*found)[i]);
                TDocRangeRec fieldRange{};
                // CollectFieldsInRange returns candidates that may lie outside the range, hence
                // the intersection test. A field is marked as taken only after passing it, so one
                // rejected for this range can still be taken for a later one.
                if (taken.count(field) || !GetFieldRange(field, fieldRange) ||
                    !IntersectDocRanges(nullptr, fieldRange, range))
                    continue;
                taken.insert(field);
                if (field->Kind == fkField) {
                    if (field->Type == 88) lists.hyperlinks.Add(field);
                    if (type != kAnyFieldType && field->Type == type) lists.typed.Add(field);
                } else if (field->Kind == fkNoteBody) {
                    AddNote(lists, field);
                } else if (field->Kind == fkNoteReference) {
                    AddNote(lists, field->Partner);
                } else if (field->Kind == fkDropCap) {
                    TPar* par = GetPar(fieldRange.StartPos.ParIndex);
                    par->NormalizeContent();
                    if (par->Flags & pfStartsWithDropCap) lists.dropCaps.Add(field);
                }
                ++field->SelectionCounter;
            }
            // Headings are gathered from the main text only; a range in another story adds just
            // its fields.
            if (GetStoryOfPar(range.StartPos.ParIndex) != stMain) continue;
            const int32_t last = std::min(range.EndPos.ParIndex, GetParCount() - 1);
            for (int32_t p = std::max(range.StartPos.ParIndex, 0); p <= last; ++p) {
                if (!IsHeadingPar(GetPar(p))) continue;
                // Two ranges can meet in one paragraph: if the first ends in paragraph 7 and the
                // next starts there, 7 is already the last entry and is skipped.
                if (lists.headings.Count() > 0 && lists.headings.IntAt(lists.headings.Count() - 1) == p) continue;
                if (!HiddenUnderCollapsedHeading(*this, p)) lists.headings.AddInt(p);
            }
        }
        // TOC and INDEX fields are looked up at the start of the first range only, so a selection
        // that begins before a TOC and covers it does not list it.
        const TDocPosRec start = Selection->GetRange(0)->StartPos;
        if (TField* toc = GetFieldAt(start, nullptr, nullptr, 13, fkField)) lists.tocs.Add(toc);
        if (TField* index = GetFieldAt(start, nullptr, nullptr, 8, fkField)) lists.indexes.Add(index);
    } else if (CaretPos.ParIndex >= 0 && CaretPos.ParIndex < GetParCount()) {
        // At the caret a field is looked for inside first, then with its ends included.
        auto at = [&](uint8_t code, uint8_t kind) {
            // The strict lookup must come first. With fields at characters 5 to 9 and 9 to 12 and
            // the caret at 9, it finds the second; with ends included, the first would win. The
            // retry serves a caret just behind a field with nothing starting there.
            if (TField* field = GetFieldAt(CaretPos, nullptr, nullptr, code, kind)) return field;
            TStateFlagScope ends(*this, sfFieldEndsIncluded, true);
            return GetFieldAt(CaretPos, nullptr, nullptr, code, kind);
        };
        if (type != kAnyFieldType)
            if (TField* field = at(type, fkField)) lists.typed.Add(field);
        if (TField* link = at(88, fkField)) lists.hyperlinks.Add(link);
        // A reference takes precedence: the body around the caret is looked for only when no
        // reference is found.
        if (TField* reference = at(kAnyFieldType, fkNoteReference)) {
            AddNote(lists, reference->Partner);
        } else {
            AddNote(lists, at(kAnyFieldType, fkNoteBody));
        }
        if (TField* toc = at(13, fkField)) lists.tocs.Add(toc);
        if (TField* index = at(8, fkField)) lists.indexes.Add(index);
        if (GetStoryOfPar(CaretPos.ParIndex) == stMain && IsHeadingPar(GetPar(CaretPos.ParIndex)))
            lists.headings.AddInt(CaretPos.ParIndex);
        // The drop cap is asked for by paragraph, wherever in it the caret stands.
        if (TField* dropCap = GetDropCapField(CaretPos.ParIndex)) lists.dropCaps.Add(dropCap);
    }

    // Both lists are sorted before they are joined, and the joined list is not sorted again:
    // footnotes in paragraphs 3 and 9 and an endnote in 5 give 3, 9, 5.
    SortNotes(*this, lists.footnotes);
    SortNotes(*this, lists.endnotes);
    lists.notes.Assign(lists.footnotes);
    lists.notes.AddList(lists.endnotes);
    // Set after a typed request too, so a following request for any type at the same place reuses
    // these lists.
    SetStateFlag(sfSelectionFieldsValid, true);
}
