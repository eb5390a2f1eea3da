// Queries over a list's paragraphs for the list commands, dialogs and command states.
#include <algorithm>
#include <vector>

#include "document/lists/AutoList.h"
#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/HandleTable.h"
#include "document/paragraphs/Par.h"
#include "document/styles/Style.h"
#include "editing/lists/ListCommandsInternal.h"
#include "editing/undo/UndoFlags.h"

namespace list_internal {

void MarkListsChanged(TDoc& doc) {
    doc.ListsRenumberPending = 1;
    doc.SetStateFlag(ufRenumberLists, true);
}

TAutoList* ListOfPar(const TPar& par) {
    const int32_t handle = par.Format.AutoList;
    // Zero means no list and kUndefined means no single value; neither is looked up in the handle
    // table.
    if (handle == 0 || handle == kUndefined) return nullptr;
    return ObjectOf<TAutoList>(static_cast<THandle>(handle));
}

int ListLevelOf(const TPar& par, const TAutoList& list) {
    if (list.Simple) return 0;
    // A stored level outside the range is held to the nearest end, so 12 becomes 8 and -1 becomes
    // 0, and callers can index per-level arrays with the result.
    return std::clamp<int>(par.Format.ListLevel, 0, kListLevelCount - 1);
}

bool StyleCarriesList(const TPar& par) {
    const TStyle* style = par.GetStyle();
    return style && style->HasList();
}

// Groups follow the order of the ranges, but a range with no paragraphs left gives no group, so
// group numbers need not match range numbers. Overlapping ranges repeat paragraphs.
std::vector<std::vector<int32_t>> ParsOfRanges(const TDoc& doc, const TCompoundFragment& ranges) {
    std::vector<std::vector<int32_t>> groups;
    const int32_t count = doc.GetParCount();
    for (int i = 0; i < ranges.GetCount(); ++i) {
        const TDocRangeRec& range = *ranges.GetRange(i);
        int32_t first = range.StartPos.ParIndex, last = range.EndPos.ParIndex;
        // A range from paragraph 4 to the start of 7 yields 4, 5, 6. A caret at the start of 4
        // keeps 4, because first and last are equal.
        if (last > first && range.EndPos.CharIndex == 0) --last;
        first = std::max(first, 0);
        last = std::min(last, count - 1);
        std::vector<int32_t> group;
        for (int32_t p = first; p <= last; ++p) group.push_back(p);
        if (!group.empty()) groups.push_back(std::move(group));
    }
    return groups;
}

}  // namespace list_internal

using namespace list_internal;

namespace {

// A selector other than the first two admits every story, which is how kListStoriesAll works.
bool InStories(TStory story, int stories) {
    if (stories == kListStoriesMain) return story != stHeadersFooters;
    if (stories == kListStoriesHeadersFooters) return story == stHeadersFooters;
    return true;
}

// The paragraph mark's format reduced to what differs from the formats defined alike over the paragraph's text.
// One pass over the stream: the running format is intersected in only where it changed.
void MarkFormatBeyondText(const TPar& par, TCharFormatRec& mark) {
    const int32_t n = par.GetCharCount();
    // The paragraph mark is the last character, at n - 1, so the paragraph must have at least one.
    // GetListLevelFormats skips those with none.
    par.GetFormatOfChar(n - 1, mark);
    if (n < 2) return;
    const uint8_t* p = par.Content.Data();
    const int32_t length = par.Content.Length();
    TCharFormatRec running = DefaultCharFormat, common{};
    bool first = true, changed = true;
    int32_t chars = 0;
    // Runs when a character is reached, not when a property changes. A change that only the mark
    // follows therefore never enters common.
    auto meet = [&] {
        if (first)
            common = running;
        else if (changed)
            IntersectCharFormats(common, running);
        first = changed = false;
    };
    // A nonzero byte starts a run of text; a zero byte starts a record of kRecordSize bytes with
    // its kind in the second byte. The scan stops once the n - 1 characters before the mark are
    // counted.
    for (int32_t off = 0; off < length && chars < n - 1;) {
        if (p[off] != 0) {
            const int32_t run = std::min(TextRunLength(p + off, length - off), n - 1 - chars);
            meet();
            chars += run;
            off += TextRunLength(p + off, length - off);
            continue;
        }
        // A record cut off by the end of the stream ends the scan instead of being read past the
        // data.
        if (off + kRecordSize > length) break;
        const uint8_t kind = p[off + 1];
        if (IsCharPropKind(kind)) {
            running[kind] = RecordValue(p + off);
            changed = true;
        } else if (IsCharacterKind(kind)) {
            // Such a record stands for one character, so it takes the running format and is
            // counted like text.
            meet();
            ++chars;
        }
        off += kRecordSize;
    }
    if (first) return;
    // A property is cleared only when the whole text agrees on it and the mark has the same value.
    // Where the text is mixed, common is undefined and the mark keeps its own value.
    for (int k = 0; k < kCharPropCount; ++k)
        if (common[k] != kUndefined && common[k] == mark[k]) mark[k] = kUndefined;
}

}  // namespace

// The caller receives an acquired fragment and has to release it, for instance through
// TOwnedRanges. A nil list adds no ranges to it.
TCompoundFragment* TDoc::GetListRanges(const TAutoList* list, int stories) {
    TCompoundFragment* ranges = AcquireFragment();
    if (!list) return ranges;
    const int32_t handle = static_cast<int32_t>(list->Handle());
    bool first = true;
    for (int32_t i = 0; i < GetParCount(); ++i) {
        const TPar& par = *GetPar(i);
        if (par.Format.AutoList != handle || !InStories(GetStoryOfPar(i), stories)) continue;
        TDocRangeRec range;
        SetDocRange(i, 0, i, par.GetCharCount(), range);
        if (first) {
            ranges->SetSingleRange(i, 0, i, par.GetCharCount());
            first = false;
        } else {
            ranges->Add(range);
        }
    }
    return ranges;
}

// Both arrays need room for kListLevelCount entries. Each level ends up with the formatting its
// paragraphs share; a level without paragraphs stays undefined.
void TDoc::GetListLevelFormats(const TAutoList* list, TParFormatRec* parFormats, TCharFormatRec* charFormats) {
    bool seen[kListLevelCount] = {};
    for (int level = 0; level < kListLevelCount; ++level) {
        parFormats[level] = UndefinedParFormat;
        ClearCharFormat(charFormats[level]);
    }
    if (!list) return;
    const int32_t handle = static_cast<int32_t>(list->Handle());
    for (int32_t i = 0; i < GetParCount(); ++i) {
        const TPar& par = *GetPar(i);
        if (par.Format.AutoList != handle || par.GetCharCount() == 0) continue;
        const int level = ListLevelOf(par, *list);
        TParFormatRec format = par.Format;
        // Style, list and level say which list a paragraph belongs to, not how it looks, so they
        // are kept out of the result.
        for (int prop : {kPropStyle, kPropList, kPropListLevel}) SetParPropUndefined(format, prop);
        TCharFormatRec mark;
        MarkFormatBeyondText(par, mark);
        // The first paragraph of a level is copied, because the entry still holds undefined values
        // and there is nothing yet to intersect with.
        if (!seen[level]) {
            parFormats[level] = format;
            charFormats[level] = mark;
            seen[level] = true;
        } else {
            IntersectParFormats(parFormats[level], format);
            IntersectCharFormats(charFormats[level], mark);
        }
    }
}

bool TDoc::SelectionCoversList(const TAutoList* list, int32_t level) {
    if (!list) return false;
    std::vector<int32_t> selected;
    {
        TOwnedRanges ranges(GetSelectionOrCaretPar());
        for (const auto& group : ParsOfRanges(*this, *ranges))
            selected.insert(selected.end(), group.begin(), group.end());
    }
    // Ranges may come in any order, and binary_search below needs sorted indexes. Repeated ones do
    // no harm.
    std::sort(selected.begin(), selected.end());
    // In a simple list ListLevelOf gives 0 for every paragraph, so the requested level is ignored
    // there.
    const bool anyLevel = level == kUndefined || list->Simple;
    const int32_t handle = static_cast<int32_t>(list->Handle());
    bool any = false;
    for (int32_t i = 0; i < GetParCount(); ++i) {
        const TPar& par = *GetPar(i);
        if (par.Format.AutoList != handle) continue;
        any = true;
        if (!anyLevel && ListLevelOf(par, *list) != level) continue;
        if (!std::binary_search(selected.begin(), selected.end(), i)) return false;
    }
    return any;
}

// Compares the list objects, not their definitions, so two equal but separate lists differ.
// Indexes outside the document and paragraphs without a list give false.
bool TDoc::AreParsInSameList(int32_t a, int32_t b) const {
    if (a < 0 || b < 0 || a >= GetParCount() || b >= GetParCount()) return false;
    const TAutoList* list = ListOfPar(*GetPar(a));
    return list && list == ListOfPar(*GetPar(b));
}
