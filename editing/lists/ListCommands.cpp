// The list commands: paragraphs join and leave lists, lists are deleted, copied, resized and redefined. Every
// change goes through the undo records of the open operation; numbers and labels follow at the command's end.
#include <windows.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "document/lists/AutoList.h"
#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/fields/FieldIndex.h"
#include "document/formatting/FormatOps.h"
#include "document/lists/ListNumbering.h"
#include "document/fields/NumberFormats.h"
#include "document/paragraphs/Par.h"
#include "document/fonts/FontQueries.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/lists/ListCommandsInternal.h"
#include "editing/undo/ContentRecord.h"
#include "editing/undo/FontRecord.h"
#include "editing/undo/FormatRecords.h"
#include "editing/undo/ListRecords.h"
#include "editing/undo/StyleRecords.h"
#include "foundation/Constants.h"
#include "foundation/numbers/IntMath.h"

using namespace list_internal;

namespace {

constexpr uint8_t kReadingListMarkers = 90;  // state flag held while the format of a typed marker is read
constexpr uint8_t kListsToText = 142;        // state flag held while list numbers become text
constexpr int32_t kMaxTypedNumberLength = 12;
constexpr int32_t kMinLabelSize = 8, kMaxLabelSize = 144, kMinLabelStep = 4, kLabelStepPercent = 15;

// Paragraph deltas gathered for one record; only real changes are recorded.
class TParChanges {
public:
    explicit TParChanges(TDoc& doc) : doc_(doc), record_(new TFormatParsOperation(&doc)) {}
    ~TParChanges() { delete record_; }
    void Set(int32_t parIndex, int prop, int32_t value) {
        if (GetParProp(doc_.GetPar(parIndex)->Format, prop) == value && !record_->HasChange(parIndex, prop)) return;
        record_->AddChange(parIndex, prop, value);
        any_ = true;
    }
    // Every defined property of the format but style, list and list level.
    void SetDefined(int32_t parIndex, const TParFormatRec& format) {
        for (int prop = 0; prop < kParPropCount; ++prop)
            if (prop != kPropStyle && prop != kPropList && prop != kPropListLevel && prop != kPropInTable &&
                !IsParPropUndefined(format, prop))
                Set(parIndex, prop, GetParProp(format, prop));
    }
    void Commit() {
        if (any_) {
            TFormatParsOperation* record = record_;
            record_ = nullptr;
            record->Execute();
            MarkListsChanged(doc_);
        }
    }

private:
    TDoc& doc_;
    TFormatParsOperation* record_;
    bool any_ = false;
};

// Paragraphs refer to lists by handle; a list the document does not own could go while they still name it.
bool IsDocList(const TDoc& doc, const TAutoList* list) {
    return list && doc.AutoLists.Contains(const_cast<TAutoList*>(list));
}

// A row-end paragraph holds no text of its own and never joins a list.
bool IsRowEndPar(const TPar& par) {
    const int32_t n = par.GetCharCount();
    return n > 0 && par.GetCharClass(n - 1) == kClassRowEnd;
}

// A paragraph of the notes or the headers that no note or header holds: the empty paragraph a story keeps when
// its last note or header went. It is shown nowhere, and text put there would belong to nothing.
bool IsOutsideAnyStoryPart(const TDoc& doc, int32_t parIndex) {
    const TStory story = doc.GetStoryOfPar(parIndex);
    if (story == stMain) return false;
    TDocPosRec pos{};
    SetDocPos(parIndex, 0, pos);
    const uint8_t kind = story == stHeadersFooters ? fkHeaderFooter : fkNoteBody;
    return doc.GetFieldAt(pos, nullptr, nullptr, kAnyFieldType, kind) == nullptr;
}

bool IsEmptyPar(const TPar& par) {
    return par.GetCharCount() <= 1;
}

// The dashes come as special characters (their codes in the wide text) or as Unicode characters.
bool IsMarkerBullet(wchar_t c) {
    return c == scEmDash || c == scEnDash || c == 0x2014 || c == 0x2013 || c == L'*' || c == L'-' || c == L'>' ||
           (c >= 0xE000 && c <= 0xF8FF);
}

// Deletes the paragraph's first count characters; the caret and the selection stay on the same characters. The
// delete primitive keeps the marks standing at the paragraph's start (a note's, a header's, a bookmark's start),
// which a bare content record would take with the characters.
void DeleteParStart(TDoc& doc, int32_t parIndex, int32_t count) {
    TDocPosRec start{}, end{};
    SetDocPos(parIndex, 0, start);
    SetDocPos(parIndex, count, end);
    TPostActions& post = doc.GetPostActions();
    const TDocPosRec caret = post.CaretPos;
    TPooledFragment selection;
    selection->Assign(*post.Selection);
    doc.DeleteText(nullptr, start, end, 0);
    post.CaretPos = caret;
    post.Selection->Assign(*selection);
    if (doc.CaretPos.ParIndex == parIndex) doc.CaretPos.CharIndex = std::max(0, doc.CaretPos.CharIndex - count);
    if (doc.SelAnchor.ParIndex == parIndex) doc.SelAnchor.CharIndex = std::max(0, doc.SelAnchor.CharIndex - count);
    if (doc.Selection) {
        for (int i = 0; i < doc.Selection->GetCount(); ++i) {
            TDocRangeRec* range = doc.Selection->GetRange(i);
            for (TDocPosRec* pos : {&range->StartPos, &range->EndPos})
                if (pos->ParIndex == parIndex) pos->CharIndex = std::max(0, pos->CharIndex - count);
        }
    }
}

// Typed bullets ("-", "*", a symbol, followed by a tab or space and a word) and typed numbers ("1.", "a)")
// at the paragraph's start go: the list draws its own.
void RemoveTypedMarkers(TDoc& doc, int32_t parIndex) {
    for (;;) {
        TPar* par = doc.GetPar(parIndex);
        const int32_t n = par->GetCharCount() - 1;  // without the paragraph mark
        if (n < 2) return;
        par->UpdateWideText();
        const std::wstring text = par->GetWideText().substr(0, static_cast<size_t>(n));
        bool symbol;
        {
            TStateFlagScope reading(doc, kReadingListMarkers, true);
            TCharFormatRec format;
            par->GetFormatOfChar(0, format);
            symbol = format[cpFont] != kUndefined && FontCharset(format[cpFont]) == kSymbolCharset;
        }
        // A picture or a break at the start is content, whatever font it carries.
        const uint8_t kind = par->GetCharClass(0);
        const bool textual =
            kind != kClassAnchoredObject && kind != kClassSectionBreak && kind != kClassCellEnd && kind != kClassRowEnd;
        const bool separator = text[1] == L'\t' || text[1] == L' ';
        if (textual && (symbol || IsMarkerBullet(text[0])) && separator && n >= 3 && IsCharAlphaNumericW(text[2])) {
            DeleteParStart(doc, parIndex, 2);
            continue;
        }
        const size_t end = text.find_first_of(L"\t ");
        if (end == std::wstring::npos || end == 0 || end > static_cast<size_t>(kMaxTypedNumberLength)) return;
        std::wstring levelText;
        std::vector<TTypedNumber> candidates;
        if (DetectTypedNumbering(text.substr(0, end), levelText, candidates))
            DeleteParStart(doc, parIndex, static_cast<int32_t>(end) + 1);
        return;
    }
}

// Per story and level, the indents of the list's paragraphs when they all agree; a run of that level takes them,
// else the level's own. Gathered once, before the command changes any paragraph.
class TRunIndents {
public:
    TRunIndents(const TDoc& doc, const TAutoList& list) : list_(list) {
        const int32_t handle = static_cast<int32_t>(list.Handle());
        for (int32_t i = 0; i < doc.GetParCount(); ++i) {
            const TPar& par = *doc.GetPar(i);
            if (par.Format.AutoList != handle) continue;
            TSeen& seen = seen_[doc.GetStoryOfPar(i)][ListLevelOf(par, list)];
            if (seen.count++ == 0) {
                seen.first = par.Format.FirstIndent;
                seen.left = par.Format.LeftIndent;
            } else if (seen.first != par.Format.FirstIndent || seen.left != par.Format.LeftIndent) {
                seen.agree = false;
            }
        }
    }
    void Get(TStory story, int level, int32_t& first, int32_t& left) const {
        const TSeen& seen = seen_[story][level];
        if (seen.count > 0 && seen.agree) {
            first = seen.first;
            left = seen.left;
            return;
        }
        const TParFormatRec& own = list_.Levels[level].ParFormat;
        first = GetParProp(own, kPropFirstIndent);
        left = GetParProp(own, kPropLeftIndent);
    }

private:
    struct TSeen {
        int32_t count = 0, first = 0, left = 0;
        bool agree = true;
    };
    const TAutoList& list_;
    TSeen seen_[kStoryCount][kListLevelCount];
};

void ApplyListToRanges(TDoc& doc, TAutoList* list, const TCompoundFragment& ranges) {
    if (!IsDocList(doc, list)) return;
    const std::vector<std::vector<int32_t>> groups = ParsOfRanges(doc, ranges);
    bool allEmpty = true;
    for (const auto& group : groups)
        for (int32_t p : group) allEmpty = allEmpty && IsEmptyPar(*doc.GetPar(p));

    // Deeper-indented plain paragraphs become deeper levels.
    if (!list->Simple) {
        std::vector<int32_t> pars, positions;
        for (const auto& group : groups) {
            for (int32_t p : group) {
                const TPar& par = *doc.GetPar(p);
                if (ListOfPar(par) || StyleCarriesList(par) || IsRowEndPar(par)) continue;
                pars.push_back(p);
                positions.push_back(par.Format.LeftIndent + par.Format.FirstIndent);
            }
        }
        std::vector<int> levels;
        if (ListLevelsFromIndents(positions, levels)) {
            TParChanges changes(doc);
            for (size_t i = 0; i < pars.size(); ++i) changes.Set(pars[i], kPropListLevel, levels[i]);
            changes.Commit();
        }
    }

    const int32_t handle = static_cast<int32_t>(list->Handle());
    const TRunIndents indents(doc, *list);
    auto joins = [&](const TPar& par) {
        return (!IsEmptyPar(par) || allEmpty || ListOfPar(par)) && !StyleCarriesList(par) && !IsRowEndPar(par);
    };
    for (const auto& group : groups) {
        for (size_t i = 0; i < group.size();) {
            const TPar& head = *doc.GetPar(group[i]);
            if (!joins(head)) {
                ++i;
                continue;
            }
            const int level = ListLevelOf(head, *list);
            size_t end = i + 1;
            while (end < group.size()) {
                const TPar& next = *doc.GetPar(group[end]);
                if (next.Format.StyleIndex != head.Format.StyleIndex || !joins(next)) break;
                if (!list->Simple && ListLevelOf(next, *list) != level) break;
                ++end;
            }
            int32_t first = kUndefined, left = kUndefined;
            indents.Get(doc.GetStoryOfPar(group[i]), level, first, left);
            for (size_t k = i; k < end; ++k) RemoveTypedMarkers(doc, group[k]);
            TParChanges changes(doc);
            for (size_t k = i; k < end; ++k) {
                changes.Set(group[k], kPropList, handle);
                if (first != kUndefined) changes.Set(group[k], kPropFirstIndent, first);
                if (left != kUndefined) changes.Set(group[k], kPropLeftIndent, left);
            }
            changes.Commit();
            i = end;
        }
    }
    MarkListsChanged(doc);
}

// A plain paragraph (no list) of the style, whose indents list paragraphs leaving their list take.
bool IsPlainOfStyle(const TPar& par, int32_t style) {
    return !ListOfPar(par) && par.Format.StyleIndex == style;
}

void NeighbourIndents(TDoc& doc, int32_t firstPar, int32_t lastPar, int32_t& first, int32_t& left) {
    const TStory story = doc.GetStoryOfPar(firstPar);
    const int32_t storyFirst = doc.GetStoryFirstPar(story), storyLast = doc.GetStoryLastPar(story);
    const TPar& head = *doc.GetPar(firstPar);
    const int32_t style = head.Format.StyleIndex;
    int32_t source = -1;
    for (int32_t i = firstPar - 1; i >= storyFirst && source < 0; --i)
        if (IsPlainOfStyle(*doc.GetPar(i), style)) source = i;
    const bool afterFits = lastPar + 1 <= storyLast && IsPlainOfStyle(*doc.GetPar(lastPar + 1), style);
    if (source >= 0 && source != firstPar - 1 && afterFits) source = lastPar + 1;
    for (int32_t i = lastPar + 1; i <= storyLast && source < 0; ++i)
        if (IsPlainOfStyle(*doc.GetPar(i), style)) source = i;
    if (source >= 0) {
        first = doc.GetPar(source)->Format.FirstIndent;
        left = doc.GetPar(source)->Format.LeftIndent;
        return;
    }
    TParFormatRec effective = DefaultParFormat;
    if (const TStyle* own = head.GetStyle()) own->GetEffectiveFormats(nullptr, &effective, 0);
    first = GetParProp(effective, kPropFirstIndent);
    left = GetParProp(effective, kPropLeftIndent);
}

void RemoveListFromRanges(TDoc& doc, const TCompoundFragment& ranges) {
    std::vector<int32_t> pars;
    for (const auto& group : ParsOfRanges(doc, ranges)) pars.insert(pars.end(), group.begin(), group.end());
    std::sort(pars.begin(), pars.end());
    pars.erase(std::unique(pars.begin(), pars.end()), pars.end());
    const bool keepIndents = doc.GetStateFlag(kListsToText);
    TParChanges changes(doc);
    for (size_t i = 0; i < pars.size();) {
        const TPar& head = *doc.GetPar(pars[i]);
        size_t end = i + 1;
        while (end < pars.size() && pars[end] == pars[end - 1] + 1) {
            const TPar& next = *doc.GetPar(pars[end]);
            if (next.Format.AutoList != head.Format.AutoList || next.Format.StyleIndex != head.Format.StyleIndex) break;
            ++end;
        }
        // Paragraphs in no list keep their indents; a style's list is not undone by direct formatting.
        if (ListOfPar(head) && !StyleCarriesList(head)) {
            int32_t first = kUndefined, left = kUndefined;
            if (!keepIndents) NeighbourIndents(doc, pars[i], pars[end - 1], first, left);
            for (size_t k = i; k < end; ++k) {
                changes.Set(pars[k], kPropList, 0);
                changes.Set(pars[k], kPropListLevel, 0);
                if (first != kUndefined) changes.Set(pars[k], kPropFirstIndent, first);
                if (left != kUndefined) changes.Set(pars[k], kPropLeftIndent, left);
            }
        } else if (head.Format.AutoList != 0 && !ListOfPar(head) && !StyleCarriesList(head)) {
            // A handle that names no list (a damaged file) is cleared as if it were a list.
            for (size_t k = i; k < end; ++k) changes.Set(pars[k], kPropList, 0);
        }
        i = end;
    }
    changes.Commit();
    MarkListsChanged(doc);
}

// Styles that carry the list stop carrying it, through a style-list change.
void RemoveListFromStyles(TDoc& doc, const TAutoList& list) {
    if (!doc.IsListUsedByStyle(&list)) return;
    auto info = std::make_unique<TFormatStyleListInfo>();
    auto* styles = new TStyleList(&doc);
    styles->AssignStyles(doc.GetStyles());
    info->NewStyles = styles;
    const int32_t handle = static_cast<int32_t>(list.Handle());
    for (int i = 0; i < styles->Count(); ++i) {
        TStyle* style = styles->GetStyle(i);
        if (style->ParFormat.AutoList != handle) continue;
        style->ParFormat.AutoList = 0;
        style->ParFormat.ListLevel = 0;
        info->ChangedStyles.AddInt(i);
    }
    (new TFormatStyleListOperation(&doc, info.release()))->Execute();
}

// After the command the caret (with its character, line 0) and the current selection stand.
void PostCaretAndSelection(TDoc& doc, const TDocPosRec& caret) {
    TPostActions& post = doc.GetPostActions();
    post.CaretPos = caret;
    post.CaretPos.LineIndex = 0;
    if (doc.Selection) post.Selection->Assign(*doc.Selection);
}

}  // namespace

void list_internal::ApplyListTo(TDoc& doc, TAutoList* list, const TCompoundFragment& ranges) {
    ApplyListToRanges(doc, list, ranges);
}

void TDoc::ApplyList(TAutoList* list) {
    TOwnedRanges ranges(GetSelectionOrCaretPar());
    ApplyListToRanges(*this, list, *ranges);
}

void TDoc::RemoveList() {
    TOwnedRanges ranges(GetSelectionOrCaretPar());
    RemoveListFromRanges(*this, *ranges);
}

void TDoc::DeleteList(TAutoList* list) {
    if (!IsDocList(*this, list)) return;
    RemoveListFromStyles(*this, *list);
    int32_t firstPar = -1;
    for (int stories : {kListStoriesHeadersFooters, kListStoriesMain}) {
        TOwnedRanges ranges(GetListRanges(list, stories));
        // The main text's first paragraph when it has any, else the first header or footer paragraph.
        if (!IsFragmentEmpty(ranges.get())) firstPar = ranges->GetRange(0)->StartPos.ParIndex;
        RemoveListFromRanges(*this, *ranges);
    }
    if (firstPar < 0) return;
    TDocPosRec caret{};
    SetDocPos(firstPar, 0, caret);
    PostCaretAndSelection(*this, caret);
}

TAutoList* TDoc::ApplyListCopy(TAutoList* list) {
    if (!IsDocList(*this, list)) return nullptr;
    TParFormatRec parFormats[kListLevelCount];
    TCharFormatRec charFormats[kListLevelCount];
    GetListLevelFormats(list, parFormats, charFormats);
    auto* copy = new TAutoList;
    copy->AssignWithBullets(*list, this);
    (new TAddAutoListOperation(this, copy))->Execute();
    ApplyList(copy);
    const int32_t handle = static_cast<int32_t>(copy->Handle());
    for (int level = 0; level < copy->UsedLevelCount(); ++level) {
        TOwnedRanges ranges(GetListRanges(copy, kListStoriesMain));
        TParChanges changes(*this);
        std::vector<int32_t> marks;
        for (const auto& group : ParsOfRanges(*this, *ranges)) {
            for (int32_t p : group) {
                const TPar& par = *GetPar(p);
                if (par.Format.AutoList != handle || ListLevelOf(par, *copy) != level) continue;
                changes.SetDefined(p, parFormats[level]);
                marks.push_back(p);
            }
        }
        changes.Commit();
        if (IsCharFormatClear(charFormats[level])) continue;
        for (int32_t p : marks) {
            const int32_t n = GetPar(p)->GetCharCount();
            if (n == 0) continue;
            auto* record = new TFormatFontOperation(this);
            record->StartPar = record->EndPar = p;
            record->StartChar = n - 1;
            record->EndChar = n;
            record->NewValues = charFormats[level];
            record->Execute();
        }
    }
    MarkListsChanged(*this);
    return copy;
}

void TDoc::FormatListLevel(bool grow, bool& changed, bool execute) {
    changed = false;
    if (execute) PostCaretAndSelection(*this, CaretPos);
    TOwnedRanges ranges(GetSelectionOrCaretPar());
    std::vector<std::pair<TAutoList*, int>> marked;  // each level of each list once
    for (const auto& group : ParsOfRanges(*this, *ranges)) {
        for (int32_t p : group) {
            TAutoList* list = ListOfPar(*GetPar(p));
            if (!list) continue;
            const std::pair<TAutoList*, int> key(list, ListLevelOf(*GetPar(p), *list));
            if (std::find(marked.begin(), marked.end(), key) == marked.end()) marked.push_back(key);
        }
    }
    for (const auto& [list, level] : marked) {
        // A size of 0 or less (read from a file) says nothing: the paragraphs' sizes stand in.
        int32_t size = list->Levels[level].CharFormat[cpSize];
        if (size <= 0) size = kUndefined;
        if (size == kUndefined) {
            const int32_t handle = static_cast<int32_t>(list->Handle());
            TStateFlagScope reading(*this, kReadingListMarkers, true);
            for (int32_t i = 0; i < GetParCount(); ++i) {
                const TPar& par = *GetPar(i);
                if (par.Format.AutoList != handle || ListLevelOf(par, *list) != level || par.GetCharCount() == 0)
                    continue;
                TCharFormatRec format;
                par.GetFormatOfChar(par.GetCharCount() - 1, format);
                const int32_t at = format[cpSize];
                if (at == kUndefined || at <= 0) continue;
                if (size == kUndefined || (grow ? at > size : at < size)) size = at;
            }
        }
        // Beyond the bounds already (files may say anything), a step toward them would go the wrong way.
        if (size == kUndefined || (grow ? size >= kMaxLabelSize : size <= kMinLabelSize)) continue;
        const int32_t step = std::max(kMinLabelStep, PercentOf(size, kLabelStepPercent));
        const int32_t newSize = grow ? std::min(kMaxLabelSize, SaturateToInt32(int64_t{size} + step))
                                     : std::max(kMinLabelSize, SaturateToInt32(int64_t{size} - step));
        if (newSize == size) continue;
        changed = true;
        if (!execute) continue;
        auto* record = new TFormatListLevelOperation(this);
        record->List = list;
        record->Level = level;
        record->CharFormat = list->Levels[level].CharFormat;
        record->CharFormat[cpSize] = newSize;
        record->Execute();
        MarkListsChanged(*this);
    }
}

void TDoc::ChangeList(TAutoList* list, const TAutoList& definition) {
    if (!IsDocList(*this, list)) return;
    auto* record = new TFormatAutoListOperation(this);
    record->List = list;
    record->Copy = new TAutoList;
    record->Copy->Assign(definition);
    TAutoList old;
    old.Assign(*list);
    record->Execute();
    {
        TOwnedRanges ranges(GetListRanges(list, kListStoriesAll));
        ApplyListToRanges(*this, list, *ranges);
    }
    const int32_t handle = static_cast<int32_t>(list->Handle());
    for (int level = 0; level < list->UsedLevelCount(); ++level) {
        const TParFormatRec& before = old.Levels[level].ParFormat;
        const TParFormatRec& after = list->Levels[level].ParFormat;
        if (old.Simple == list->Simple && before.FirstIndent == after.FirstIndent &&
            before.LeftIndent == after.LeftIndent)
            continue;
        TParChanges changes(*this);
        for (int32_t i = 0; i < GetParCount(); ++i) {
            const TPar& par = *GetPar(i);
            if (par.Format.AutoList == handle && ListLevelOf(par, *list) == level && !StyleCarriesList(par))
                changes.SetDefined(i, after);
        }
        changes.Commit();
    }
    MarkListsChanged(*this);
}

void TDoc::ListNumbersToText(TAutoList* list) {
    if (!IsDocList(*this, list)) return;
    if (ListsRenumberPending) RenumberLists();
    {
        TOwnedRanges ranges(GetListRanges(list, kListStoriesAll));
        for (int i = 0; i < ranges->GetCount(); ++i) {
            const int32_t p = ranges->GetRange(i)->StartPos.ParIndex;
            if (IsDocRangeEmpty(*ranges->GetRange(i)) || IsParInMergedCell(p) || IsOutsideAnyStoryPart(*this, p))
                continue;
            TMemory content;
            const int32_t chars = GetListLabelAsText(p, content);
            if (chars == 0) continue;
            // The label takes its base format from the paragraph's end; the text after it keeps its own.
            TCharFormatRec after;
            GetPar(p)->GetFormatOfChar(0, after);
            AppendCharFormatRecords(content, after);
            auto* record = new TInsDelOperation(this);
            record->Story = static_cast<uint8_t>(GetStoryOfPar(p));
            record->StartPar = p;
            record->StartChar = 0;
            record->Content.Assign(content);
            record->Execute();
            if (CaretPos.ParIndex == p) CaretPos.CharIndex += chars;
        }
    }
    const TDocPosRec caret = CaretPos;
    {
        TStateFlagScope toText(*this, kListsToText, true);
        DeleteList(list);
    }
    PostCaretAndSelection(*this, caret);
    GetPostActions().Selection->Clear();
}
