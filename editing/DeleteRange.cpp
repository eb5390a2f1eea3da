// Deleting one range through one content record, with what depends on the deleted text: the final paragraph
// mark, whole cells, the headers and footers of removed sections, the notes of deleted references.
#include <algorithm>
#include <iterator>
#include <vector>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/fields/RangeMarks.h"
#include "document/sections/Section.h"
#include "editing/AddressHyperlinks.h"
#include "editing/EditPrimitives.h"
#include "editing/FieldMarkEditing.h"
#include "editing/undo/ContentRecord.h"
#include "editing/undo/FieldRecords.h"
#include "editing/undo/FormatRecords.h"
#include "editing/undo/SectionLayoutRecord.h"
#include "editing/undo/SectionRecords.h"

namespace {

bool InTable(const TDoc& doc, int32_t par) {
    return par >= 0 && par < doc.GetParCount() && doc.GetPar(par)->Format.InTable != 0;
}

bool SameTable(const TDoc& doc, int32_t a, int32_t b) {
    if (!InTable(doc, a) || !InTable(doc, b)) return false;
    TDocRangeRec ta, tb;
    doc.GetTableRange(a, ta);
    doc.GetTableRange(b, tb);
    return DocRangesEqual(ta, tb);
}

bool EndsCell(const TDoc& doc, int32_t par) {
    const TPar* p = doc.GetPar(par);
    const int32_t n = p->GetCharCount();
    return n > 0 && (p->GetCharClass(n - 1) == kClassCellEnd || p->GetCharClass(n - 1) == kClassRowEnd);
}

// Whether the story's final mark stays when a deletion reaches it (deleting with the final-paragraph rules).
bool FinalMarkStays(TDoc& doc, int32_t s, int32_t sc, int32_t storyFirst) {
    if (s == storyFirst || sc > 0) return true;
    if (InTable(doc, s) && InTable(doc, s - 1) && SameTable(doc, s, s - 1)) return true;  // a later table paragraph
    if (!InTable(doc, s) && InTable(doc, s - 1)) return true;                           // right after a table
    if (doc.Sections.Count() < 2) return false;
    const TSection* section = doc.GetSectionOfPar(s);
    return section && section->FirstPar == s;
}

// The end paragraph takes the start's paragraph format (and, in a list, its last character format) before the
// join, since the joined paragraph keeps the end's mark.
void GiveStartFormat(TDoc& doc, int32_t s, int32_t e) {
    const TParFormatRec& from = doc.GetPar(s)->Format;
    const TParFormatRec& to = doc.GetPar(e)->Format;
    auto* record = new TFormatParsOperation(&doc);
    // The end paragraph keeps its own place in or out of a table: a range from a table into the text after it
    // would otherwise leave that text a table paragraph outside any row.
    constexpr int kInTable = 20;
    for (int k = 0; k < kParPropCount; ++k)
        if (k != kInTable && GetParProp(from, k) != GetParProp(to, k)) record->AddChange(e, k, GetParProp(from, k));
    if (record->Deltas.Length() == 0) {
        delete record;
        return;
    }
    record->Execute();
}

// The note bodies of the note references wholly inside the range. A reference that lost its character is an
// empty field, which meets no range: it is looked for among all the fields near the range, since its marks go
// with the text as those of any reference inside, and its note must go with it. One at the range's end stays.
std::vector<TField*> CollectNotes(TDoc& doc, const TDocRangeRec& range) {
    std::vector<TField*> notes;
    TList refs;
    doc.CollectFieldsInRange(range, refs);
    for (int i = 0; i < refs.Count(); ++i) {
        auto* ref = static_cast<TField*>(refs[i]);
        TDocRangeRec r;
        if (ref->Kind != fkNoteReference || !doc.GetFieldRange(ref, r)) continue;
        if (CompareDocPos(r.StartPos, range.StartPos) >= 0 && CompareDocPos(r.EndPos, range.EndPos) <= 0 &&
            CompareDocPos(r.StartPos, range.EndPos) < 0 && ref->Partner)
            notes.push_back(ref->Partner);
    }
    return notes;
}

// The anchors the start's section has and the end's lacks go to the end's section, recorded.
void MoveHeadersForward(TDoc& doc, TSection* from, TSection* to) {
    bool any = false;
    for (int i = 0; i < kHeaderFooterSlots; ++i) any = any || (from->HeadersFooters[i] && !to->HeadersFooters[i]);
    if (!any) return;
    auto* give = new TChangeSectHeadersOperation(&doc);
    give->Section = to;
    auto* take = new TChangeSectHeadersOperation(&doc);
    take->Section = from;
    for (int i = 0; i < kHeaderFooterSlots; ++i) {
        const bool moves = from->HeadersFooters[i] && !to->HeadersFooters[i];
        give->Anchors[i] = moves ? from->HeadersFooters[i] : to->HeadersFooters[i];
        take->Anchors[i] = moves ? nullptr : from->HeadersFooters[i];
    }
    take->Execute();
    give->Execute();
}

// A story whose last note or header went keeps one empty paragraph, shown nowhere: it leaves any list it was in,
// where it would count among the items and take a label.
void LeaveListsWhenEmpty(TDoc& doc, TStory story) {
    if (story == stMain || doc.StoryParCounts[story] != 1) return;
    const int32_t p = doc.GetStoryFirstPar(story);
    if (doc.GetPar(p)->GetCharCount() != 1 || doc.GetPar(p)->Format.AutoList == 0) return;
    TParFormatRec noList = UndefinedParFormat;
    noList.AutoList = 0;
    TDocRangeRec range{};
    SetDocRange(p, 0, p, 1, range);
    doc.ApplyParFormat(nullptr, &range, noList);
}

// The whole paragraphs of a note body or header/footer story; an empty story keeps its last mark. The anchor
// goes first, recorded: its mark may end after its last paragraph mark, outside the text deleted. When the
// paragraphs are the story's last, the mark before them goes instead of the final one, and the marks that ended
// after that mark are put after the final mark again, where they stood.
void DeleteStoryPart(TDoc& doc, TField* anchor, int32_t flags) {
    TDocRangeRec r;
    if (!doc.Fields.Contains(anchor) || !doc.GetFieldRange(anchor, r)) return;
    const TStory story = doc.GetStoryOfPar(r.StartPos.ParIndex);
    const int32_t first = r.StartPos.ParIndex, last = r.EndPos.ParIndex;
    TDocPosRec start, end;
    if (last != doc.GetStoryLastPar(story) || first == doc.GetStoryFirstPar(story)) {
        RemoveFieldRecorded(doc, anchor);
        SetDocPos(first, 0, start);
        SetDocPos(last, doc.GetPar(last)->GetCharCount(), end);
        doc.DeleteText(nullptr, start, end, flags);
        LeaveListsWhenEmpty(doc, story);
        return;
    }
    const int32_t before = first - 1;
    const int32_t beforeLength = doc.GetPar(before)->GetCharCount();
    TDocPosRec afterMark{};
    SetDocPos(before, beforeLength, afterMark);
    std::vector<TField*> trailing;
    for (int i = 0; i < doc.Fields.Count(); ++i) {
        auto* field = static_cast<TField*>(doc.Fields[i]);
        TDocRangeRec fr;
        if (field != anchor && doc.GetFieldRange(field, fr) && CompareDocPos(fr.EndPos, afterMark) == 0)
            trailing.push_back(field);
    }
    RemoveFieldRecorded(doc, anchor);
    // Those marks wait aside while the mark before them goes: left to the deletion, they would come back at its
    // start, and from the start of an empty paragraph an end mark goes back before the paragraph mark before it,
    // taking the paragraph out of its note.
    for (TField* field : trailing) InsDelFieldMark(doc, field, before, beforeLength, kMarkOrderLast, true, true);
    SetDocPos(before, beforeLength - 1, start);
    SetDocPos(last, doc.GetPar(last)->GetCharCount() - 1, end);
    doc.DeleteText(nullptr, start, end, flags);
    for (TField* field : trailing) {
        if (!doc.Fields.Contains(field)) continue;
        InsDelFieldMark(doc, field, start.ParIndex, doc.GetPar(start.ParIndex)->GetCharCount(), kMarkOrderLast, false,
                        true);
    }
}

}  // namespace

void DeleteAnchoredStoryPart(TDoc& doc, TField* anchor) {
    DeleteStoryPart(doc, anchor, dfKeepNotes | dfKeepHeaders);
}

// No story after the main text keeps even its last mark: each goes whole while it is the document's last, the
// headers and footers first, so their records append them again on undo.
void DeleteStoriesAfterMainText(TDoc& doc) {
    for (int i = 0; i < doc.Sections.Count(); ++i) {
        auto* section = static_cast<TSection*>(doc.Sections[i]);
        if (std::none_of(std::begin(section->HeadersFooters), std::end(section->HeadersFooters),
                         [](const TField* anchor) { return anchor != nullptr; }))
            continue;
        auto* record = new TChangeSectHeadersOperation(&doc);
        record->Section = section;
        record->Execute();
    }
    for (int story = kStoryCount - 1; story > stMain; --story) {
        if (doc.StoryParCounts[story] == 0) continue;
        const int32_t first = doc.GetStoryFirstPar(static_cast<TStory>(story));
        auto* record = new TInsDelOperation(&doc);
        record->Direction = idRemove;
        record->Story = static_cast<uint8_t>(story);
        record->StartPar = first;
        record->EndPar = doc.GetParCount();
        record->ParBreaks = record->EndPar - first;
        record->OwnsObjects = 1;
        record->Execute();
    }
}

bool TDoc::DeleteRange(const TDocRangeRec& range, int32_t flags) {
    int32_t s = range.StartPos.ParIndex, sc = range.StartPos.CharIndex;
    int32_t e = range.EndPos.ParIndex, ec = range.EndPos.CharIndex;
    if (e >= GetParCount()) {
        e = GetParCount() - 1;
        ec = GetPar(e)->GetCharCount();
    }
    // Nothing deleted: the edges are the format at the start, as for an empty range, and not what an earlier
    // deletion left there (a replacement inserts its text with them).
    auto refuse = [&] {
        GetCharFormatAtPos(range.StartPos, RangeStartFormat);
        RangeEndFormat = RangeStartFormat;
        return false;
    };
    if (sc >= 1 && !InTable(*this, s) && InTable(*this, e)) return refuse();
    const TStory story = GetStoryOfPar(s);
    const int32_t storyFirst = GetStoryFirstPar(story), storyLast = GetStoryLastPar(story);
    const int32_t endLength = GetPar(e)->GetCharCount();

    bool cellSpan = false;
    if (GetStateFlag(sfWholeCellDeletion) && SameTable(*this, s, e)) {
        TDocRangeRec first, last;
        GetCellRange(s, first);
        GetCellRange(e, last);
        // The end may stand before or after the last cell's end mark.
        cellSpan = sc == 0 && first.StartPos.ParIndex == s && last.EndPos.ParIndex == e && ec >= endLength - 1;
    }
    if (!cellSpan && ec >= endLength && !(flags & dfNoParEndExtension)) {
        const bool excepted = sc > 0 && !InTable(*this, e) && e + 1 <= storyLast && InTable(*this, e + 1);
        if (excepted) {
            ec = endLength - 1;
        } else if (e != storyLast) {
            ++e;
            ec = 0;
        } else if (story == stMain && (flags & dfFinalParRules) && !FinalMarkStays(*this, s, sc, storyFirst) &&
                   storyLast + 1 == GetParCount()) {
            // The final mark goes only where nothing follows the main text: past it the next paragraph is another
            // story's, which the deletion would join to the main text.
            ++e;
            ec = 0;
        } else {
            ec = endLength - 1;
        }
    }

    const auto& services = Answers<TEditPrimitiveServices>();
    if (Shapes.Count() > 0 && sc == 0 && services.deleteShapesRecorded) {
        const int32_t lastWhole = (ec == 0 || (e < GetParCount() && ec < GetPar(e)->GetCharCount())) ? e - 1 : e;
        if (lastWhole >= s) services.deleteShapesRecorded(*this, s, lastWhole);
    }

    if (cellSpan) {
        // Each cell is emptied, its cell-end mark kept: last cell first, so earlier positions stay valid.
        TStateFlagScope cells(*this, sfWholeCellDeletion, false);
        bool deleted = false;
        for (int32_t p = e; p >= s;) {
            TDocRangeRec cell;
            GetCellRange(p, cell);
            const int32_t last = cell.EndPos.ParIndex;
            TDocRangeRec content;
            SetDocRange(cell.StartPos.ParIndex, 0, last, GetPar(last)->GetCharCount() - 1, content);
            if (!IsDocRangeEmpty(content)) deleted = DeleteRange(content, flags | dfNoParEndExtension) || deleted;
            p = cell.StartPos.ParIndex - 1;
        }
        return deleted;
    }

    if (!GetStateFlag(sfCellEndDeletion) && InTable(*this, s) && e == s + 1 && ec == 0 && EndsCell(*this, s))
        return refuse();
    const bool crossesTable =
        InTable(*this, s) != InTable(*this, std::min(e, GetParCount() - 1)) ||
        (InTable(*this, s) && !SameTable(*this, s, std::min(e, GetParCount() - 1)));

    if (!(flags & dfKeepEndFormat) && s != e && e <= storyLast &&
        (sc > 0 || ((flags & dfListFormatAtStart) && GetPar(s)->Format.AutoList != 0)))
        GiveStartFormat(*this, s, e);

    TDocRangeRec span;
    SetDocRange(s, sc, e, ec, span);
    if (IsDocRangeEmpty(span)) {
        GetCharFormatAtPos(span.StartPos, RangeStartFormat);
        RangeEndFormat = RangeStartFormat;
        return false;
    }

    const std::vector<TField*> links = CollectAddressHyperlinks(*this, span);
    std::vector<TField*> notes;
    if (!(flags & dfKeepNotes) && story == stMain) notes = CollectNotes(*this, span);

    // Sections: what the start's section carries goes on with the end's.
    std::vector<TSection*> sectionsBefore;
    TSection* firstSection = nullptr;
    int32_t firstSectionLast = 0;
    const int32_t askedPar = range.EndPos.ParIndex, askedChar = range.EndPos.CharIndex;
    const bool reachesStoryEnd =
        askedPar > storyLast || (askedPar == storyLast && askedChar >= GetPar(storyLast)->GetCharCount() - 1);
    if (story == stMain && Sections.Count() > 0) {
        TSection* startSection = GetSectionOfPar(s);
        TSection* endSection = GetSectionOfPar(std::min(e, storyLast));
        if (!(flags & dfNoHeaderMove) && startSection && endSection && startSection != endSection)
            MoveHeadersForward(*this, startSection, endSection);
        firstSection = startSection;
        firstSectionLast = startSection ? startSection->LastPar : 0;
        for (int i = 0; i < Sections.Count(); ++i) sectionsBefore.push_back(static_cast<TSection*>(Sections[i]));
    }
    // The marks of fields reaching out of the span wait in a bracket and come back at the deletion point; a
    // replacement holds them itself until its new text is in.
    const bool liftMarks = !GetStateFlag(sfReplacementLifted);
    if (liftMarks) CollectRangeMarks(*this, (flags & dfKeepHeaders) ? span.EndPos : span.StartPos, span.EndPos, false);

    auto* record = new TInsDelOperation(this);
    record->Direction = idRemove;
    record->StartPar = s;
    record->StartChar = sc;
    record->EndPar = e;
    record->EndChar = ec;
    record->ParBreaks = e - s;
    record->OwnsObjects = (flags & dfObjectsNotOwned) ? 0 : 1;
    record->Story = story;
    record->Execute();

    // Positions from here on come from the document as it now stands.
    const TCharFormatRec startFormat = RangeStartFormat, endFormat = RangeEndFormat;
    TDocPosRec caret;
    const int32_t newStoryLast = GetStoryLastPar(story);
    if (newStoryLast < s && s > 0)
        SetDocPos(s - 1, std::max(0, GetPar(s - 1)->GetCharCount() - 1), caret);
    else
        SetDocPos(s, sc, caret);
    if (liftMarks) RestoreRangeMarks(*this, caret, caret);
    if (DeletedTableRanges) {
        TDocRangeRec none;
        SetCollapsedDocRange(s, sc, none);
        DeletedTableRanges->AdjustForEdit(span, none);
    }

    if (!(flags & dfNoHeaderMove) && reachesStoryEnd && sectionsBefore.size() > 1 && firstSection &&
        firstSectionLast >= s && Sections.Count() > 0) {
        // What is left belongs to the last section; it takes the first section's format and page settings.
        auto* remaining = static_cast<TSection*>(Sections[Sections.Count() - 1]);
        if (remaining != firstSection) {
            auto* record = new TSectionLayoutOperation(this);
            record->Section = remaining;
            record->Format = firstSection->Format;
            record->PageParams = firstSection->PageParams;
            record->Execute();
        }
    }

    TPostActions& post = GetPostActions();
    post.CaretPos = caret;
    post.CaretPos.LineIndex = 0;
    const bool wholePars = sc == 0 && (ec == 0 || ec == endLength);
    if ((flags & dfSmartSpacing) && caret.ParIndex == s && !wholePars && services.adjustSmartSpacing) {
        // The spacing's own deletion puts its caret in the post actions: the shift counts from ours.
        const int32_t shift = services.adjustSmartSpacing(*this, caret);
        post.CaretPos = caret;
        post.CaretPos.LineIndex = 0;
        post.CaretPos.CharIndex += shift;
        caret = post.CaretPos;
    }

    if (!(flags & dfKeepNotes) && story == stMain) {
        TStateFlagScope noLift(*this, sfReplacementLifted, false);
        for (TField* note : notes) {
            DeleteStoryPart(*this, note, dfKeepNotes);
            GetPostActions().CaretPos = caret;
        }
        for (TSection* section : sectionsBefore) {
            if (Sections.Contains(section)) continue;
            for (TField* anchor : section->HeadersFooters) {
                if (!anchor) continue;
                DeleteStoryPart(*this, anchor, dfKeepNotes | dfKeepHeaders);
                GetPostActions().CaretPos = caret;
            }
        }
    }

    UpdateAddressHyperlinks(*this, links);
    RangeStartFormat = startFormat;
    RangeEndFormat = endFormat;
    if (services.removeInvalidDropCaps) services.removeInvalidDropCaps(*this, caret.ParIndex);
    ++DeletionCount;

    if (crossesTable && DeletedTableRanges) {
        int32_t p = s;
        if (!InTable(*this, p) && InTable(*this, p - 1)) --p;
        if (InTable(*this, p)) {
            TDocRangeRec table;
            GetTableRange(p, table);
            DeletedTableRanges->Add(table);
            DeletedTableRanges->SortAndMerge();
        }
    }
    return true;
}
