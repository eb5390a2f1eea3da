// Building a replacement and running Replace All.
//
// A replacement is built after the match and the match is then deleted: the pieces of "Replace with" are put
// in order at the match's end (literal text typed in the format common to the match, groups copied with their
// own formatting), so no piece moves under another and one copy of a group serves "\1\1" as well as "\2\1".
#include "tools/find/DocReplace.h"

#include <algorithm>
#include <string>

#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/styles/StyleList.h"
#include "document/words/FindSymbols.h"
#include "editing/EditPrimitives.h"
#include "editing/OperationNames.h"
#include "editing/text/TextCommands.h"
#include "editing/undo/Operation.h"
#include "editing/undo/OperationScope.h"
#include "editing/undo/RecordedChange.h"
#include "foundation/Constants.h"
#include "foundation/runtime/Memory.h"
#include "tools/find/DocFindSubject.h"
#include "tools/find/FindFormat.h"
#include "tools/find/SearchProgress.h"

namespace {

TDocPosRec DocPos(TFindPos p) {
    TDocPosRec pos{};
    SetDocPos(p.par, p.chr, pos);
    return pos;
}

// A position after its paragraph's mark is the start of the next paragraph.
TDocPosRec Insertable(TDoc& doc, TFindPos p) {
    if (p.chr >= doc.GetParLength(p.par) && p.par + 1 < doc.GetParCount()) p = {p.par + 1, 0};
    return DocPos(p);
}

// The typed-text unit of a pattern code.
wchar_t TypedUnit(uint16_t code) {
    switch (code) {
        case scParEnd: return 13;
        case scColumnBreak: return 15;
        case scLineBreak: return 11;
        case scPageBreak: return 12;
        case scTab: return 9;
        case scNoBreakSpace: return 160;
        case scNoBreakHyphen: return 8209;
        case scEmDash: return 8212;
        case scEnDash: return 8211;
        case scOptionalHyphen: return 173;
        case scEnSpace: return 8194;
        case scEmSpace: return 8195;
        case scFourPerEmSpace: return 8197;
        case pcCaret: return L'^';
        default: return static_cast<wchar_t>(code);
    }
}

// Where text of this shape inserted at pos ends: count characters, a paragraph break starting a new paragraph.
TFindPos AfterInserted(TFindPos pos, const std::wstring& text) {
    for (wchar_t c : text) pos = c == 13 ? TFindPos{pos.par + 1, 0} : TFindPos{pos.par, pos.chr + 1};
    return pos;
}

TFindPos AfterCopied(TFindPos pos, TFindPos from, TFindPos to) {
    if (from.par == to.par) return {pos.par, pos.chr + to.chr - from.chr};
    return {pos.par + to.par - from.par, to.chr};
}

// The replace format over the replacement: the style it names when the document has it, then its paragraph
// and character formats.
void ApplyReplaceFormat(TDoc& doc, const TFindFormat& format, const TDocRangeRec& range) {
    if (!format.styleName.empty()) {
        const int style = doc.GetStyles().IndexOfDisplayName(format.styleName);
        if (style >= 0) doc.ApplyStyle(nullptr, &range, style, true, nullptr, nullptr);
    }
    if (!IsParFormatClear(format.parFormat)) doc.ApplyParFormat(nullptr, &range, format.parFormat);
    if (!IsCharFormatClear(format.charFormat)) doc.ApplyCharFormat(nullptr, &range, format.charFormat, 1);
}

}  // namespace

bool TargetTakesFinalMark(TDoc& doc, const TFindResult& match) {
    const TFindPos end = match.targetEnd;
    const int32_t last = doc.GetStoryLastPar(doc.GetStoryOfPar(match.targetStart.par));
    return end.par > last || (end.par == last && end.chr >= doc.GetParLength(last));
}

bool IsFormatOnlyReplacement(const TPattern& replace, const TFindFormat* replaceFormat) {
    return replace.root.children.empty() && replaceFormat && !IsFindFormatEmpty(*replaceFormat);
}

TDocPosRec ApplyReplacement(TDoc& doc, TFindEngine& engine, const TPattern& replace, const TFindResult& match,
                            const TFindFormat* replaceFormat) {
    TDocChangeScope change(doc);
    const TFindPos start = match.targetStart;
    const bool formatted = replaceFormat && !IsFindFormatEmpty(*replaceFormat);
    if (IsFormatOnlyReplacement(replace, replaceFormat)) {
        ApplyReplaceFormat(doc, *replaceFormat, DocRangeOf(start, match.targetEnd));
        TDocPosRec caret = DocPos(match.targetEnd);
        doc.CaretPos = caret;
        return caret;
    }
    TCharFormatRec common;
    TDocRangeRec whole;
    SetDocRange(match.wholeStart.par, match.wholeStart.chr, match.wholeEnd.par, match.wholeEnd.chr, whole);
    doc.GetCommonCharFormat(nullptr, whole, common);

    TFindPos at = FindPosOf(Insertable(doc, match.targetEnd));
    const TFindPos insertedFrom = at;
    std::wstring literal;
    auto flushLiteral = [&] {
        if (literal.empty()) return;
        // The insertion is not at the caret: the formats it takes, and leaves after itself, are the place's.
        doc.GetCharFormatInPar(start.par, start.chr + 1, doc.TypingFormat);
        doc.GetCharFormatInPar(at.par, at.chr + 1, doc.FormatAfterCaret);
        TMemory buffer;
        buffer.AppendBuffer(literal.data(), static_cast<int32_t>(literal.size() * sizeof(wchar_t)));
        doc.InsertText(buffer, DocPos(at), ifUnicode);
        const TFindPos end = AfterInserted(at, literal);
        // Only what the typed text lacks of the match's common format is applied.
        TCharFormatRec missing = common, typedFormat;
        doc.GetCharFormatInPar(at.par, at.chr + 1, typedFormat);
        RemoveEqualCharProps(missing, typedFormat);
        if (!IsCharFormatClear(missing)) {
            TDocRangeRec typed;
            SetDocRange(at.par, at.chr, end.par, end.chr, typed);
            doc.ApplyCharFormat(nullptr, &typed, missing, 1);
        }
        at = end;
        literal.clear();
    };
    for (const TToken& piece : replace.root.children) {
        if (piece.kind != ptBackReference) {
            literal += TypedUnit(piece.code);
            continue;
        }
        flushLiteral();
        TFindPos from = match.targetStart, to = match.targetEnd;
        if (piece.groupIndex >= 0 && !engine.GroupExtent(piece.groupIndex, from, to)) continue;
        if (from == to) continue;
        const TDocPosRec target = DocPos(at);
        doc.DragDropFragment(nullptr, DocPos(from), Insertable(doc, to), target, 0);
        at = AfterCopied(at, from, FindPosOf(Insertable(doc, to)));
    }
    flushLiteral();
    // The match goes; everything inserted after it moves up by its extent.
    const TFindPos matchEnd = insertedFrom;
    doc.DeleteText(nullptr, DocPos(start), DocPos(matchEnd), 0);
    TFindPos end = start;
    if (at.par == matchEnd.par) end = {start.par, start.chr + at.chr - matchEnd.chr};
    else end = {start.par + at.par - matchEnd.par, at.chr};
    if (formatted && end != start) ApplyReplaceFormat(doc, *replaceFormat, DocRangeOf(start, end));
    TDocPosRec caret = DocPos(end);
    doc.CaretPos = caret;
    return caret;
}

namespace {

// What a pass searches: the ranges (a searched selection or its remainder; none for the whole editable text) and
// the point where the command began, both kept through the replacements.
class TPassScope {
public:
    TPassScope(TDoc& doc, const TDocPosRec& from) : doc_(doc) {
        stop_->SetSingleRange(from.ParIndex, from.CharIndex, from.ParIndex, from.CharIndex);
    }
    void Set(const std::vector<TDocRangeRec>& ranges) {
        ranges_->SetCount(static_cast<int>(ranges.size()));
        for (size_t k = 0; k < ranges.size(); ++k) *ranges_->GetRange(static_cast<int>(k)) = ranges[k];
        ranges_->SortAndMerge();
        limited_ = true;
    }
    // The editable text outside the searched selection.
    void ToRemainder() {
        TDocRangeRec editable;
        doc_.GetEditableTextRange(editable);
        doc_.ComplementRanges(*ranges_, editable);
    }
    void ToWhole() { limited_ = false; }
    const TCompoundFragment* Ranges() const { return limited_ ? ranges_.get() : nullptr; }
    TDocRangeRec Span() {
        TDocRangeRec span;
        if (limited_) ranges_->GetSpan(span);
        else doc_.GetEditableTextRange(span);
        return span;
    }
    // The start of the command: a forward pass from the other end stops before a match ending after it, a
    // backward one before a match starting before it.
    TFindPos Stop(bool backward) const {
        const TDocRangeRec& r = *stop_->GetRange(0);
        return backward ? TFindPos{r.EndPos.ParIndex, r.EndPos.CharIndex}
                        : TFindPos{r.StartPos.ParIndex, r.StartPos.CharIndex};
    }
    // The target was replaced by [its start, end).
    void Follow(const TDocRangeRec& target, const TDocRangeRec& replacement) {
        if (limited_) {
            ranges_->AdjustForEdit(target, replacement);
            ranges_->SortAndMerge();
        }
        stop_->AdjustForEdit(target, replacement);
        if (doc_.SearchStart && doc_.SearchStart->GetRange(0)->StartPos.ParIndex != kUndefined)
            doc_.SearchStart->AdjustForEdit(target, replacement);
    }

private:
    TDoc& doc_;
    TPooledFragment ranges_, stop_;
    bool limited_ = false;
};

}  // namespace

TReplaceAllOutcome ReplaceAll(TDoc& doc, TPattern& find, TPattern& replace, const TFindOptions& options,
                              const TDocPosRec& from, const TReplaceAllRun& run) {
    TReplaceAllOutcome outcome;
    TFindEngine engine(find, options);
    TDocFindSubject subject(doc);
    if (run.findFormat) subject.SetCriteria(*run.findFormat);
    const bool backward = options.backward;
    const bool formatOnly = IsFormatOnlyReplacement(replace, run.replaceFormat);
    TPassScope scope(doc, from);
    const bool inSelection = !run.selection.empty();
    if (inSelection) scope.Set(run.selection);
    const TDocRangeRec editable = scope.Span();
    const TFindPos begin{from.ParIndex, from.CharIndex};
    const bool atEdge = !inSelection && (backward ? begin.par == editable.EndPos.ParIndex &&
                                                        begin.chr >= doc.GetParLength(begin.par) - 1
                                                  : begin == FindPosOf(editable.StartPos));

    // One pass as one operation, from the reference (backward: the scan starts one character before it).
    auto pass = [&](TFindPos reference, bool bounded, bool linked) {
        int32_t count = 0;
        RunRecordedChange(doc, {.nameIndex = onFindReplace, .changeScope = false, .linked = linked}, [&] {
            TFindWalk walk;
            walk.cancelled = run.cancelled;
            walk.cancelContext = run.cancelContext;
            walk.reference = reference;
            walk.scan = backward ? TFindPos{reference.par, reference.chr - 1} : reference;
            const TDocRangeRec whole = scope.Span();
            TSearchProgress progress(whole.StartPos.ParIndex, whole.EndPos.ParIndex, reference.par, backward);
            walk.reached = TSearchProgress::ReachedOf;
            walk.reachedContext = &progress;
            for (;;) {
                subject.SetScope(scope.Ranges());
                const TDocRangeRec span = scope.Span();
                walk.firstPar = span.StartPos.ParIndex;
                walk.lastPar = span.EndPos.ParIndex;
                const TFindResult r = engine.Search(subject, walk);
                if (r.cancelled) outcome.cancelled = true;
                if (!r.found) break;
                if (bounded && (backward ? r.wholeStart < scope.Stop(true) : r.wholeEnd > scope.Stop(false))) break;
                const TDocRangeRec target = DocRangeOf(r.targetStart, r.targetEnd);
                if (!formatOnly && (TargetTakesFinalMark(doc, r) || doc.RangeHasNoteEnd(target))) {
                    walk.reference = r.targetStart;
                    walk.scan = backward ? TFindPos{r.targetStart.par, r.targetStart.chr - 1} : r.targetEnd;
                    continue;
                }
                const TDocPosRec end = ApplyReplacement(doc, engine, replace, r, run.replaceFormat);
                scope.Follow(target, DocRangeOf(r.targetStart, FindPosOf(end)));
                if (backward) {
                    walk.reference = r.targetStart;
                    walk.scan = {r.targetStart.par, r.targetStart.chr - 1};
                } else {
                    walk.scan = FindPosOf(end);
                }
                ++count;
            }
        });
        outcome.replaced += count;
        return count;
    };
    // The far end of the editable text, where a pass from the other end begins.
    auto otherEnd = [&] {
        TDocRangeRec now;
        doc.GetEditableTextRange(now);
        if (!backward) return FindPosOf(now.StartPos);
        return TFindPos{now.EndPos.ParIndex, doc.GetParLength(now.EndPos.ParIndex)};
    };
    const int32_t first = pass(begin, false, false);
    if (outcome.cancelled) return outcome;
    if (inSelection) {
        outcome.asked = true;
        if (!run.askRemainder || !run.askRemainder()) return outcome;
        scope.ToRemainder();
        pass(otherEnd(), false, first > 0);
        return outcome;
    }
    if (atEdge) return outcome;
    outcome.asked = true;
    if (!run.askContinue || !run.askContinue()) return outcome;
    pass(otherEnd(), true, first > 0);
    return outcome;
}
