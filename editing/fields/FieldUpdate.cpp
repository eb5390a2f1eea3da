// The update of field results as recorded steps. A result that keeps its length and stays plain ASCII letters and
// digits is overwritten in place; any other goes through the range replacement with the field's marks taken out
// and put back around the new text. A result that is already current records nothing.
#include "editing/fields/FieldUpdate.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/statistics/DocStatistics.h"
#include "document/services/DocViewServices.h"
#include "document/fields/Field.h"
#include "document/fields/FieldIndex.h"
#include "document/formatting/FormatOps.h"
#include "document/services/ModelLayoutServices.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditPrimitives.h"
#include "editing/EditRoutines.h"
#include "editing/FieldMarkEditing.h"
#include "editing/fields/FieldCommandServices.h"
#include "editing/fields/FieldUpdateInternal.h"
#include "editing/fields/FieldsInternal.h"
#include "editing/text/InputLanguage.h"
#include "editing/undo/ContentFragment.h"
#include "editing/undo/FieldRecords.h"
#include "editing/undo/Operation.h"
#include "editing/undo/OperationScope.h"
#include "editing/undo/ParRecords.h"
#include "editing/undo/UndoHistory.h"
#include "editing/undo/UndoServices.h"
#include "foundation/strings/CodePages.h"
#include "foundation/runtime/Memory.h"
#include "foundation/strings/StringList.h"
#include "foundation/interaction/UserActivity.h"
#include "layout/view/DocView.h"
#include "layout/flow/Flow.h"
#include "layout/pagination/Pagination.h"

using namespace field_update;
using namespace fields_internal;

namespace {

constexpr int32_t kIdlePages = 1000;
constexpr uint32_t kIdleWaitMs = 30000;

// A result waiting to be written. The range is the field's place when the result was computed and
// serves to find nested changes and to sort them; ApplyChange reads the range anew, since writing
// other changes can move it.
struct TUpdatedValue {
    TField* field;
    std::wstring result;
    TCharFormatRec format;
    TDocRangeRec range;
    bool inPlace;
};

bool IsAsciiAlnum(wchar_t ch) {
    return (ch >= L'0' && ch <= L'9') || (ch >= L'a' && ch <= L'z') || (ch >= L'A' && ch <= L'Z');
}

// True for an empty text too; RecordChange never queues an empty result, so its equal-length test
// keeps that case from counting as in place.
bool AllAsciiAlnum(const std::wstring& text) {
    return std::all_of(text.begin(), text.end(), IsAsciiAlnum);
}

// In the header/footer story a result that spans paragraphs or holds marks, shapes or breaks is left alone.
bool PlainResult(TDoc& doc, const TField* field, const TDocRangeRec& range) {
    if (range.StartPos.ParIndex != range.EndPos.ParIndex) return false;
    const TPar* par = doc.GetPar(range.StartPos.ParIndex);
    for (int32_t c = range.StartPos.CharIndex; c < range.EndPos.CharIndex && c < par->GetCharCount(); ++c) {
        const uint8_t cls = par->GetCharClass(c);
        if ((cls >= 2 && cls <= 5) || cls == 10) return false;
    }
    TList inside;
    doc.CollectFieldsInRange(range, inside);
    for (int i = 0; i < inside.Count(); ++i) {
        auto* other = static_cast<TField*>(inside[i]);
        TDocRangeRec r;
        if (other == field || !doc.GetFieldRange(other, r)) continue;
        // Only a mark strictly between the field's ends disqualifies. With the field at 3 to 8,
        // another from 5 to 12 does, while one from 3 to 8 or from 1 to 10 does not.
        if ((CompareDocPos(r.StartPos, range.StartPos) > 0 && CompareDocPos(r.StartPos, range.EndPos) < 0) ||
            (CompareDocPos(r.EndPos, range.StartPos) > 0 && CompareDocPos(r.EndPos, range.EndPos) < 0))
            return false;
    }
    return true;
}

std::wstring CurrentResult(TDoc& doc, const TDocRangeRec& range) {
    std::wstring text;
    doc.GetRangeTextW(range, 0, text);
    return text;
}

// Queues the new result when it differs from the current one in text or in a defined property.
void RecordChange(TDoc& doc, TField* field, std::wstring result, const TCharFormatRec& format,
                  const TDocRangeRec& range, std::vector<TUpdatedValue>& changes) {
    // A result stays within one paragraph, so it ends at the first paragraph break. What is then
    // empty becomes "(None)", which leaves the field with text between its marks.
    const size_t cr = result.find(L'\r');
    if (cr != std::wstring::npos) result.resize(cr);
    if (result.empty()) result = L"(None)";
    if (result.size() > kMaxFieldResult) result.resize(kMaxFieldResult);
    const std::wstring current = CurrentResult(doc, range);
    bool changed = current != result;
    if (!changed) {
        // The formatting is looked at only when the text is the same, and only in the properties
        // the result defines. An up-to-date field therefore leaves no undo step.
        TCharFormatRec there;
        TStateFlagScope bounds(doc, sfIgnoreFieldBounds, true);
        doc.GetCharFormatInPar(range.StartPos.ParIndex, range.StartPos.CharIndex + 1, there);
        for (int k = 0; k < kCharPropCount && !changed; ++k)
            changed = format[k] != kUndefined && format[k] != there[k];
    }
    if (!changed) return;
    // "12" replaced by "15" qualifies. "9" replaced by "10" changes the length and does not, nor
    // does text with a space or a period in it.
    const bool inPlace = current.size() == result.size() && range.StartPos.ParIndex == range.EndPos.ParIndex &&
                         AllAsciiAlnum(current) && AllAsciiAlnum(result);
    changes.push_back({field, result, format, range, inPlace});
}

// Per change: its range lies inside another's that starts before it (its start inside, its end inside or at the
// other's end). Of the ranges starting earlier only the one reaching furthest matters, so one pass in start order
// answers for all.
std::vector<bool> NestedChanges(const std::vector<TUpdatedValue>& changes) {
    std::vector<size_t> order(changes.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return CompareDocPos(changes[a].range.StartPos, changes[b].range.StartPos) < 0;
    });
    std::vector<bool> nested(changes.size(), false);
    bool any = false;
    TDocPosRec furthest{};  // the furthest end of the ranges starting before the current start
    for (size_t k = 0; k < order.size();) {
        size_t same = k;  // ranges starting at one position do not hold each other
        while (same < order.size() &&
               CompareDocPos(changes[order[same]].range.StartPos, changes[order[k]].range.StartPos) == 0)
            ++same;
        for (size_t m = k; m < same && any; ++m) {
            const TDocRangeRec& r = changes[order[m]].range;
            // With changes at 2 to 10, 4 to 6 and 10 to 12, only the second is nested: the third
            // starts where the first ends, so its start is not inside.
            nested[order[m]] = CompareDocPos(r.StartPos, furthest) < 0 && CompareDocPos(r.EndPos, furthest) <= 0;
        }
        // The reach is extended only after the whole group was judged, so ranges with a common
        // start are not measured against each other.
        for (size_t m = k; m < same; ++m) {
            const TDocPosRec& end = changes[order[m]].range.EndPos;
            if (!any || CompareDocPos(end, furthest) > 0) furthest = end;
            any = true;
        }
        k = same;
    }
    return nested;
}

// A field's mark among the zero-width records in [from, to).
bool HoldsOtherMarks(const TPar& par, int32_t from, int32_t to, THandle own) {
    const uint8_t* p = par.Content.Data();
    // Moves by whole records, so from has to be the first byte of one, as InsertionPoint and
    // ItemOffset deliver it.
    for (int32_t off = from; off + kRecordSize <= to; off += kRecordSize)
        if (p[off] == 0 && IsFieldMarkKind(p[off + 1]) && static_cast<THandle>(RecordValue(p + off)) != own)
            return true;
    return false;
}

bool PlainAscii(wchar_t ch) {
    return ch >= 32 && ch < 127;
}

// The common result: printable ASCII in one paragraph, its characters alone between the field's two marks, no
// other field starting or ending where it does. The range replacement would put the same characters in the same
// format (the format of the old result's first character) and the marks back where they stood, so the bytes
// between the marks are exchanged in one record instead, and the field index only sees marks move within the
// paragraph.
bool ReplacePlainResult(TDoc& doc, TField* field, const TDocRangeRec& range, const std::wstring& text,
                        TDocRangeRec& result) {
    const int32_t parIndex = range.StartPos.ParIndex;
    const int32_t start = range.StartPos.CharIndex, end = range.EndPos.CharIndex;
    if (parIndex != range.EndPos.ParIndex || start < 0 || end <= start || text.empty() ||
        !std::all_of(text.begin(), text.end(), PlainAscii))
        return false;
    TPar* par = doc.GetPar(parIndex);
    par->NormalizeContent();  // as the record will find it
    // The end needs an item after it, because the marks at that place are looked for between the
    // insertion point and the next item.
    if (end >= par->GetCharCount() || (par->Flags & pfStartsWithDropCap)) return false;
    // Each position yields two offsets: the one before the zero-width records standing there and
    // the one of the character after them. The result's own bytes lie from first to after.
    const int32_t before = InsertionPoint(*par, start), first = ItemOffset(*par, start);
    const int32_t after = InsertionPoint(*par, end), next = ItemOffset(*par, end);
    // Plain characters take one byte each, so three characters must fill exactly three bytes. Any
    // more means that a record stands between them, and exchanging the bytes would destroy it.
    if (after - first != end - start) return false;  // a record among the characters
    const uint8_t* p = par->Content.Data();
    for (int32_t off = first; off < after; ++off)
        if (p[off] < 32 || p[off] >= 127) return false;
    const THandle own = field->Handle();
    // Where another field starts or ends at the same place, the general replacement has to settle
    // on which side of the new text its mark goes.
    if (HoldsOtherMarks(*par, before, first, own) || HoldsOtherMarks(*par, after, next, own)) return false;
    auto* record = new TReplacePlainTextOperation(&doc);
    record->ParIndex = parIndex;
    record->CharIndex = start;
    record->Length = end - start;
    record->Text.assign(text.begin(), text.end());
    record->Execute();
    result = range;
    result.EndPos = MakePos(parIndex, start + static_cast<int32_t>(text.size()));
    return true;
}

// Writes one result in the cheapest way that fits: overwriting text of equal length, exchanging
// plain bytes, or the full range replacement. The caller's caret and selection are carried along,
// so they still stand at the same text when the next change is written.
void ApplyChange(TDoc& doc, TUpdatedValue& change, TDocPosRec& caret, TCompoundFragment& selection) {
    TDocRangeRec range;
    // Read again, because a change written before this one may have removed the field or moved its
    // marks.
    if (!FieldExists(doc, change.field) || !doc.GetFieldRange(change.field, range)) return;
    if (change.inPlace && CurrentResult(doc, range).size() == change.result.size() &&
        range.StartPos.ParIndex == range.EndPos.ParIndex) {
        auto* record = new TFastReplaceTextOperation(&doc);
        record->ParIndex = range.StartPos.ParIndex;
        record->CharIndex = range.StartPos.CharIndex;
        record->Text = WideToCodePage(change.result, DefaultCodePage());
        record->Execute();
        bool formatLeft = false;
        for (int k = 0; k < kCharPropCount; ++k) formatLeft |= change.format[k] != kUndefined;
        if (formatLeft) doc.ApplyCharFormat(nullptr, &range, change.format, 1);
        // The length is unchanged, so caret and selection need no shift.
        return;
    }
    TCharFormatRec format = change.format;
    {
        TCharFormatRec there;
        TStateFlagScope bounds(doc, sfIgnoreFieldBounds, true);
        doc.GetCharFormatInPar(range.StartPos.ParIndex, range.StartPos.CharIndex + 1, there);
        // Properties the text already has are dropped. If none remain, the quick exchange can be
        // used and no formatting step is recorded.
        for (int k = 0; k < kCharPropCount; ++k)
            if (format[k] == there[k]) format[k] = kUndefined;
    }
    bool formatLeft = false;
    for (int k = 0; k < kCharPropCount; ++k) formatLeft |= format[k] != kUndefined;
    // A result over several paragraphs has no single length, and -1 marks it for the branch that
    // adjusts by ranges.
    const int32_t oldLength = range.StartPos.ParIndex == range.EndPos.ParIndex
                                  ? range.EndPos.CharIndex - range.StartPos.CharIndex
                                  : -1;
    TDocRangeRec result;
    if (formatLeft || !ReplacePlainResult(doc, change.field, range, change.result, result)) {
        result = ReplaceFieldResult(doc, change.field, range, change.result);
        if (formatLeft && CompareDocPos(result.StartPos, result.EndPos) < 0)
            doc.ApplyCharFormat(nullptr, &result, format, 1);
    }
    const int32_t newLength = static_cast<int32_t>(change.result.size());
    if (oldLength >= 0) {
        // A caret at or behind the old end moves by the difference: when "9" becomes "10", a caret
        // at 15 in that paragraph goes to 16. A caret inside the result keeps its index.
        if (caret.ParIndex == range.StartPos.ParIndex && caret.CharIndex >= range.EndPos.CharIndex)
            caret.CharIndex += newLength - oldLength;
        if (!doc.GetStateFlag(sfNoSelectionAdjust))
            selection.AdjustForReplaceInPar(range.StartPos, oldLength, newLength);
    } else {
        // A result over paragraphs takes them away: the caret after it moves up with the text.
        TPooledFragment at;
        // The caret is wrapped in an empty selection so that the same adjustment serves both.
        at->SetSingleRange(caret.ParIndex, caret.CharIndex, caret.ParIndex, caret.CharIndex);
        at->AdjustForEdit(range, result);
        caret = MakePos(at->GetRange(0)->StartPos.ParIndex, at->GetRange(0)->StartPos.CharIndex);
        if (!doc.GetStateFlag(sfNoSelectionAdjust)) selection.AdjustForEdit(range, result);
    }
}

intptr_t UpdateFieldsRoutine(TDoc& doc, const TUpdateFieldsArgs& args) {
    UpdateFields(doc, args.ranges, args.range, args.types ? *args.types : UpdatableFieldTypes());
    return 0;
}

bool HasRestoredText(const TField* field) {
    const TWideStringList* texts = FieldTextsBeingRestored();
    if (!texts) return false;
    for (int i = 0; i < texts->Count(); ++i)
        if (texts->GetObject(i) == field) return true;
    return false;
}

bool HasPageDependent(const TFieldTypeSet& types) {
    for (int code = 0; code < kFieldTypeCount; ++code)
        if (types.Has(code) && PageDependentFieldTypes().Has(code)) return true;
    return false;
}

void UpdateFieldsOf(TDoc& doc, TField* field) {
    TDocRangeRec story{};
    doc.GetEditedHeaderFooterRange(story);
    // A field that has no range leaves the edited header's or footer's range in place.
    if (field) doc.GetFieldRange(field, story);  // the anchor's story part
    UpdateFields(doc, nullptr, &story, UpdatableFieldTypes());
}

bool HeaderFooterHook(TDoc& doc, TField* field, int32_t pageIndex, TDocRangeRec& range) {
    return UpdateHeaderFooterFields(doc, field, pageIndex, range);
}

}  // namespace

// Each code listed here needs its own case in ComputeFieldResult. One that falls to the default
// there yields an empty text, and RecordChange would then write "(None)" over the field's result.
const TFieldTypeSet& UpdatableFieldTypes() {
    static const TFieldTypeSet set{10, 15, 16, 17, 18, 19, 20, 21, 22, 23, 26, 27, 28, 29, 31, 32, 33, 37, 65, 66, 69, 72};
    return set;
}

// Results that depend on where text falls on pages. A set with any of these makes UpdateFields
// paginate to the end before it computes anything.
const TFieldTypeSet& PageDependentFieldTypes() {
    static const TFieldTypeSet set{10, 26, 33, 37, 66, 72};
    return set;
}

const TFieldTypeSet& StatisticsFieldTypes() {
    static const TFieldTypeSet set{27, 28};
    return set;
}

const TFieldTypeSet& DocPropsFieldTypes() {
    static const TFieldTypeSet set{15, 16, 17, 18, 19, 20};
    return set;
}

// Works in two stages: first all results are computed and the changed ones queued, then the queue
// is written from the last position to the first. No text changes during the first stage, so
// ranges, page numbers and counts agree with each other.
void UpdateFields(TDoc& doc, const TCompoundFragment* list, const TDocRangeRec* single, const TFieldTypeSet& types) {
    bool tempView = false;
    // The header and footer update is called by the layout itself and must not start it again;
    // restored texts depend on no page. Both therefore skip the pagination.
    if (HasPageDependent(types) && !doc.GetStateFlag(sfUpdatingHeaderFooter) &&
        !doc.GetStateFlag(sfFieldTextsRestoring)) {
        if (doc.ViewMode != vmPageLayout) {
            doc.BeginTempViewMode(vmPageLayout);
            tempView = true;
        }
        doc.PaginateToEnd();
    }
    std::vector<TDocRangeRec> ranges;
    if (list) {
        for (int i = 0; i < list->GetCount(); ++i) ranges.push_back(*list->GetRange(i));
    } else if (single) {
        ranges.push_back(*single);
    }
    if (ranges.empty()) {
        // Each way out below has to end the temporary page view begun above, or the document would
        // stay in it.
        if (tempView) doc.EndTempViewMode(true);
        return;
    }
    const TStory story = doc.GetStoryOfPar(std::clamp(ranges.front().StartPos.ParIndex, 0, doc.GetParCount() - 1));
    ResetRunStatistics();
    std::vector<TUpdatedValue> changes;
    std::set<TField*> seen;
    const bool ownSection = doc.FieldUpdateSection == nullptr;
    for (auto it = ranges.rbegin(); it != ranges.rend(); ++it) {
        TList fields;
        doc.CollectFieldsInRange(*it, fields);
        for (int i = 0; i < fields.Count(); ++i) {
            auto* field = static_cast<TField*>(fields[i]);
            if (field->Kind != fkField || !types.Has(field->Type) || seen.count(field)) continue;
            TDocRangeRec range;
            if (!doc.GetFieldRange(field, range)) continue;
            TDocRangeRec common;
            const bool meets = IntersectDocRanges(&common, range, *it) ||
                               (CompareDocPos(range.StartPos, it->StartPos) >= 0 &&
                                CompareDocPos(range.EndPos, it->EndPos) <= 0);
            if (!meets) continue;
            // Marked before the next tests, so a field met through two ranges is looked at once,
            // even when it was left alone.
            seen.insert(field);
            if (story == stHeadersFooters && !PlainResult(doc, field, range)) continue;
            // Restoring puts back only the texts that were saved; a field without one stays as it is.
            if (doc.GetStateFlag(sfFieldTextsRestoring) && !HasRestoredText(field)) continue;
            // Each field is computed against its own section unless the caller has set one, as the
            // header and footer update does. It is cleared again even on an exception, since a
            // section left behind would be used for every later field.
            if (ownSection) doc.FieldUpdateSection = doc.GetSectionOfPar(range.StartPos.ParIndex);
            TCharFormatRec format;
            std::wstring result;
            try {
                result = ComputeFieldResult(doc, field, format);
            } catch (...) {
                if (ownSection) doc.FieldUpdateSection = nullptr;
                throw;
            }
            if (ownSection) doc.FieldUpdateSection = nullptr;
            RecordChange(doc, field, result, format, range, changes);
        }
    }
    // A result inside another's result goes with it.
    const std::vector<bool> nested = NestedChanges(changes);
    std::vector<TUpdatedValue> kept;
    for (size_t i = 0; i < changes.size(); ++i)
        if (!nested[i]) kept.push_back(std::move(changes[i]));
    std::sort(kept.begin(), kept.end(), [](const TUpdatedValue& a, const TUpdatedValue& b) {
        return CompareDocPos(a.range.StartPos, b.range.StartPos) > 0;  // the last first: earlier positions hold
    });
    if (kept.empty()) {
        if (tempView) doc.EndTempViewMode(true);
        return;
    }
    TDocPosRec caret = MakePos(doc.CaretPos.ParIndex, doc.CaretPos.CharIndex);
    TPooledFragment selection;
    selection->Assign(*doc.Selection);
    {
        TStateFlagScope language(doc, sfKeepInputLanguage, true);
        for (TUpdatedValue& change : kept) ApplyChange(doc, change, caret, *selection);
    }
    // The header and footer update runs within the layout, which asks for the anchor's range right
    // after this.
    if (story == stHeadersFooters) doc.ReindexFields();
    TPostActions& post = doc.GetPostActions();
    // A result that became shorter may leave the caret past the end, so it is held to its story's
    // last paragraph and to that paragraph's last character.
    const TStory caretStory = doc.GetStoryOfPar(std::clamp(caret.ParIndex, 0, doc.GetParCount() - 1));
    caret.ParIndex = std::min(caret.ParIndex, doc.GetStoryLastPar(caretStory));
    caret.CharIndex = std::clamp(caret.CharIndex, 0, std::max(doc.GetPar(caret.ParIndex)->GetCharCount() - 1, 0));
    post.CaretPos = caret;
    post.CaretPos.LineIndex = 0;
    post.Selection->Assign(*selection);
    // The post actions take effect when an operation ends; with none open, the selection is set
    // here directly.
    if (doc.UndoHistory().OpenCount() == 0) doc.Selection->Assign(*selection);
    if (tempView) doc.EndTempViewMode(true);
}

// Paginates before, so that page numbers are computed from a finished layout, and after, because
// new results can move lines and pages. The set of types is a local copy that lives until
// RunOperation returns, since the arguments hold only its address.
void UpdateFieldsInRange(TDoc& doc, const TCompoundFragment* ranges, const TDocRangeRec* range) {
    if (doc.Fields.Count() == 0) return;
    doc.PaginateToEnd();
    const TFieldTypeSet types = UpdatableFieldTypes();
    RunOperation(doc, TUpdateFieldsArgs{.ranges = ranges, .range = range, .types = &types});
    doc.PaginateToEnd();
}

// False means only that the anchor is missing or has no range. On true, range holds the anchor's
// place, updated if results changed its length.
bool UpdateHeaderFooterFields(TDoc& doc, TField* anchor, int32_t pageIndex, TDocRangeRec& range) {
    if (!anchor || !doc.GetFieldRange(anchor, range)) return false;
    if (anchor->Kind != fkHeaderFooter) return true;  // no header or footer story: nothing to update
    TStateFlagScope f93(doc, sfUpdatingHeaderFooter, true);
    TStateFlagScope f101(doc, sfNoSpellRestart, true);
    TStateFlagScope f94(doc, sfNoSelectionAdjust, true);
    TStateFlagScope f135(doc, sfNoNoteOrder, true);
    TStateFlagScope f18(doc, sfKeepSelectedShapes, true);
    // Stored from 1, so page index 0 is kept as 1 and the 0 set afterwards means that no page is
    // being updated.
    doc.FieldUpdatePage = pageIndex + 1;
    doc.FieldUpdateSection = doc.GetPageSection(pageIndex);
    // Put back on every way out, once the unrecorded level has closed.
    struct TPageUpdate {
        TDoc& doc;
        const TDocPosRec caret;
        ~TPageUpdate() {
            doc.FieldUpdateSection = nullptr;
            doc.FieldUpdatePage = 0;
            doc.CaretPos = caret;
        }
    } pageUpdate{doc, doc.CaretPos};
    // Declared after pageUpdate and therefore closed before it. In the other order the caret would
    // be put back first and could be moved again as the level closes.
    TOperationScope unrecorded(doc, nullptr);
    UpdateFields(doc, nullptr, &range, UpdatableFieldTypes());
    doc.GetFieldRange(anchor, range);
    return true;
}

// Brings the stored counts up to date and lays out all pages again, so that the headers and
// footers are filled from them. It waits until the pagination is complete, because the page counts
// are not final earlier.
void AutoUpdateFields(TDoc& doc, bool force) {
    if (!doc.View().FullyPaginated || !doc.GetStateFlag(sfFieldsNeedPass) ||
        doc.GetStateFlag(sfAutoCorrectRunning) || doc.ViewMode != vmPageLayout)
        return;
    // PAGE and SECTION fields alone do not justify a new layout. If no other updatable field
    // exists, the request is dropped, unless the update was forced through its flag.
    if (!doc.GetStateFlag(sfForceAutoUpdate)) {
        TFieldTypeSet types = UpdatableFieldTypes();
        TFieldTypeSet without;
        for (int code = 0; code < kFieldTypeCount; ++code)
            if (types.Has(code) && code != 33 && code != 65) without.Add(code);
        if (!doc.HasFieldsOfTypes(without)) {
            doc.SetStateFlag(sfFieldsNeedPass, false);
            return;
        }
    }
    // From 1000 pages on, the pass waits for 30 seconds without user activity. The request flag
    // stays set on this way out.
    if (!force && doc.GetPageCount() >= kIdlePages && !UserIdleFor(kIdleWaitMs)) return;  // a later call tries again
    {
        TStateFlagScope f129(doc, sfKeepFindInSelection, true);
        TStateFlagScope f18(doc, sfKeepSelectedShapes, true);
        if (doc.HasFieldsOfTypes(StatisticsFieldTypes())) {
            TStatisticsRec stats{};
            TPooledFragment saved;
            saved->Assign(*doc.Selection);
            TDocRangeRec main;
            doc.GetMainTextRange(main);
            // The whole main text is selected for the count, so the stored word and character
            // numbers cover that text and not what the user has selected.
            doc.Selection->SetSingleRange(main.StartPos.ParIndex, main.StartPos.CharIndex, main.EndPos.ParIndex,
                                          main.EndPos.CharIndex);
            {
                TStateFlagScope counting(doc, sfStatisticsRunning, true);
                doc.CollectStatistics(false, stats);
            }
            doc.Selection->Assign(*saved);
            doc.DocProps.Auto.Words = stats.Words;
            doc.DocProps.Auto.Characters = stats.CharsWithoutSpaces;
            doc.DocProps.Auto.CharactersWithSpaces = stats.CharsWithSpaces;
        }
        // The page and section counts have to be stored before the layout below, as the header and
        // footer fields read them during it.
        doc.DocProps.Auto.Pages = doc.GetPageCount();
        doc.RecountSectionPages(nullptr);
        doc.SectionPageCounts.clear();
        for (int i = 0; i < doc.Sections.Count(); ++i) {
            auto* section = static_cast<TSection*>(doc.Sections[i]);
            int32_t first = 0, last = 0;
            doc.GetSectionPageSpan(section, first, last);
            doc.SectionPageCounts.emplace_back(section->Handle(), last >= first ? last - first + 1 : 0);
        }
        // While this is set, page counts come from the stored values in all text, and a header's
        // NUMPAGES does not ask for another pass. It is cleared on an exception as well, or later
        // updates would go on showing old counts.
        doc.SetStateFlag(sfUseStoredCounts, true);
        try {
            TStateFlagScope f11(doc, sfCaretFollowsView, false);
            TStateFlagScope f14(doc, sfKeepClientSize, true);
            TStateFlagScope f31(doc, sfPaginating, true);
            doc.Paginate(0, INT32_MAX);
        } catch (...) {
            doc.SetStateFlag(sfUseStoredCounts, false);
            throw;
        }
        doc.SetStateFlag(sfUseStoredCounts, false);
        // Null when nothing was installed for it, in which case a header being edited in place is
        // not redrawn here.
        if (const auto refresh = Answers<TFieldCommandServices>().refreshEditedHeaderFooter) refresh(doc);
        {
            TStateFlagScope f39(doc, sfNoCaretScroll, true);
            TStateFlagScope f140(doc, sfKeepNavigationItems, true);
            doc.MoveCaretTo(doc.CaretPos.ParIndex, doc.CaretPos.CharIndex, doc.CaretPos.LineIndex, 0);
        }
    }
    if (const auto repaint = Answers<TModelLayoutServices>().repaint) repaint(doc);
    doc.SetStateFlag(sfForceAutoUpdate, false);
    // Cleared last, because computing fields during the layout can set the flag again, for
    // instance for a reference to a page not laid out yet. Cleared earlier, it could make each
    // pass call for the next.
    doc.SetStateFlag(sfFieldsNeedPass, false);
}

void InstallFieldUpdate() {
    RegisterEditRoutine<TUpdateFieldsArgs, UpdateFieldsRoutine>();
    // The services already installed are read first and one entry is replaced, so the entries set
    // by others survive. The undo services below are handled alike.
    TFlowServices flow = Answers<TFlowServices>();
    flow.updateHeaderFooterFields = HeaderFooterHook;
    Install<TFlowServices>(flow);
    TUndoServices undo = Answers<TUndoServices>();
    undo.updateFieldsOf = UpdateFieldsOf;
    Install<TUndoServices>(undo);
}
