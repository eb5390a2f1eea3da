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
#include "document/words/FindSymbols.h"
#include "editing/EditPrimitives.h"
#include "editing/text/TextCommands.h"
#include "editing/undo/Operation.h"
#include "editing/undo/OperationScope.h"
#include "foundation/Constants.h"
#include "foundation/runtime/Memory.h"
#include "tools/find/DocFindSubject.h"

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

}  // namespace

bool TargetTakesFinalMark(TDoc& doc, const TFindResult& match) {
    const TFindPos end = match.targetEnd;
    const int32_t last = doc.GetStoryLastPar(doc.GetStoryOfPar(match.targetStart.par));
    return end.par > last || (end.par == last && end.chr >= doc.GetParLength(last));
}

TDocPosRec ApplyReplacement(TDoc& doc, TFindEngine& engine, const TPattern& replace, const TFindResult& match) {
    TDocChangeScope change(doc);
    const TFindPos start = match.targetStart;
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
        if (piece.kind != tkBackReference) {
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
    TDocPosRec caret = DocPos(end);
    doc.CaretPos = caret;
    return caret;
}

namespace {

// The point where the command began, kept as its distance from the end of the main text: the edits of the
// continuation pass all lie before it.
struct TStopPoint {
    int32_t parsFromEnd;
    int32_t charsFromParEnd;
    TFindPos In(TDoc& doc) const {
        const int32_t last = doc.GetStoryLastPar(stMain);
        const int32_t par = last - parsFromEnd;
        return {par, doc.GetParLength(par) - charsFromParEnd};
    }
};

}  // namespace

TReplaceAllOutcome ReplaceAll(TDoc& doc, TPattern& find, TPattern& replace, const TFindOptions& options,
                              const TDocPosRec& from, const TReplaceAllRun& run) {
    TReplaceAllOutcome outcome;
    TFindEngine engine(find, options);
    TDocFindSubject subject(doc);
    const int32_t last = doc.GetStoryLastPar(stMain);
    const TFindPos begin{from.ParIndex, from.CharIndex};
    const TStopPoint stop{last - begin.par, doc.GetParLength(begin.par) - begin.chr};
    const bool atEdge = begin == TFindPos{doc.GetStoryFirstPar(stMain), 0};

    // One pass as one operation; false when Esc ended it.
    auto pass = [&](TFindPos scan, bool bounded, bool linked) {
        auto* op = new TOperation(&doc, kFindReplaceOperationName);
        int32_t count = 0;
        try {
            TOperationScope open(doc, op);
            TFindWalk walk;
            walk.lastPar = doc.GetStoryLastPar(stMain);
            walk.cancelled = run.cancelled;
            walk.cancelContext = run.cancelContext;
            walk.scan = scan;
            for (;;) {
                const TFindResult r = engine.Search(subject, walk);
                if (r.cancelled) outcome.cancelled = true;
                if (!r.found) break;
                if (bounded && r.wholeEnd > stop.In(doc)) break;
                if (TargetTakesFinalMark(doc, r)) {
                    walk.scan = r.targetEnd;
                    continue;
                }
                const TDocPosRec end = ApplyReplacement(doc, engine, replace, r);
                walk.scan = {end.ParIndex, end.CharIndex};
                walk.lastPar = doc.GetStoryLastPar(stMain);
                ++count;
            }
        } catch (...) {
            op->Undo();
            delete op;
            throw;
        }
        if (op->Count() == 0) {
            delete op;
        } else {
            doc.ProcessPostActions();
            if (linked) op->Flags |= ofLinked;
            doc.CommitOperation(op);
        }
        outcome.replaced += count;
        return count;
    };
    const int32_t first = pass(begin, false, false);
    if (outcome.cancelled || atEdge) return outcome;
    outcome.asked = true;
    if (!run.askContinue || !run.askContinue()) return outcome;
    pass({doc.GetStoryFirstPar(stMain), 0}, true, first > 0);
    return outcome;
}
