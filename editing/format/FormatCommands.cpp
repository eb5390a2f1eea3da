// Paragraph and character formatting of a target: only the properties that differ are recorded, so undo takes
// back exactly what changed. The other formatting commands and the style commands apply formats through these.
#include <algorithm>

#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/words/Words.h"
#include "editing/DispatchFlags.h"
#include "editing/format/FormatCommandsInternal.h"
#include "editing/undo/FontRecord.h"
#include "editing/undo/FormatRecords.h"
#include "foundation/settings/Options.h"

using namespace format_internal;

// An empty list is no target: the document's selection with nothing selected is one empty range at the document
// start, and taking it would format the first paragraph instead of the caret's.
TOwnedRanges format_internal::TargetCopy(const TDoc& doc, const TCompoundFragment* list, const TDocRangeRec* range) {
    TOwnedRanges target(AcquireFragment());
    if (list && !IsFragmentEmpty(list)) {
        target->Assign(*list);
    } else if (range) {
        target->SetSingleRange(range->StartPos.ParIndex, range->StartPos.CharIndex, range->EndPos.ParIndex,
                               range->EndPos.CharIndex);
    } else {
        target->SetSingleRange(doc.CaretPos.ParIndex, doc.CaretPos.CharIndex, doc.CaretPos.ParIndex,
                               doc.CaretPos.CharIndex);
    }
    target->SortAndMerge();
    return target;
}

void format_internal::ParsOfRange(const TDoc& doc, const TDocRangeRec& range, int32_t& first, int32_t& last) {
    const int32_t lastIndex = doc.GetParCount() - 1;
    first = std::clamp(range.StartPos.ParIndex, 0, lastIndex);
    last = std::clamp(range.EndPos.ParIndex, 0, lastIndex);
    if (last > first && range.EndPos.CharIndex == 0) --last;
}

void format_internal::PostCaretAndSelection(TDoc& doc) {
    TPostActions& post = doc.GetPostActions();
    post.CaretPos = doc.CaretPos;
    post.CaretPos.LineIndex = 0;
    if (doc.Selection) post.Selection->Assign(*doc.Selection);
}

const TCompoundFragment* format_internal::SelectionTarget(const TDoc& doc) {
    return IsFragmentEmpty(doc.Selection) ? nullptr : doc.Selection;
}

namespace {

// The fixed format of a table's row-end paragraphs.
const TParFormatRec& RowEndParFormat() {
    return DefaultTableParFormat;
}

// The pairs one paragraph needs for the format. With only one of the two indents given, a hanging first line
// keeps its place: the left indent moves by what the first line hangs.
void AddParChanges(TFormatParsOperation& record, int32_t parIndex, const TParFormatRec& current,
                   const TParFormatRec& format, bool& any) {
    auto add = [&](int prop, int32_t value) {
        if (GetParProp(current, prop) == value) return;
        record.AddChange(parIndex, prop, value);
        any = true;
    };
    const bool hasFirst = !IsParPropUndefined(format, kParFirstIndent);
    const bool hasLeft = !IsParPropUndefined(format, kParLeftIndent);
    if (hasFirst || hasLeft) {
        const int32_t f = current.FirstIndent, l = current.LeftIndent;
        int32_t first = f, left = l;
        if (hasFirst && hasLeft) {
            first = format.FirstIndent;
            left = format.LeftIndent;
        } else if (hasLeft) {
            left = f < 0 ? format.LeftIndent - f : format.LeftIndent;
        } else {
            const int32_t base = f < 0 ? l + f : l;
            first = format.FirstIndent;
            left = first < 0 ? base - first : base;
        }
        add(kParFirstIndent, first);
        add(kParLeftIndent, left);
    }
    for (int prop = 2; prop < kParPropCount; ++prop)
        if (prop != kParCollapsed && !IsParPropUndefined(format, prop)) add(prop, GetParProp(format, prop));
}

// Turning one of a pair of exclusive effects on turns the others off.
void ApplyExclusiveEffects(TCharFormatRec& format) {
    auto off = [&](std::initializer_list<int> props) {
        for (int p : props) format[p] = 0;
    };
    for (int prop = kCharPropCount - 1; prop >= 0; --prop) {
        if (format[prop] == kUndefined || format[prop] <= 0) continue;
        switch (prop) {
        case cpStrike: off({cpDoubleStrike}); break;
        case cpDoubleStrike: off({cpStrike}); break;
        case cpSmallCaps: off({cpAllCaps}); break;
        case cpAllCaps: off({cpSmallCaps}); break;
        case cpShadow:
        case cpOutline: off({cpEmboss, cpEngrave}); break;
        case cpEmboss: off({cpShadow, cpOutline, cpEngrave}); break;
        case cpEngrave: off({cpShadow, cpOutline, cpEmboss}); break;
        default: break;
        }
    }
}

// A bare caret formats the word it stands strictly inside (with the word-at-caret flag and a language, also at
// the word's edges), else an empty paragraph's mark; false when it stays a bare caret.
bool WidenBareCaret(TDoc& doc, TCompoundFragment& target, const TCharFormatRec& format) {
    const bool flag49 = doc.GetStateFlag(kFormatWordAtCaret);
    if (!(Options().optionFlags & ofFormatWithoutSelection) && !flag49) return false;
    const TDocPosRec pos = target.GetRange(0)->StartPos;
    if (pos.ParIndex < 0 || pos.ParIndex >= doc.GetParCount()) return false;
    TWordRec word{};
    doc.GetWordAt(pos, word);
    const bool languageGiven = format[cpLanguage] != kUndefined;
    if (word.Length > 0 && word.Pos.ParIndex == pos.ParIndex) {
        const int32_t start = word.Pos.CharIndex, end = start + word.Length;
        const bool inside = flag49 && languageGiven ? pos.CharIndex >= start && pos.CharIndex <= end
                                                    : pos.CharIndex > start && pos.CharIndex < end;
        if (inside) {
            target.SetSingleRange(pos.ParIndex, start, pos.ParIndex, end);
            return true;
        }
    }
    if (doc.GetPar(pos.ParIndex)->GetCharCount() == 1) {
        target.SetSingleRange(pos.ParIndex, 0, pos.ParIndex, 1);
        return true;
    }
    return false;
}

}  // namespace

void TDoc::ApplyParFormat(const TCompoundFragment* list, const TDocRangeRec* range, const TParFormatRec& format) {
    if (IsParFormatClear(format)) return;
    TOwnedRanges target = TargetCopy(*this, list, range);
    const bool keepRowEnds = GetStateFlag(kKeepRowEndFormat);
    for (int i = 0; i < target->GetCount(); ++i) {
        int32_t first, last;
        ParsOfRange(*this, *target->GetRange(i), first, last);
        auto record = std::make_unique<TFormatParsOperation>(this);
        bool any = false;
        for (int32_t p = first; p <= last; ++p) {
            const bool rowEnd = IsRowEndPar(p) && !keepRowEnds;
            AddParChanges(*record, p, GetPar(p)->Format, rowEnd ? RowEndParFormat() : format, any);
        }
        if (any) record.release()->Execute();
    }
    PostCaretAndSelection(*this);
}

void TDoc::ApplyCharFormat(const TCompoundFragment* list, const TDocRangeRec* range, const TCharFormatRec& format,
                           uint8_t options) {
    TCharFormatRec change = format;
    if (change[cpHighlight] == static_cast<int32_t>(0xFE000000u)) change[cpHighlight] = kUndefined;
    if (IsCharFormatClear(change)) return;
    ApplyExclusiveEffects(change);
    TOwnedRanges target = TargetCopy(*this, list, range);
    if (IsFragmentEmpty(target.get()) && !WidenBareCaret(*this, *target, change)) {
        OverlayCharFormat(CurCharFormat, change);
        if (GetStateFlag(dsfEditingOff)) SetStateFlag(dsfTypingFormatChanged, true);
        PrevSelection->Clear();
        return;
    }
    if (GetStateFlag(dsfTypingFormatChanged)) FillUndefinedCharFormat(change, CurCharFormat);
    for (int i = 0; i < target->GetCount(); ++i) {
        const TDocRangeRec& r = *target->GetRange(i);
        if (IsDocRangeEmpty(r)) continue;
        auto* record = new TFormatFontOperation(this);
        record->StartPar = r.StartPos.ParIndex;
        record->StartChar = r.StartPos.CharIndex;
        record->EndPar = r.EndPos.ParIndex;
        record->EndChar = r.EndPos.CharIndex;
        record->NewValues = change;
        record->Execute();
    }
    TPostActions& post = GetPostActions();
    if (options & 1)
        post.Selection->Clear();
    else
        post.Selection->Assign(*Selection);
    post.CaretPos = CaretPos;
    post.CaretPos.LineIndex = 0;
}
