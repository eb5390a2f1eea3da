// Re-indexing of the field marks: the field list in start-mark order with the nesting of the marks, the
// bookmark lists and the locked ranges, all rebuilt from the paragraphs' content streams.
//
// Marks read from files may be damaged, so the walk trusts nothing: a mark whose handle names no field is
// skipped; a second start mark of a field, an end mark with no open start (an end before its start, or a second
// end) are ignored; a field still open at the end of its story ends there, since a field never spans stories.
#include "document/fields/FieldIndex.h"

#include <algorithm>
#include <unordered_map>

#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/paragraphs/Par.h"
#include "document/paragraphs/ParInternal.h"
#include "foundation/strings/CodePages.h"

namespace {

using par_internal::FieldInfoOf;
using par_internal::TFieldMark;

void ReleaseState(TFieldIndexState* state) {
    delete state;
}

}  // namespace

TField* LiveField(const TFieldIndexEntry& entry) {
    return FieldInfoOf(static_cast<int32_t>(entry.handle)).field == entry.field ? entry.field : nullptr;
}

TFieldIndexState::TFieldIndexState() : lockedRanges(AcquireFragment()) {
    sortedBookmarks.SetSorted(true);
}

TFieldIndexState::~TFieldIndexState() {
    ReleaseFragment(lockedRanges);
}

void TFieldIndexReleaser::operator()(TFieldIndexState* state) const {
    ReleaseState(state);
}

void TDoc::MarkFieldsDirty() {
    MarkFieldsDirty(kWholeDocumentSpan, INT32_MAX);
}

// A span only narrows a pending re-index; once anything asked for the whole document, the whole is rebuilt.
void TDoc::MarkFieldsDirty(int32_t firstPar, int32_t lastPar) {
    if (!FieldIndexData) FieldIndexData.reset(new TFieldIndexState);
    TFieldIndexState& state = *FieldIndexData;
    const bool wasDirty = GetStateFlag(sfFieldMarksDirty);
    if (firstPar == kWholeDocumentSpan || (wasDirty && state.dirtyFirst == kWholeDocumentSpan) || !state.built) {
        state.dirtyFirst = kWholeDocumentSpan;
        state.dirtyLast = INT32_MAX;
    } else if (wasDirty) {
        state.dirtyFirst = std::min(state.dirtyFirst, firstPar);
        state.dirtyLast = std::max(state.dirtyLast, lastPar);
    } else {
        state.dirtyFirst = firstPar;
        state.dirtyLast = lastPar;
    }
    SetStateFlag(sfFieldMarksDirty, true);
    SetStateFlag(sfSelectionFieldsValid, false);  // the fields around the selection may have changed
}

// Positions past the edit move by whole paragraphs; those in joined paragraphs are put in the one they joined,
// where the span re-index reads their characters again (or finds the promise broken and rebuilds everything).
void TDoc::ShiftFieldMarks(int32_t par, int32_t count) {
    TFieldIndexState* state = FieldIndexData.get();
    if (!state || !state->built || count == 0 || par < 0) {
        MarkFieldsDirty();
        return;
    }
    const bool wasDirty = GetStateFlag(sfFieldMarksDirty);
    if (wasDirty && state->dirtyFirst == kWholeDocumentSpan) return;
    const auto shift = [&](int32_t p) {
        if (p <= par) return p;
        if (count > 0) return p > INT32_MAX - count ? INT32_MAX : p + count;
        return p <= par - count ? par : p + count;
    };
    for (TFieldIndexEntry& entry : state->entries) {
        entry.range.StartPos.ParIndex = shift(entry.range.StartPos.ParIndex);
        entry.range.EndPos.ParIndex = shift(entry.range.EndPos.ParIndex);
        if (TField* live = LiveField(entry)) live->Range = entry.range;
    }
    if (wasDirty) {
        state->dirtyFirst = shift(state->dirtyFirst);
        state->dirtyLast = shift(state->dirtyLast);
    }
    MarkFieldsDirty(par, par + std::max(count, 0));
}

namespace {

// Only the positions of the marks in the span are refreshed: typing moves the marks of one paragraph without
// adding, removing or reordering any. False when the span broke that promise (an unknown field, a mark met twice,
// a mark that was in the span and is gone, the list no longer in start order); the caller then rebuilds
// everything.
bool ReindexSpan(TDoc& doc, TFieldIndexState& state) {
    const int32_t first = std::max(state.dirtyFirst, 0);
    const int32_t last = std::min(state.dirtyLast, doc.GetParCount() - 1);
    auto inSpan = [&](const TDocPosRec& pos) { return pos.ParIndex >= first && pos.ParIndex <= last; };
    std::vector<TFieldIndexEntry>& entries = state.entries;
    // The entries that can have marks in the span: those starting in it (a run of the start-ordered list) and
    // those open where it begins (the innermost field starting before it and its ancestors).
    auto startsBefore = [](const TFieldIndexEntry& e, int32_t par) { return e.range.StartPos.ParIndex < par; };
    const auto lo = static_cast<size_t>(
        std::lower_bound(entries.begin(), entries.end(), first, startsBefore) - entries.begin());
    const auto hi = static_cast<size_t>(
        std::lower_bound(entries.begin() + static_cast<std::ptrdiff_t>(lo), entries.end(), last + 1, startsBefore) -
        entries.begin());
    std::vector<size_t>& candidates = state.spanCandidates;
    candidates.clear();
    for (int32_t k = lo > 0 ? static_cast<int32_t>(lo) - 1 : -1; k >= 0; k = entries[static_cast<size_t>(k)].parentAtStart)
        if (entries[static_cast<size_t>(k)].range.EndPos.ParIndex >= first) candidates.push_back(static_cast<size_t>(k));
    for (size_t i = lo; i < hi; ++i) candidates.push_back(i);
    // Per candidate, bit 1 its start and bit 2 its end: the marks the span held when last indexed, and those met
    // now. Each must be met again, once.
    std::vector<uint8_t>& expected = state.spanExpected;
    std::vector<uint8_t>& met = state.spanMet;
    expected.assign(candidates.size(), 0);
    met.assign(candidates.size(), 0);
    for (size_t c = 0; c < candidates.size(); ++c) {
        const TDocRangeRec& r = entries[candidates[c]].range;
        expected[c] = static_cast<uint8_t>((inSpan(r.StartPos) ? 1 : 0) | (inSpan(r.EndPos) ? 2 : 0));
    }
    auto slotOf = [&](size_t index) -> int {
        if (index >= lo && index < hi) return static_cast<int>(candidates.size() - (hi - index));
        for (size_t c = 0; c + (hi - lo) < candidates.size(); ++c)
            if (candidates[c] == index) return static_cast<int>(c);
        return -1;
    };
    bool kept = true;
    for (int32_t p = first; p <= last && kept; ++p) {
        TPar* par = doc.GetPar(p);
        par->NormalizeContent();  // the order of marks that meet is the canonical one
        par_internal::ForEachFieldMark(par->Content.Data(), par->Content.Length(), [&](const TFieldMark& m) {
            TField* field = FieldInfoOf(m.handle).field;
            const auto it = field ? state.entryOf.find(field) : state.entryOf.end();
            if (it == state.entryOf.end()) {
                kept = !field;  // a dead handle is skipped, as the full walk skips it
                return kept;
            }
            const auto index = static_cast<size_t>(it->second);
            const int slot = slotOf(index);
            const uint8_t bit = m.start ? 1 : 2;
            if (slot < 0 || (met[static_cast<size_t>(slot)] & bit)) return kept = false;
            met[static_cast<size_t>(slot)] |= bit;
            TFieldIndexEntry& entry = entries[index];
            SetDocPos(p, m.charPos, m.start ? entry.range.StartPos : entry.range.EndPos);
            if (TField* live = LiveField(entry)) live->Range = entry.range;
            return true;
        });
    }
    // Only the candidates moved: their ranges and their neighbours' start order are checked.
    auto ordered = [&](size_t i) {
        return i == 0 || i >= entries.size() ||
               CompareDocPos(entries[i - 1].range.StartPos, entries[i].range.StartPos) <= 0;
    };
    for (size_t c = 0; kept && c < candidates.size(); ++c) {
        const size_t i = candidates[c];
        const TDocRangeRec& r = entries[i].range;
        kept = (met[c] & expected[c]) == expected[c] && CompareDocPos(r.StartPos, r.EndPos) <= 0 && ordered(i) &&
               ordered(i + 1);
    }
    return kept;
}

void ReindexAll(TDoc& doc, TFieldIndexState& state) {
    state.entries.clear();
    state.entryOf.clear();
    doc.FieldIndex.Clear();
    state.lockedFields.Clear();
    std::unordered_map<THandle, bool> met;
    std::vector<int32_t> open;  // entry indexes, innermost last
    int bookmarkSlot = 0;
    bool bookmarksChanged = false;
    auto close = [&](size_t pos, const TDocPosRec& end) {
        TFieldIndexEntry& entry = state.entries[static_cast<size_t>(open[pos])];
        entry.range.EndPos = end;
        open.erase(open.begin() + static_cast<std::ptrdiff_t>(pos));
        entry.parentAtEnd = open.empty() ? -1 : open.back();
    };
    for (int s = 0; s < kStoryCount; ++s) {
        const TStory story = static_cast<TStory>(s);
        const int32_t first = doc.GetStoryFirstPar(story), last = doc.GetStoryLastPar(story);
        for (int32_t p = first; p <= last; ++p) {
            TPar* par = doc.GetPar(p);
            par->NormalizeContent();
            par_internal::ForEachFieldMark(par->Content.Data(), par->Content.Length(), [&](const TFieldMark& m) {
                const THandle handle = static_cast<THandle>(m.handle);
                TField* field = FieldInfoOf(m.handle).field;
                if (!field) return true;
                TDocPosRec pos{};
                SetDocPos(p, m.charPos, pos);
                if (m.start) {
                    if (!met.emplace(handle, true).second) return true;
                    const int32_t parent = open.empty() ? -1 : open.back();
                    open.push_back(static_cast<int32_t>(state.entries.size()));
                    state.entries.push_back({field, handle, {pos, pos}, parent, -1});
                    return true;
                }
                for (size_t k = open.size(); k-- > 0;) {
                    if (state.entries[static_cast<size_t>(open[k])].handle != handle) continue;
                    close(k, pos);
                    break;
                }
                return true;
            });
        }
        if (last < first) continue;
        TDocPosRec storyEnd{};
        SetDocPos(last, doc.GetPar(last)->GetCharCount(), storyEnd);
        while (!open.empty()) close(open.size() - 1, storyEnd);
    }
    for (const TFieldIndexEntry& entry : state.entries) {
        TField* field = entry.field;
        state.entryOf[field] = static_cast<int32_t>(doc.FieldIndex.Count());
        field->Range = entry.range;
        field->ParentAtStart = entry.parentAtStart < 0 ? nullptr : state.entries[entry.parentAtStart].field;
        field->ParentAtEnd = entry.parentAtEnd < 0 ? nullptr : state.entries[entry.parentAtEnd].field;
        doc.FieldIndex.Add(field);
        if (field->Kind == fkBookmark && !(field->Flags & 2)) {
            const std::string name = WideToCodePage(field->Instruction, DefaultCodePage());
            if (bookmarkSlot < state.bookmarks.Count()) {
                if (state.bookmarks[bookmarkSlot] != name || state.bookmarks.GetObject(bookmarkSlot) != field) {
                    state.bookmarks.Put(bookmarkSlot, name);
                    state.bookmarks.PutObject(bookmarkSlot, field);
                    bookmarksChanged = true;
                }
            } else {
                state.bookmarks.InsertObject(bookmarkSlot, name, field);
                bookmarksChanged = true;
            }
            ++bookmarkSlot;
        } else if (field->Kind == fkLockedRange) {
            state.lockedFields.Add(field);
        }
    }
    // The sorted copy is rebuilt only when a name or a field changed or the list shrank.
    if (bookmarksChanged || state.bookmarks.Count() > bookmarkSlot) {
        state.bookmarks.SetCount(bookmarkSlot);
        state.sortedBookmarks.SetSorted(false);
        state.sortedBookmarks.Assign(&state.bookmarks);
        state.sortedBookmarks.SetSorted(true);
    }
    state.built = true;
}

// Both locked-range lists: one range per locked field, and the document's sorted and merged copy. The
// document's list is left alone while no locked field was ever indexed, so ranges set there by other code stay.
void RebuildLockedRanges(TDoc& doc, TFieldIndexState& state) {
    const bool hadLocked = !IsFragmentEmpty(state.lockedRanges);
    state.lockedRanges->Clear();
    if (state.lockedFields.Count() > 0) {
        state.lockedRanges->SetCount(0);
        for (int i = 0; i < state.lockedFields.Count(); ++i)
            state.lockedRanges->Add(static_cast<TField*>(state.lockedFields[i])->Range);
    }
    if (!doc.LockedRanges || (!hadLocked && state.lockedFields.Count() == 0)) return;
    doc.LockedRanges->Assign(*state.lockedRanges);
    doc.LockedRanges->SortAndMerge();
}

}  // namespace

// A paragraph's content change marks that paragraph (TPar::ContentChanged); adding or removing paragraphs marks
// the whole document.
void TDoc::ReindexFields() {
    if (!FieldIndexData) FieldIndexData.reset(new TFieldIndexState);
    TFieldIndexState& state = *FieldIndexData;
    if (state.built && !GetStateFlag(sfFieldMarksDirty)) return;
    const bool span = state.built && GetStateFlag(sfFieldMarksDirty) && state.dirtyFirst != kWholeDocumentSpan;
    if (!span || !ReindexSpan(*this, state)) ReindexAll(*this, state);
    RebuildLockedRanges(*this, state);
    state.dirtyFirst = kWholeDocumentSpan;
    state.dirtyLast = INT32_MAX;
    SetStateFlag(sfFieldMarksDirty, false);
    SetStateFlag(sfIndexEntriesValid, false);
}

const TStringList& TDoc::GetBookmarkList() const {
    const_cast<TDoc*>(this)->ReindexFields();
    return FieldIndexData->bookmarks;
}

const TStringList& TDoc::GetSortedBookmarkList() const {
    const_cast<TDoc*>(this)->ReindexFields();
    return FieldIndexData->sortedBookmarks;
}

const TList& TDoc::GetLockedFields() const {
    const_cast<TDoc*>(this)->ReindexFields();
    return FieldIndexData->lockedFields;
}

const char* BrokenFieldIndexInvariant(const TFieldIndexState& state, const TList& fieldList) {
    if (!state.built) return nullptr;
    if (state.entryOf.size() != state.entries.size() || fieldList.Count() != static_cast<int>(state.entries.size()))
        return "TFieldIndexState: entryOf and the field list hold the entries, each field once";
    for (size_t i = 0; i < state.entries.size(); ++i) {
        const TFieldIndexEntry& entry = state.entries[i];
        if (CompareDocPos(entry.range.StartPos, entry.range.EndPos) > 0)
            return "TFieldIndexState: each entry's range starts at or before its end";
        if (i > 0 && CompareDocPos(state.entries[i - 1].range.StartPos, entry.range.StartPos) > 0)
            return "TFieldIndexState: entries ordered by start position";
        const auto it = state.entryOf.find(entry.field);
        if (it == state.entryOf.end() || it->second != static_cast<int32_t>(i) ||
            fieldList[static_cast<int>(i)] != entry.field)
            return "TFieldIndexState: entryOf and the field list name each entry at its index";
        if (entry.parentAtStart >= static_cast<int32_t>(i) ||
            entry.parentAtEnd >= static_cast<int32_t>(state.entries.size()))
            return "TFieldIndexState: a parent at start comes earlier; parents name entries";
    }
    return nullptr;
}
