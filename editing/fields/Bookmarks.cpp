// Bookmarks by name and index-entry marks. Names are 8-bit text of at most 40 characters; every name taken from
// text (the document's, or a reader's) is cut there, so a long or hostile text never makes a longer one.
#include "editing/fields/Bookmarks.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/fields/FieldIndex.h"
#include "document/paragraphs/Par.h"
#include "document/words/Words.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditRoutines.h"
#include "editing/fields/FieldCommandServices.h"
#include "editing/fields/FieldsInternal.h"
#include "editing/fields/Hyperlinks.h"
#include "editing/headers/HeaderFooterEditing.h"
#include "editing/undo/FieldRecords.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/Constants.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/StringList.h"
#include "layout/pagination/Pagination.h"
#include "layout/view/SplitView.h"

using namespace fields_internal;

namespace {

// Names, inserts and visits bookmarks, and marks places in the text as index entries. Suggested
// names are taken from document text, cleaned to one-byte characters and tested against the
// bookmark lists until a free one turns up. Insertion and marking take their places from the
// selection, the caret or a text search and add fields through AddFieldRecorded, inside an
// operation the caller has opened; the small routines unpack an operation's arguments and call
// them. Jumps pick a bookmark from the document's list and end in GoToBookmark, which re-indexes
// the fields before it looks the name up. The list of index entries is kept on the document and
// reused while its state flag holds.
constexpr uint8_t kTocType = 13;

// Shortens the base and not the suffix, so the number that tells two names apart survives the
// length limit: a base of 40 characters with n = 12 keeps 37 of them and gets "_12", 40 again.
std::string Numbered(const std::string& base, int n) {
    const std::string suffix = "_" + std::to_string(n);
    const size_t room = static_cast<size_t>(kMaxBookmarkName) > suffix.size() ? kMaxBookmarkName - suffix.size() : 0;
    return base.substr(0, room) + suffix;
}

// The text the name is made from: the range's first paragraph, else that paragraph's list label.
std::wstring NameSourceText(TDoc& doc, const TDocRangeRec& range) {
    const int32_t par = range.StartPos.ParIndex;
    if (par < 0 || par >= doc.GetParCount()) return {};
    TDocRangeRec inPar = range;
    // A range that runs into later paragraphs is cut at the end of its first, so the loop below
    // can walk one paragraph by character index alone.
    if (inPar.EndPos.ParIndex != par) SetDocPos(par, doc.GetPar(par)->GetCharCount(), inPar.EndPos);
    std::wstring text;
    for (int32_t c = inPar.StartPos.CharIndex; c < inPar.EndPos.CharIndex && text.size() < kMaxBookmarkName; ++c)
        text.push_back(doc.GetWideCharAt(par, c));
    // Nothing was collected when the range is empty within its paragraph. A list label has no
    // length limit of its own here, hence the cut that follows.
    if (text.empty()) doc.GetPar(par)->GetListLabelText(text);
    if (text.size() > kMaxBookmarkName) text.resize(kMaxBookmarkName);
    return text;
}

// Characters above 255 are dropped, not replaced. With the space as a separator, "2 cats " becomes
// "2_cats_", then "_2_cats_", and ends as "_2_cats". Text made of separators alone comes out
// empty, which SuggestBookmarkName answers with a numbered default.
std::string CleanBookmarkName(const std::wstring& source) {
    std::wstring kept;
    for (wchar_t ch : source)
        if (ch <= 255) kept.push_back(ch);
    std::string name = NameFromWide(kept);
    if (name.size() > kMaxBookmarkName) name.resize(kMaxBookmarkName);
    for (char& ch : name) {
        const auto c = static_cast<uint8_t>(ch);
        if (c < 32 || WordSeparators[c] || QuoteChars[c]) ch = '_';
    }
    if (!name.empty() && name[0] >= '0' && name[0] <= '9') name.insert(name.begin(), '_');
    while (!name.empty() && name.back() == '_') name.pop_back();
    // The "_" put before a leading digit can turn 40 characters into 41, so the limit is applied a
    // second time.
    if (name.size() > kMaxBookmarkName) name.resize(kMaxBookmarkName);
    return name;
}

bool InDocumentOrderList(TDoc& doc, const std::string& name) {
    return doc.GetBookmarkList().IndexOf(name) >= 0;
}

// The position a jump starts from: the selection's start (previous) or end (next), else the caret.
TDocPosRec ReferencePos(TDoc& doc, bool next) {
    if (doc.HasSelection()) {
        TDocRangeRec span;
        doc.Selection->GetSpan(span);
        return next ? span.EndPos : span.StartPos;
    }
    return doc.CaretPos;
}

// The index must lie within the bookmark list; both callers take it from the list's count and
// return early when that is 0.
TField* BookmarkAt(TDoc& doc, int i) {
    return static_cast<TField*>(doc.GetBookmarkList().GetObject(i));
}

// Passes the name on and not the field, because GoToBookmark re-indexes first and then finds the
// field in the fresh list.
void JumpTo(TDoc& doc, TField* bookmark) {
    GoToBookmark(doc, NameFromWide(bookmark->Instruction), false, nullptr);
}

// Puts one wide character in the string for each position, the mark included, so an index into the
// string is also a character index in the paragraph. MarkIndexEntries relies on this to place its
// field.
std::wstring WideChars(TDoc& doc, int32_t par) {
    const int32_t n = doc.GetPar(par)->GetCharCount();
    std::wstring text;
    text.reserve(static_cast<size_t>(n));
    for (int32_t c = 0; c < n; ++c) text.push_back(doc.GetWideCharAt(par, c));
    return text;
}

bool IsAlnumW(wchar_t ch) {
    return IsCharAlphaNumericW(ch) != 0;
}

// The first whole-word occurrence that ends before the paragraph's mark; -1 when none.
int32_t FindWholeWord(const std::wstring& text, const std::wstring& word) {
    // Besides refusing an empty word, this keeps the unsigned subtraction for the last start from
    // wrapping below zero.
    if (word.empty() || text.size() <= word.size()) return -1;
    const bool startsAlnum = IsAlnumW(word.front());
    const bool endsAlnum = IsAlnumW(word.back());
    // For "cat" in "scat cat" plus the mark, 9 characters, the last start is 9 - 1 - 3 = 5. The
    // match at 1 is refused because "s" stands before it; the one at 5 is returned.
    const size_t last = text.size() - 1 - word.size();  // the paragraph's mark stays after the occurrence
    for (size_t at = 0; at <= last; ++at) {
        if (text.compare(at, word.size(), word) != 0) continue;
        // A side is tested only when the word itself has a letter or digit there. "C++" is
        // therefore found in "C++11", but not in "ABC++".
        if (startsAlnum && at > 0 && IsAlnumW(text[at - 1])) continue;
        if (endsAlnum && at + word.size() < text.size() && IsAlnumW(text[at + word.size()])) continue;
        return static_cast<int32_t>(at);
    }
    return -1;
}

// Start and end are the same position, so the field covers no text; the two mark orders say how
// its marks sort among others at that place.
void AddIndexEntry(TDoc& doc, const TDocPosRec& pos, const std::wstring& instruction) {
    AddFieldRecorded(doc, fkField, kXEFieldType, instruction, pos, pos, kMarkOrderFirst, kMarkOrderLast);
}

// A missing argument makes the operation do nothing. The result is 0 either way, so the caller
// does not learn whether a bookmark was made.
intptr_t InsertBookmarkRoutine(TDoc& doc, const TInsertBookmarkArgs& args) {
    if (args.name) InsertBookmark(doc, *args.name);
    return 0;
}

intptr_t MarkIndexEntryRoutine(TDoc& doc, const TMarkIndexEntryArgs& args) {
    if (args.instruction) MarkIndexEntry(doc, *args.instruction);
    return 0;
}

intptr_t MarkIndexEntriesRoutine(TDoc& doc, const TMarkIndexEntriesArgs& args) {
    if (args.texts && args.instructions) MarkIndexEntries(doc, *args.texts, *args.instructions);
    return 0;
}

}  // namespace

bool HasBookmark(TDoc& doc, const std::string& name) {
    // A caller that sets sfBookmarksCurrent answers for the lists being up to date. The flag alone
    // is not enough: with no index data yet, the lookup takes the normal way below.
    if (doc.GetStateFlag(sfBookmarksCurrent) && doc.FieldIndexData)
        return doc.FieldIndexData->sortedBookmarks.IndexOf(name) >= 0;
    return doc.GetSortedBookmarkList().IndexOf(name) >= 0;
}

std::string SuggestBookmarkName(TDoc& doc, const TDocRangeRec& range) {
    TDocRangeRec source = range;
    // An empty range stands for a caret, so the name comes from the text between the caret and the
    // end of its sentence. The start is clamped into the sentence, since the caret may lie outside
    // the range that was found; past its end the source becomes empty.
    if (CompareDocPos(range.StartPos, range.EndPos) == 0) {
        TDocRangeRec sentence;
        doc.GetSentenceRange(range.StartPos, sentence);
        source.StartPos = range.StartPos;
        if (CompareDocPos(source.StartPos, sentence.StartPos) < 0) source.StartPos = sentence.StartPos;
        if (CompareDocPos(source.StartPos, sentence.EndPos) > 0) source.StartPos = sentence.EndPos;
        source.EndPos = sentence.EndPos;
    }
    const std::string name = CleanBookmarkName(NameSourceText(doc, source));
    if (name.empty()) {
        for (int n = 1;; ++n)
            if (!HasBookmark(doc, "Bookmark_" + std::to_string(n))) return "Bookmark_" + std::to_string(n);
    }
    if (!HasBookmark(doc, name)) return name;
    // Numbers start at 1 here: with "Intro" taken, "Intro_1" is tried first. The loop ends because
    // the document holds a finite number of names and each number gives a different one.
    for (int n = 1;; ++n)
        if (!HasBookmark(doc, Numbered(name, n))) return Numbered(name, n);
}

TField* InsertBookmark(TDoc& doc, const std::string& requested) {
    std::string name = requested.substr(0, kMaxBookmarkName);
    if (name.empty()) return nullptr;
    // The ranges are copied before the first field is added, so the loop does not walk the live
    // selection while the document changes.
    std::vector<TDocRangeRec> ranges;
    if (doc.HasSelection()) {
        for (int i = 0; i < doc.Selection->GetCount(); ++i) ranges.push_back(*doc.Selection->GetRange(i));
    } else {
        TDocRangeRec caret{};
        caret.StartPos = caret.EndPos = doc.CaretPos;
        ranges.push_back(caret);
    }
    TField* last = nullptr;
    // The number carries on from range to range and is not searched again from 2. For three ranges
    // named "A" with "A_2" already there, the bookmarks are "A", "A_3" and "A_4".
    int next = 2;
    for (size_t i = 0; i < ranges.size(); ++i) {
        std::string rangeName = name;
        if (i > 0) {
            while (InDocumentOrderList(doc, Numbered(name, next))) ++next;
            rangeName = Numbered(name, next++);
        }
        const TDocPosRec start = MakePos(ranges[i].StartPos.ParIndex, ranges[i].StartPos.CharIndex);
        const TDocPosRec end = MakePos(ranges[i].EndPos.ParIndex, ranges[i].EndPos.CharIndex);
        if (TField* field = AddFieldRecorded(doc, fkBookmark, 0, NameToWide(rangeName), start, end, kMarkOrderFirst,
                                             kMarkOrderLast))
            last = field;
    }
    KeepCaretAndSelection(doc);
    return last;
}

bool GoToBookmark(TDoc& doc, const std::string& name, bool select, TField* hyperlink) {
    // Must come before the lookup, which would otherwise work on a list from before the latest
    // field changes. The failing returns below come before the view, caret or selection is
    // touched.
    doc.ReindexFields();
    const TStringList& bookmarks = doc.GetBookmarkList();
    const int i = bookmarks.IndexOf(name);
    if (i < 0) return false;
    auto* bookmark = static_cast<TField*>(bookmarks.GetObject(i));
    TDocRangeRec range;
    if (!doc.GetFieldRange(bookmark, range)) return false;
    LeaveHeaderFooterEditing(doc);
    FollowIntoNextPane(doc);
    {
        // The caret goes to the bookmark's end with scrolling held off, and one explicit scroll
        // follows when the scope has closed. The caret is moved to the start only after that, so
        // the end is brought into view first.
        TStateFlagScope noScroll(doc, sfNoCaretScroll, true);
        doc.MoveCaretTo(range.EndPos.ParIndex, range.EndPos.CharIndex, 0, cpfClearSelection);
        if (select)
            doc.Select(range.StartPos.ParIndex, range.StartPos.CharIndex, range.EndPos.ParIndex,
                       range.EndPos.CharIndex);
    }
    doc.ScrollCaretIntoView(smPlain);
    doc.RequestSpotlightCentering();
    if (select) {
        // The same span as above with its two ends swapped, so that the selection now runs from
        // the end to the start.
        doc.Select(range.EndPos.ParIndex, range.EndPos.CharIndex, range.StartPos.ParIndex,
                   range.StartPos.CharIndex);
    } else {
        doc.MoveCaretTo(range.StartPos.ParIndex, range.StartPos.CharIndex, 0, cpfClearSelection);
    }
    if (hyperlink) PushHyperlinkHistory(doc, hyperlink);
    doc.LastBookmarkJumped = bookmark->Handle();
    return true;
}

void GoToPrevBookmark(TDoc& doc) {
    const int count = doc.GetBookmarkList().Count();
    if (count == 0) return;
    const TDocPosRec pos = ReferencePos(doc, false);
    TField* found = nullptr;
    // Runs through the whole list without stopping, so the last match wins, which is the nearest
    // one in document order. The test is strict: with bookmarks at 2-4 and 10-12 and the caret at
    // 12, the jump goes to 2-4.
    for (int i = 0; i < count; ++i) {
        TDocRangeRec range;
        if (doc.GetFieldRange(BookmarkAt(doc, i), range) && CompareDocPos(range.EndPos, pos) < 0)
            found = BookmarkAt(doc, i);
    }
    JumpTo(doc, found ? found : BookmarkAt(doc, count - 1));
}

void GoToNextBookmark(TDoc& doc) {
    const int count = doc.GetBookmarkList().Count();
    if (count == 0) return;
    const TDocPosRec pos = ReferencePos(doc, true);
    TField* found = nullptr;
    // Stops at the first match. A bookmark that starts exactly at the reference position is passed
    // over; otherwise repeated jumps would stay on the bookmark the last jump landed on.
    for (int i = 0; i < count && !found; ++i) {
        TDocRangeRec range;
        if (doc.GetFieldRange(BookmarkAt(doc, i), range) && CompareDocPos(range.StartPos, pos) > 0)
            found = BookmarkAt(doc, i);
    }
    JumpTo(doc, found ? found : BookmarkAt(doc, 0));
}

const TList& BuildIndexEntryList(TDoc& doc) {
    doc.ReindexFields();
    // Tested after the re-indexing, so that the flag is read in its latest state. The reference
    // returned is the document's own list, and a later rebuild changes it under whoever still
    // holds it.
    if (doc.GetStateFlag(sfIndexEntriesValid)) return doc.IndexEntries;
    doc.IndexEntries.Clear();
    std::vector<TField*> entries;
    for (int i = 0; i < doc.FieldIndex.Count(); ++i) {
        auto* field = static_cast<TField*>(doc.FieldIndex[i]);
        if (field->Kind == fkField && field->Type == kXEFieldType) entries.push_back(field);
    }
    // The option is read during a rebuild only; a change to it shows once sfIndexEntriesValid has
    // been cleared.
    if (Options().indexEntrySort) {
        // The field list is in document order, so a stable sort keeps equal texts by position.
        const LCID32 locale = CompareLocale();
        // Lengths are passed explicitly, so the comparison does not stop at a null character. A
        // failed comparison returns 0, which counts as "not less" and leaves the two in their
        // order.
        std::stable_sort(entries.begin(), entries.end(), [locale](const TField* a, const TField* b) {
            return CompareStringW(locale, SORT_STRINGSORT, a->Instruction.c_str(),
                                  static_cast<int>(a->Instruction.size()), b->Instruction.c_str(),
                                  static_cast<int>(b->Instruction.size())) == CSTR_LESS_THAN;
        });
    }
    for (TField* field : entries) doc.IndexEntries.Add(field);
    doc.SetStateFlag(sfIndexEntriesValid, true);
    return doc.IndexEntries;
}

void MarkIndexEntry(TDoc& doc, const std::wstring& instruction) {
    std::vector<TDocPosRec> places;
    if (doc.HasSelection()) {
        for (int i = 0; i < doc.Selection->GetCount(); ++i) {
            const TDocRangeRec* range = doc.Selection->GetRange(i);
            places.push_back(MakePos(range->StartPos.ParIndex, range->StartPos.CharIndex));
        }
    } else {
        places.push_back(MakePos(doc.CaretPos.ParIndex, doc.CaretPos.CharIndex));
    }
    for (const TDocPosRec& pos : places) AddIndexEntry(doc, pos, instruction);
    KeepCaretAndSelection(doc);
}

void MarkIndexEntries(TDoc& doc, const std::vector<std::wstring>& texts, const std::vector<std::wstring>& instructions) {
    TDocRangeRec editable;
    doc.GetEditableTextRange(editable);
    // The end of the editable text is held to the last existing paragraph, because the loop
    // fetches each paragraph by index without a further check.
    const int32_t lastPar = std::min(editable.EndPos.ParIndex, doc.GetParCount() - 1);
    // A text without a matching instruction, or the reverse, is ignored.
    const size_t count = std::min(texts.size(), instructions.size());
    for (size_t t = 0; t < count; ++t) {
        const std::wstring& word = texts[t];
        for (int32_t par = 0; par <= lastPar; ++par) {
            // The count includes the mark, so a paragraph no longer than the word cannot hold it.
            // This is the same limit FindWholeWord applies, tested here before the string is
            // built.
            if (doc.GetPar(par)->GetCharCount() <= static_cast<int32_t>(word.size())) continue;
            const int32_t at = FindWholeWord(WideChars(doc, par), word);
            if (at < 0) continue;
            const TDocPosRec pos = MakePos(par, at);
            bool leave = false;
            {
                // Index entries are empty fields, so one at this place has both its ends on the
                // position searched; the flag makes the collection count such fields. The scope
                // closes before the lookups and the insertion below, which run with the flag as it
                // was.
                TStateFlagScope ends(doc, sfFieldEndsIncluded, true);
                {
                    TList there;
                    TDocRangeRec empty{};
                    empty.StartPos = empty.EndPos = pos;
                    doc.CollectFieldsInRange(empty, there);
                    for (int i = 0; i < there.Count() && !leave; ++i) {
                        auto* field = static_cast<TField*>(there[i]);
                        TDocRangeRec r;
                        // The start is compared as well, because the collection can return fields
                        // that merely reach this place. With this test, marking the same texts a
                        // second time adds no second entry.
                        leave = field->Kind == fkField && field->Type == kXEFieldType &&
                                field->Instruction == instructions[t] && doc.GetFieldRange(field, r) &&
                                CompareDocPos(r.StartPos, pos) == 0;
                    }
                }
            }
            if (!leave) {
                // When the place is refused, the paragraph gets no entry for this text: later
                // occurrences in it are not tried.
                leave = doc.GetFieldAt(pos, nullptr, nullptr, ftIndex, fkField) != nullptr ||
                        doc.GetFieldAt(pos, nullptr, nullptr, kTocType, fkField) != nullptr;
            }
            if (!leave) AddIndexEntry(doc, pos, instructions[t]);
        }
    }
    KeepCaretAndSelection(doc);
}

// Ties each argument type to the routine that unpacks it, and has to run before an operation with
// these arguments is carried out.
void RegisterBookmarkRoutines() {
    RegisterEditRoutine<TInsertBookmarkArgs, InsertBookmarkRoutine>();
    RegisterEditRoutine<TMarkIndexEntryArgs, MarkIndexEntryRoutine>();
    RegisterEditRoutine<TMarkIndexEntriesArgs, MarkIndexEntriesRoutine>();
}
