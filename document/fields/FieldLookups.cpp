// The field lookups every command uses: a field's range, the fields meeting a range, the innermost field at a
// position, the fields of a type in ranges. Each refreshes the index first (nothing to do while it is current);
// an entry whose handle no longer names its field is passed over, so a lookup never reads a freed field.
#include <algorithm>
#include <unordered_set>

#include "document/Doc.h"
#include "document/services/DocViewInternal.h"
#include "document/fields/Field.h"
#include "document/fields/FieldIndex.h"
#include "document/paragraphs/Par.h"
#include "document/paragraphs/ParInternal.h"

namespace {

using TEntries = std::vector<TFieldIndexEntry>;

const TFieldIndexState& CurrentIndex(const TDoc& doc) {
    const_cast<TDoc&>(doc).ReindexFields();
    return *doc.FieldIndexData;
}

// The first entry starting at or after pos.
size_t FirstStartingFrom(const TEntries& e, const TDocPosRec& pos) {
    return static_cast<size_t>(std::lower_bound(e.begin(), e.end(), pos,
                                                [](const TFieldIndexEntry& x, const TDocPosRec& p) {
                                                    return CompareDocPos(x.range.StartPos, p) < 0;
                                                }) -
                               e.begin());
}

// The first entry starting after pos.
size_t FirstStartingAfter(const TEntries& e, const TDocPosRec& pos) {
    return static_cast<size_t>(std::upper_bound(e.begin(), e.end(), pos,
                                                [](const TDocPosRec& p, const TFieldIndexEntry& x) {
                                                    return CompareDocPos(p, x.range.StartPos) < 0;
                                                }) -
                               e.begin());
}

// The entries that may meet the range, in list order: those starting inside it, the run just before it that has
// not ended before its start, and the fields enclosing the first and the last of them. Callers test each one.
std::vector<int32_t> Candidates(const TEntries& e, const TDocRangeRec& range) {
    std::vector<int32_t> out;
    if (e.empty()) return out;
    size_t lo = FirstStartingFrom(e, range.StartPos);
    size_t hi = FirstStartingAfter(e, range.EndPos);
    if (lo > 0) --lo;
    while (lo > 0 && CompareDocPos(e[lo - 1].range.EndPos, range.StartPos) >= 0) --lo;
    hi = std::max(hi, lo + 1);
    for (size_t i = lo; i < hi && i < e.size(); ++i) out.push_back(static_cast<int32_t>(i));
    if (out.empty()) return out;
    // Parent links only point to fields opened earlier (at a start) or closed later (at an end), so both walks end;
    // the step limit guards against an index that is not what it should be.
    size_t steps = e.size();
    for (int32_t a = e[static_cast<size_t>(out.front())].parentAtStart; a >= 0 && steps-- > 0;
         a = e[static_cast<size_t>(a)].parentAtStart)
        if (std::find(out.begin(), out.end(), a) == out.end()) out.insert(out.begin(), a);
    steps = e.size();
    for (int32_t a = e[static_cast<size_t>(out.back())].parentAtEnd; a >= 0 && steps-- > 0;
         a = e[static_cast<size_t>(a)].parentAtEnd)
        if (std::find(out.begin(), out.end(), a) == out.end()) out.push_back(a);
    return out;
}

// Kind 255 asks for the fields that stand in the text as fields: not bookmarks, note bodies, header/footer
// anchors, locked ranges or drop caps.
bool KindMatches(uint8_t fieldKind, uint8_t kind) {
    if (kind != kAnyFieldKind) return fieldKind == kind;
    return fieldKind != fkBookmark && fieldKind != fkNoteBody && fieldKind != fkHeaderFooter &&
           fieldKind != fkLockedRange && fieldKind != fkDropCap;
}

}  // namespace

bool TDoc::GetFieldRange(const TField* field, TDocRangeRec& range) const {
    if (!field) return false;
    const TFieldIndexState& index = CurrentIndex(*this);
    const auto it = index.entryOf.find(field);
    if (it == index.entryOf.end()) return false;
    range = index.entries[static_cast<size_t>(it->second)].range;
    return true;
}

void TDoc::CollectFieldsInRange(const TDocRangeRec& range, TList& list) const {
    list.Clear();
    const TFieldIndexState& index = CurrentIndex(*this);
    for (int32_t i : Candidates(index.entries, range))
        if (TField* field = LiveField(index.entries[static_cast<size_t>(i)])) list.Add(field);
}

// Among equal ranges the later field in the list wins, as the inner of two fields whose marks meet.
TField* TDoc::GetFieldAt(const TDocPosRec& pos, TDocRangeRec* range, const TFieldTypeSet* excluded, uint8_t type,
                         uint8_t kind) const {
    const TFieldIndexState& index = CurrentIndex(*this);
    const TEntries& e = index.entries;
    const bool inclusive = kind == fkNoteBody || kind == fkHeaderFooter || GetStateFlag(sfFieldEndsIncluded);
    const TFieldIndexEntry* best = nullptr;
    for (int32_t i : Candidates(e, TDocRangeRec{pos, pos})) {
        const TFieldIndexEntry& entry = e[static_cast<size_t>(i)];
        const TField* field = LiveField(entry);
        if (!field || !KindMatches(field->Kind, kind)) continue;
        if ((type != kAnyFieldType && field->Type != type) || (excluded && excluded->Has(field->Type))) continue;
        if (!(inclusive ? DocPosInRangeInclusive(pos, entry.range) : DocPosInRange(pos, entry.range))) continue;
        if (!best || (CompareDocPos(entry.range.StartPos, best->range.StartPos) >= 0 &&
                      CompareDocPos(entry.range.EndPos, best->range.EndPos) <= 0))
            best = &entry;
    }
    if (!best) return nullptr;
    if (range) *range = best->range;
    return best->field;
}

void TDoc::GetFieldsInRange(const TCompoundFragment* ranges, const TDocRangeRec* range, TList& list, uint8_t type,
                            int32_t kind) const {
    const TFieldIndexState& index = CurrentIndex(*this);
    std::unordered_set<const void*> held;
    for (int i = 0; i < list.Count(); ++i) held.insert(list[i]);
    auto collect = [&](const TDocRangeRec& r) {
        for (int32_t i : Candidates(index.entries, r)) {
            const TFieldIndexEntry& entry = index.entries[static_cast<size_t>(i)];
            TField* field = LiveField(entry);
            if (!field || (kind != -1 && field->Kind != kind) || (type != kAnyFieldType && field->Type != type))
                continue;
            if (!IntersectDocRanges(nullptr, entry.range, r) || !held.insert(field).second) continue;
            list.Add(field);
        }
    };
    if (ranges) {
        for (int k = 0; k < ranges->GetCount(); ++k) collect(*ranges->GetRange(k));
    } else if (range) {
        collect(*range);
    }
}

bool TDoc::HasFieldsOfTypes(const TFieldTypeSet& types) const {
    if (StoryParCounts[stHeadersFooters] == 0) return false;
    const TFieldIndexState& index = CurrentIndex(*this);
    const int32_t first = GetStoryFirstPar(stHeadersFooters), last = GetStoryLastPar(stHeadersFooters);
    for (const TFieldIndexEntry& entry : index.entries) {
        const int32_t par = entry.range.StartPos.ParIndex;
        if (par < first || par > last) continue;
        const TField* field = LiveField(entry);
        if (field && field->Kind == fkField && types.Has(field->Type)) return true;
    }
    return false;
}

// ---------------------------------------------------------------- the layout's and the model's own lookups

// These keep the answers the engine was written against: any kind means every kind, a field's end is outside
// it, and the fields meeting a range are those of the story the range starts in.
namespace view_internal {

namespace {

// The entries of the story holding paragraph par: [first, end).
void StoryEntries(const TDoc& doc, const TEntries& e, int32_t par, size_t& first, size_t& end) {
    const TStory story = doc.GetStoryOfPar(par);
    TDocPosRec from{}, past{};
    SetDocPos(doc.GetStoryFirstPar(story), 0, from);
    SetDocPos(doc.GetStoryLastPar(story) + 1, 0, past);
    first = FirstStartingFrom(e, from);
    end = FirstStartingFrom(e, past);
}

}  // namespace

TField* FieldAt(const TDoc& doc, const TDocPosRec& pos, uint8_t kind, TDocRangeRec* range) {
    if (pos.ParIndex < 0 || pos.ParIndex >= doc.GetParCount()) return nullptr;
    const TEntries& e = CurrentIndex(doc).entries;
    size_t first = 0, end = 0;
    StoryEntries(doc, e, pos.ParIndex, first, end);
    end = std::min(end, FirstStartingAfter(e, pos));
    // The innermost open field is the one whose start mark came last.
    for (size_t i = end; i-- > first;) {
        TField* field = LiveField(e[i]);
        if (!field || (kind != 255 && field->Kind != kind) || !DocPosInRange(pos, e[i].range)) continue;
        if (range) *range = e[i].range;
        return field;
    }
    return nullptr;
}

bool FieldRange(const TDoc& doc, const TField* field, TDocRangeRec& range) {
    return doc.GetFieldRange(field, range);
}

void FieldsInRange(const TDoc& doc, const TDocRangeRec& range, uint8_t kind, std::vector<TFieldSpan>& fields) {
    const int32_t count = doc.GetParCount();
    if (count == 0 || range.StartPos.ParIndex < 0 || range.StartPos.ParIndex >= count) return;
    const TEntries& e = CurrentIndex(doc).entries;
    size_t first = 0, end = 0;
    StoryEntries(doc, e, range.StartPos.ParIndex, first, end);
    const bool empty = IsDocRangeEmpty(range);
    for (size_t i = first; i < end; ++i) {
        const TDocRangeRec& r = e[i].range;
        const bool startsBefore =
            empty ? CompareDocPos(r.StartPos, range.StartPos) <= 0 : CompareDocPos(r.StartPos, range.EndPos) < 0;
        if (!startsBefore) break;  // the list is in start order
        TField* field = LiveField(e[i]);
        if (!field || CompareDocPos(r.EndPos, range.StartPos) <= 0 || (kind != 255 && field->Kind != kind)) continue;
        bool seen = false;
        for (const TFieldSpan& f : fields) seen = seen || f.field == field;
        if (!seen) fields.push_back({field, r});
    }
}

}  // namespace view_internal
