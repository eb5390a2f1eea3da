// The find commands of a session.
//
// The search state of a document is kept here beside the document, not in it: a selection the user makes between
// two commands shows as a selection that differs from the one the last command left, and that resets the scope
// as any selection change does; the keep-search-state flag is then the command's own moving of the selection.
#include "tools/find/FindSession.h"

#include <algorithm>

#include "document/Doc.h"
#include "document/words/Words.h"
#include "editing/OperationNames.h"
#include "editing/undo/Operation.h"
#include "editing/undo/OperationScope.h"
#include "editing/undo/RecordedChange.h"
#include "foundation/Constants.h"
#include "foundation/interaction/SoundEvents.h"
#include "foundation/strings/CompareLocale.h"
#include "layout/pagination/Pagination.h"
#include "tools/find/DocFindSubject.h"
#include "tools/find/FindMatcher.h"
#include "tools/find/DocReplace.h"
#include "tools/find/SelectAll.h"

// Shown by the single Replace when the target holds a note end and the replacement would change
// more than formatting; the selection then stays as it is.
const wchar_t* const kNoteEndReplaceMessage =
    L"This operation is not possible when the selection includes the last paragraph mark of a footnote/endnote.";
const wchar_t* const kStoryEndReplaceMessage = L"The selected paragraph end marks cannot be replaced.";

namespace {

// A one-paragraph selection this short with this few words is taken for a search text, not a scope.
constexpr int32_t kShortSelection = 128;
// Both limits are exclusive: 127 characters and five words still count as a search text, while 128
// characters or a sixth word make the selection a scope.
constexpr int kFewWords = 6;
// Past this many wraps a command stops asking.
constexpr int kMaxWraps = 15;
// The sound event "Found text" of each match Find Next selects.
constexpr int32_t kFoundTextSound = 2500;

// The selection's ranges, or the caret as one empty range.
std::vector<TDocRangeRec> SelectionOf(TDoc& doc) {
    // The result holds at least one range whenever HasSelection tells the truth about Selection,
    // and callers rely on that when they take front() and back() without a check. The ranges are
    // copies, so they outlive later moves of the selection.
    std::vector<TDocRangeRec> ranges;
    if (!doc.HasSelection()) {
        ranges.push_back({doc.CaretPos, doc.CaretPos});
        return ranges;
    }
    for (int k = 0; k < doc.Selection->GetCount(); ++k) ranges.push_back(*doc.Selection->GetRange(k));
    return ranges;
}

// Compares count, order and bounds: the four-iterator form of std::equal gives false for lists of
// different lengths instead of reading past the shorter one.
bool SameRanges(const std::vector<TDocRangeRec>& a, const std::vector<TDocRangeRec>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const TDocRangeRec& x, const TDocRangeRec& y) { return DocRangesEqual(x, y); });
}

// Needs at least one range. The first goes through Select; further ranges are added straight to
// the Selection object, so the document is told about them once, at the end.
void Restore(TDoc& doc, const std::vector<TDocRangeRec>& ranges) {
    const TDocRangeRec& first = ranges.front();
    doc.Select(first.StartPos.ParIndex, first.StartPos.CharIndex, first.EndPos.ParIndex, first.EndPos.CharIndex);
    for (size_t k = 1; k < ranges.size(); ++k) doc.Selection->Add(ranges[k]);
    if (ranges.size() > 1) doc.SelectionChanged();
}

// Drops the selection as it moves. Only paragraph and character are known here, so the line index
// is set to the look-up value rather than left at zero.
void MoveCaret(TDoc& doc, TFindPos p) {
    TDocPosRec pos{};
    SetDocPos(p.par, p.chr, pos);
    pos.LineIndex = kLineToLookUp;
    doc.SetCaretPos(pos, cpfClearSelection);
}

// Counts the steps from a separator to a non-separator, so runs of spaces add nothing and
// punctuation belongs to its word: "one,  two" gives 2.
int WordCount(const std::wstring& text) {
    int words = 0;
    bool inWord = false;
    for (wchar_t c : text) {
        const bool space = c == L' ' || c == L'\t' || c == 160;
        if (!space && !inWord) ++words;
        inWord = !space;
    }
    return words;
}

// Adapter from the plain function pointer and context of the engine's walk to the std::function in
// TFindUi. The context must be the session's ui; with no escPressed set, nothing cancels.
bool EscOf(void* context) {
    const TFindUi& ui = *static_cast<const TFindUi*>(context);
    return ui.escPressed && ui.escPressed();
}

}  // namespace

// Entries are held through unique_ptr, so a reference returned by StateOf stays valid while docs_
// grows or other entries are erased. It ends when this document's own entry is erased.
struct TFindSession::TDocEntry {
    TDoc* doc;
    int32_t serial;  // a later document made at the same address is another document
    TDocSearchState state;
    std::vector<TDocRangeRec> left;  // the selection the last command left
};

// One command: the document's state is checked against the user's selection once, at the start, and the
// selection the command leaves is what the next check compares with.
class TFindSession::TCommandRun {
public:
    // Commands nest, as when Replace calls FindNext, and only the outermost one may judge the
    // user's selection. StateOf has to run before the flag is set, because the flag switches off
    // that very comparison.
    TCommandRun(TFindSession& session, TDoc& doc) : session_(session), doc_(doc), outer_(session.inCommand_) {
        if (!outer_) session.StateOf(doc);
        session.inCommand_ = true;
    }
    // The inner run only puts the flag back. The outermost one records the final selection, so the
    // next command can tell a move by the user from the move this command made. It runs on every
    // return path, refused patterns included.
    ~TCommandRun() {
        session_.inCommand_ = outer_;
        if (outer_) return;
        for (auto& entry : session_.docs_)
            if (entry->doc == &doc_) entry->left = SelectionOf(doc_);
    }
    TCommandRun(const TCommandRun&) = delete;
    TCommandRun& operator=(const TCommandRun&) = delete;

private:
    TFindSession& session_;
    TDoc& doc_;
    bool outer_;
};

// Defined here so that the header can do with a forward declaration and need not include the
// pattern types.
struct TFindSession::TPatterns {
    TPattern find, replace;
};

TFindSession::TFindSession() : patterns_(std::make_unique<TPatterns>()) {
    ClearFindFormat(findFormat);
    ClearFindFormat(replaceFormat);
}

// Defaulted here and not in the header, because the unique_ptr members need the complete TPatterns
// and TDocEntry to delete them.
TFindSession::~TFindSession() = default;

TFindSession& FindSession() {
    static TFindSession session;
    return session;
}

// Not a plain getter: outside a command it also resets the state when the selection has changed
// since the last command. Calls from the window, such as DetermineScope or IsLastMatch, therefore
// have this effect too. Within a command it only looks the entry up.
TDocSearchState& TFindSession::StateOf(TDoc& doc) {
    std::erase_if(docs_, [&](const std::unique_ptr<TDocEntry>& e) {
        return e->doc == &doc && e->serial != doc.SerialNumber;
    });
    for (auto& entry : docs_) {
        if (entry->doc != &doc) continue;
        // The user moved the selection since: the search starts over on the whole document. The commands' own
        // moves do not count.
        if (!inCommand_ && !SameRanges(entry->left, SelectionOf(doc))) {
            // The old scope and match stay in place but are not used: PrepareScope refills the
            // scope for a whole-document search, and match counts only while hasMatch is set.
            // Refreshing left keeps the next call from resetting again.
            entry->state.kind = fsWholeDocument;
            entry->state.hasMatch = false;
            entry->left = SelectionOf(doc);
        }
        return entry->state;
    }
    docs_.push_back(std::make_unique<TDocEntry>(TDocEntry{&doc, doc.SerialNumber, {}, SelectionOf(doc)}));
    return docs_.back()->state;
}

// Any reference obtained from StateOf for this document dangles afterwards.
void TFindSession::Forget(TDoc& doc) {
    std::erase_if(docs_, [&](const std::unique_ptr<TDocEntry>& e) { return e->doc == &doc; });
}

std::wstring TFindSession::InvalidMessage(const wchar_t* which, const std::wstring& error) const {
    std::wstring text = std::wstring(L"The \"") + which + L"\" pattern is invalid.";
    if (!error.empty()) text += L"\r\r" + error;
    return text;
}

bool TFindSession::CheckPatterns(bool silent) {
    // silent holds back only the message; the window is still brought up on the tab concerned.
    // Returning false lets each caller write the refusal as a single return.
    auto refuse = [&](const std::wstring& text, bool focusReplace) {
        if (ui.showWindow) ui.showWindow(focusReplace ? ftReplace : ftFind, focusReplace);
        if (!silent && ui.inform) ui.inform(text);
        return false;
    };
    // An empty "Find what" is acceptable only if the format is switched on and names something; a
    // format that is set but switched off does not count.
    const bool formatSearch = useFindFormat && !IsFindFormatEmpty(findFormat);
    if (findText.empty() && !formatSearch) {
        if (!longLayout) return refuse(L"Please specify text to find.", false);
        if (useFindFormat)
            return refuse(L"Please either specify text to find, or use the buttons below the \"Find what\" box to "
                          L"specify a format pattern to search for.",
                          false);
        return refuse(L"Please either specify text to find, or check \"Format\" below the \"Find what\" box and "
                      L"specify a format pattern to search for.",
                      false);
    }
    const TFindOptions options = Options();
    const TFindWhatOptions what{.wildcards = options.wildcards,
                                .wholeWords = options.wholeWords,
                                .paragraphCriteria = formatSearch && HasParagraphCriteria(findFormat)};
    std::wstring error;
    if (!CompileFindWhat(findText, what, patterns_->find, error))
        return refuse(InvalidMessage(L"Find what", error), false);
    return true;
}

// Call after CheckPatterns has succeeded: the replacement is compiled against patterns_->find, and
// the groups it uses are marked there. Compiling "Find what" again calls for compiling this one
// again too.
bool TFindSession::CheckReplacePattern() {
    std::wstring error;
    if (CompileReplaceWith(replaceText, Options().wildcards, patterns_->find, patterns_->replace, error)) return true;
    if (ui.showWindow) ui.showWindow(ftReplace, true);
    if (ui.inform) ui.inform(InvalidMessage(L"Replace with", error));
    return false;
}

// True only while the single selected range is exactly the target of the last match. Several
// ranges, or a selection extended by one character, no longer qualify.
bool TFindSession::IsLastMatch(TDoc& doc) {
    const TDocSearchState& state = StateOf(doc);
    return state.hasMatch && doc.HasSingleRangeSelection() && DocRangesEqual(*doc.Selection->GetRange(0), state.match);
}

TFindScopeKind TFindSession::DetermineScope(TDoc& doc) {
    TDocSearchState& state = StateOf(doc);
    // A search in a selection or in the remainder keeps its kind. With only a caret, or with the
    // last match still selected, the kind is whole document at this point and is returned as such.
    if (state.kind != fsWholeDocument || !doc.HasSelection() || IsLastMatch(doc)) return state.kind;
    TDocRangeRec editable;
    doc.GetEditableTextRange(editable);
    const TCompoundFragment& sel = *doc.Selection;
    if (sel.GetCount() == 1 && DocRangesEqual(*sel.GetRange(0), editable)) return fsWholeDocument;
    const TDocRangeRec& range = *sel.GetRange(0);
    if (sel.GetCount() > 1 || range.StartPos.ParIndex != range.EndPos.ParIndex) return fsSelection;
    std::wstring text;
    doc.GetRangeTextInParW(range, 0, text);
    // Example: a selected phrase of 40 characters and three words leaves the search on the whole
    // document, while a sentence of 40 characters and eight words goes on to the comparison with
    // "Find what".
    if (range.EndPos.CharIndex - range.StartPos.CharIndex < kShortSelection && WordCount(text) < kFewWords)
        return fsWholeDocument;
    // A selection equal to "Find what" is taken for a previous match.
    doc.GetRangeTextInParW(range, tfFindPattern, text);
    return text != findText ? fsSelection : fsWholeDocument;
}

// Cutting the hidden parts out can split the editable text into several ranges, which is why the
// scope is a list even for the whole document. It is rebuilt from the present text, not adjusted.
void TFindSession::SetScopeToEditableText(TDoc& doc, TDocSearchState& state) {
    TDocRangeRec editable;
    doc.GetEditableTextRange(editable);
    TPooledFragment list;
    list->SetSingleRange(editable.StartPos.ParIndex, editable.StartPos.CharIndex, editable.EndPos.ParIndex,
                         editable.EndPos.CharIndex);
    doc.RemoveHiddenRanges(*list);
    state.scope.clear();
    for (int k = 0; k < list->GetCount(); ++k) state.scope.push_back(*list->GetRange(k));
}

bool TFindSession::SelectionOffersScopeChoice(TDoc& doc) {
    if (!doc.HasSelection()) return false;
    for (int k = 0; k < doc.Selection->GetCount(); ++k) {
        const TDocRangeRec& r = *doc.Selection->GetRange(k);
        if (r.StartPos.ParIndex != r.EndPos.ParIndex) continue;
        const int32_t length = r.EndPos.CharIndex - r.StartPos.CharIndex;
        if (length >= kShortSelection) continue;
        // One short range of this kind settles the answer for the whole selection, whereas ranges
        // across paragraphs or of 128 characters and more are passed over.
        if (length <= 1) return false;
        // The word is looked up one character after the start. With a word at 10 to 15, the
        // selections 10 to 13 and 12 to 15 lie inside it and end with false; 10 to 15 is the full
        // word and does not.
        TDocPosRec second = r.StartPos;
        ++second.CharIndex;
        TWordRec word{};
        doc.GetWordAt(second, word);
        if (word.Length <= 0 || word.Pos.ParIndex != r.StartPos.ParIndex) continue;
        const int32_t start = r.StartPos.CharIndex, end = r.EndPos.CharIndex;
        const int32_t wordStart = word.Pos.CharIndex, wordEnd = wordStart + word.Length;
        if ((start == wordStart && end < wordEnd) || (start > wordStart && start < wordEnd && end <= wordEnd))
            return false;
    }
    return true;
}

// Sets kind, scope and caret together. When a selection or its remainder is already being
// searched, neither branch below applies, so the stored scope and the caret stay and the series
// goes on where it was.
void TFindSession::PrepareScope(TDoc& doc) {
    TDocSearchState& state = StateOf(doc);
    TFindScopeKind kind = DetermineScope(doc);
    // The window's choice decides for a selection that is neither a search under way nor the last match.
    if (state.kind == fsWholeDocument && doc.HasSelection() && !IsLastMatch(doc) && ui.scopeChoice) {
        // The window's answer overrides the proposal in both directions; -1 leaves the proposal of
        // DetermineScope standing.
        const int chosen = ui.scopeChoice();
        if (chosen == 0) kind = fsWholeDocument;
        if (chosen == 1) kind = fsSelection;
    }
    const bool backward = Options().backward;
    if (state.kind == fsWholeDocument && kind == fsSelection) {
        // The ranges are copied before MoveCaret drops the selection. They are sorted because Span
        // and the choice of the starting end take front() as the first and back() as the last in
        // the document.
        state.scope = SelectionOf(doc);
        std::sort(state.scope.begin(), state.scope.end(),
                  [](const TDocRangeRec& a, const TDocRangeRec& b) { return CompareDocRanges(a, b) < 0; });
        state.kind = fsSelection;
        MoveCaret(doc, backward ? FindPosOf(state.scope.back().EndPos) : FindPosOf(state.scope.front().StartPos));
    } else if (kind == fsWholeDocument) {
        state.kind = fsWholeDocument;
        SetScopeToEditableText(doc, state);
        // Everything selected: the search begins at the top.
        if (doc.HasSingleRangeSelection() && state.scope.size() == 1 &&
            DocRangesEqual(*doc.Selection->GetRange(0), state.scope.front()) && !IsLastMatch(doc))
            MoveCaret(doc, {state.scope.front().StartPos.ParIndex, 0});
    }
}

// The outer bounds only, gaps between ranges included. The scope must be non-empty and in document
// order.
TDocRangeRec TFindSession::Span(TDoc&, const TDocSearchState& state) {
    return {state.scope.front().StartPos, state.scope.back().EndPos};
}

// The walk is bounded by whole paragraphs; the finer limits come from the scope ranges given to
// the subject. Needs patterns compiled by CheckPatterns and a scope set by PrepareScope. The match
// is selected here, so callers need not do it on success.
bool TFindSession::SearchFrom(TDoc& doc, TFindPos scan, TFindPos reference, TFindResult& result) {
    TDocSearchState& state = StateOf(doc);
    TDocFindSubject subject(doc);
    if (useFindFormat) subject.SetCriteria(findFormat);
    TPooledFragment scope;
    scope->SetCount(static_cast<int>(state.scope.size()));
    for (size_t k = 0; k < state.scope.size(); ++k) *scope->GetRange(static_cast<int>(k)) = state.scope[k];
    subject.SetScope(scope.get());
    TFindEngine engine(patterns_->find, Options());
    const TDocRangeRec span = Span(doc, state);
    TFindWalk walk;
    walk.scan = scan;
    walk.reference = reference;
    walk.firstPar = span.StartPos.ParIndex;
    walk.lastPar = span.EndPos.ParIndex;
    walk.cancelled = EscOf;
    walk.cancelContext = &ui;
    result = engine.Search(subject, walk);
    if (result.found) SelectMatch(doc, result);
    return result.found;
}

void TFindSession::SelectMatch(TDoc& doc, const TFindResult& result) {
    TDocSearchState& state = StateOf(doc);
    doc.ClearSelection();
    doc.Select(result.targetStart.par, result.targetStart.chr, result.targetEnd.par, result.targetEnd.chr);
    TDocPosRec end{};
    SetDocPos(result.targetEnd.par, result.targetEnd.chr, end);
    end.LineIndex = kLineToLookUp;
    // Flags 0 here, in contrast to MoveCaret, which asks for the selection to be cleared: the
    // match has just been selected and must stay so.
    doc.SetCaretPos(end, 0);
    doc.ScrollCaretIntoView(smTwoLines);
    state.hasMatch = true;
    state.match = DocRangeOf(result.targetStart, result.targetEnd);
    // With "foo|bar" found in "foobar", match covers "bar" and whole covers "foobar". Replace
    // needs the latter to find the same match again.
    state.whole = DocRangeOf(result.wholeStart, result.wholeEnd);
}

// On a yes it moves the caret to the other end and advances the scope: selection to remainder,
// remainder to whole document. Only a further pass over the whole document counts as a wrap. On a
// no, neither caret nor state changes.
bool TFindSession::AskContinueSearch(TDoc& doc) {
    if (wrapCount_ > kMaxWraps || (ui.escPressed && ui.escPressed()) || (ui.browsing && ui.browsing())) return false;
    TDocSearchState& state = StateOf(doc);
    TDocRangeRec editable;
    doc.GetEditableTextRange(editable);
    // A document of one empty paragraph has no other end to go to.
    if (editable.EndPos.ParIndex == editable.StartPos.ParIndex && doc.GetParLength(editable.StartPos.ParIndex) <= 1)
        return false;
    const bool inSelection = state.kind == fsSelection;
    const bool yes = ui.confirm && ui.confirm(inSelection ? kAskSearchRemainder : kAskRelaunchSearch);
    if (!yes) return false;
    const int32_t last = editable.EndPos.ParIndex;
    // Backward starts at the last position within the last paragraph: length 5 gives character 4,
    // and the max keeps length 0 at character 0.
    MoveCaret(doc, Options().backward ? TFindPos{last, std::max(0, doc.GetParLength(last) - 1)}
                                      : FindPosOf(editable.StartPos));
    if (state.kind == fsSelection) {
        // The remainder is the editable text less the ranges searched. A selection in the middle
        // of the text leaves two ranges, one before it and one after.
        TPooledFragment rest;
        rest->SetCount(static_cast<int>(state.scope.size()));
        for (size_t k = 0; k < state.scope.size(); ++k) *rest->GetRange(static_cast<int>(k)) = state.scope[k];
        doc.ComplementRanges(*rest, editable);
        state.scope.clear();
        for (int k = 0; k < rest->GetCount(); ++k) state.scope.push_back(*rest->GetRange(k));
        state.kind = fsRemainder;
    } else if (state.kind == fsRemainder) {
        state.kind = fsWholeDocument;
        SetScopeToEditableText(doc, state);
    } else {
        ++wrapCount_;
    }
    return true;
}

void TFindSession::ReturnToSearchStart(TDoc& doc) {
    if (!doc.SearchStart || doc.SearchStart->GetRange(0)->StartPos.ParIndex == kUndefined) return;
    const TDocPosRec marker = doc.SearchStart->GetRange(0)->StartPos;
    TDocRangeRec editable;
    doc.GetEditableTextRange(editable);
    // The text may have become shorter since the marker was set, after a Replace All for instance.
    // A marker in paragraph 12 of a text now ending at paragraph 9 leads to paragraph 9, and the
    // character is then limited to that paragraph's length.
    const int32_t par = std::clamp(marker.ParIndex, editable.StartPos.ParIndex, editable.EndPos.ParIndex);
    const int32_t chr = std::clamp(marker.CharIndex, 0, std::max(0, doc.GetParLength(par) - 1));
    MoveCaret(doc, {par, chr});
    doc.ScrollCaretIntoView(smTwoLines);
}

bool TFindSession::FindNext(TDoc& doc) {
    TCommandRun run(*this, doc);
    if (!CheckPatterns(false)) return false;
    doc.SetSearchStart();
    // Both values are taken before PrepareScope, which may move the caret and drop the selection;
    // they decide at the end what is put back if nothing is found.
    const std::vector<TDocRangeRec> before = SelectionOf(doc);
    const bool wasLastMatch = IsLastMatch(doc);
    wrapCount_ = 0;
    AddToHistory(findHistory, findText);
    PrepareScope(doc);
    TDocSearchState& state = StateOf(doc);
    const bool backward = Options().backward;

    // Read again because PrepareScope may have moved the caret. Forward goes on after the
    // selection's end; backward scans from one character before its start, so a start at character
    // 7 gives 6.
    const std::vector<TDocRangeRec> now = SelectionOf(doc);
    TFindPos reference = FindPosOf(now.front().StartPos);
    TFindPos scan = backward ? TFindPos{reference.par, reference.chr - 1} : FindPosOf(now.back().EndPos);
    TDocRangeRec span = Span(doc, state);
    // Tells whether the first pass already starts at the scope's own beginning for its direction
    // and so covers all of it. In that case a failed whole-document search ends without asking to
    // start again.
    bool atEdge = backward ? reference.par == span.EndPos.ParIndex && reference.chr >= span.EndPos.CharIndex - 1
                           : scan == FindPosOf(span.StartPos);
    bool found = false;
    TFindResult result;
    for (;;) {
        // From a caret in mid-text, a failed first pass asks, the second runs from the other end
        // with atEdge set, and a second failure stops. From a selection the passes are selection,
        // remainder, whole document, each after a yes.
        found = SearchFrom(doc, scan, reference, result);
        if (found || result.cancelled) break;
        if (atEdge && state.kind == fsWholeDocument) break;
        if (!AskContinueSearch(doc)) break;
        span = Span(doc, state);
        scan = FindPosOf(doc.CaretPos);
        reference = backward ? FindPosOf(span.EndPos) : scan;
        atEdge = true;
    }
    if (found) PlayEventSound(kFoundTextSound);
    if (!found) {
        // A selection the search moved away from comes back; otherwise the caret goes back where the series began.
        const bool browsing = ui.browsing && ui.browsing();
        // If the last match was still selected, the caret returns to where the series began
        // instead, since that selection was the search's own and not the user's.
        if (!wasLastMatch && !IsDocRangeEmpty(before.front()) && !SameRanges(before, SelectionOf(doc)))
            Restore(doc, before);
        else if (!browsing)
            ReturnToSearchStart(doc);
        if (!result.cancelled && !browsing && ui.inform) ui.inform(kNothingFoundMessage);
    }
    findRan = true;
    lastAction = faFindNext;
    return found;
}

void TFindSession::Replace(TDoc& doc, bool findNext) {
    TCommandRun run(*this, doc);
    if (!CheckPatterns(false) || !CheckReplacePattern()) return;
    doc.SetSearchStart();
    wrapCount_ = 0;
    AddToHistory(findHistory, findText);
    AddToHistory(replaceHistory, replaceText);
    if (doc.HasSingleRangeSelection() && !IsDocRangeEmpty(*doc.Selection->GetRange(0))) {
        const TDocRangeRec selected = *doc.Selection->GetRange(0);
        const TDocSearchState& state = StateOf(doc);
        // For the last match the search starts at the whole match, contexts included: with
        // "foo|bar" a search starting at the selected "bar" would miss the "foo" it requires. Any
        // other selection is tried from its own start.
        const TFindPos scan = FindPosOf(IsLastMatch(doc) ? state.whole.StartPos : selected.StartPos);
        // The selection is replaced only when it is what a search from there finds, in either direction.
        TFindOptions forward = Options();
        forward.backward = false;
        TFindEngine engine(patterns_->find, forward);
        TDocFindSubject subject(doc);
        if (useFindFormat) subject.SetCriteria(findFormat);
        TFindWalk walk;
        walk.scan = scan;
        walk.firstPar = scan.par;
        walk.lastPar = selected.EndPos.ParIndex;
        walk.cancelled = EscOf;
        walk.cancelContext = &ui;
        const TFindResult r = engine.Search(subject, walk);
        if (r.found && DocRangesEqual(DocRangeOf(r.targetStart, r.targetEnd), selected)) {
            const TDocRangeRec target = DocRangeOf(r.targetStart, r.targetEnd);
            const TFindFormat* format = ReplaceFormat();
            // A replacement that only formats passes by both checks on paragraph marks below.
            const bool formatOnly = IsFormatOnlyReplacement(patterns_->replace, format);
            if (!formatOnly && doc.RangeHasNoteEnd(target)) {
                if (ui.inform) ui.inform(kNoteEndReplaceMessage);
            } else if (!formatOnly && TargetTakesFinalMark(doc, r)) {
                if (ui.inform) ui.inform(kStoryEndReplaceMessage);
            } else {
                TStateFlagScope keep(doc, sfKeepFindInSelection, true);
                RunRecordedChange(doc, {.nameIndex = onFindReplace, .changeScope = false},
                                  [&] { ApplyReplacement(doc, engine, patterns_->replace, r, format); });
                // Drops the selection at the caret the replacement left, so that the Find Next
                // below starts from a single position.
                MoveCaret(doc, FindPosOf(doc.CaretPos));
            }
        }
    }
    // Runs as a nested command and sets lastAction to Find Next, so the assignment below has to
    // come after it for "repeat last" to replace again.
    if (findNext) FindNext(doc);
    replaceRan = true;
    lastAction = faReplace;
}

bool TFindSession::FindOrReplaceAll(TDoc& doc, bool replace) {
    TCommandRun run(*this, doc);
    // Refused patterns return true, because false is reserved for a run ended by Esc.
    if (!CheckPatterns(false) || (replace && !CheckReplacePattern())) return true;
    doc.SetSearchStart();
    AddToHistory(findHistory, findText);
    bool cancelled = false;
    if (replace) {
        AddToHistory(replaceHistory, replaceText);
        PrepareScope(doc);
        const TDocSearchState& state = StateOf(doc);
        TReplaceAllRun run;
        run.askContinue = [this] { return ui.confirm && ui.confirm(kAskRelaunchSearch); };
        run.askRemainder = [this] { return ui.confirm && ui.confirm(kAskSearchRemainder); };
        run.cancelled = EscOf;
        run.cancelContext = &ui;
        if (useFindFormat) run.findFormat = &findFormat;
        run.replaceFormat = ReplaceFormat();
        if (state.kind == fsSelection) run.selection = state.scope;
        const bool backward = Options().backward;
        // A searched selection is replaced in full, whichever match of it the last Find Next left selected.
        TDocPosRec from = doc.CaretPos;
        // The starting end follows the direction: the scope's end for backward, its start for
        // forward. Without a searched selection, the user's own selection gives it in the same
        // way, and failing that the caret.
        if (state.kind == fsSelection)
            from = backward ? state.scope.back().EndPos : state.scope.front().StartPos;
        else if (doc.HasSelection())
            from = backward ? doc.Selection->GetRange(doc.Selection->GetCount() - 1)->EndPos
                            : doc.Selection->GetRange(0)->StartPos;
        const TReplaceAllOutcome outcome = ReplaceAll(doc, patterns_->find, patterns_->replace, Options(), from, run);
        cancelled = outcome.cancelled;
        if (outcome.replaced > 0) ReturnToSearchStart(doc);
        const std::wstring message = ReplaceAllMessage(outcome);
        if (!message.empty() && ui.inform) ui.inform(message);
        replaceRan = true;
        lastAction = faReplaceAll;
    } else {
        // The scope of the search (a searched selection, else the editable text without its hidden parts), with
        // the find format; nothing found leaves the selection as it was.
        const std::vector<TDocRangeRec> before = SelectionOf(doc);
        const TDocPosRec caretBefore = doc.CaretPos;
        PrepareScope(doc);
        TSelectAllRun run;
        if (useFindFormat) run.findFormat = &findFormat;
        run.scope = StateOf(doc).scope;
        run.cancelled = EscOf;
        run.cancelContext = &ui;
        const TSelectAllOutcome outcome = SelectAllMatches(doc, patterns_->find, Options(), run);
        if (outcome.selected == 0) {
            if (!SameRanges(before, SelectionOf(doc))) Restore(doc, before);
            // The caret is put back separately, with flags 0, since it need not have been at the
            // end of the selection where reselecting would leave it.
            TDocPosRec caret = caretBefore;
            caret.LineIndex = kLineToLookUp;
            doc.SetCaretPos(caret, 0);
        }
        cancelled = outcome.cancelled;
        const std::wstring message = SelectAllMessage(outcome);
        if (!message.empty() && ui.inform) ui.inform(message);
    }
    // Both commands deal with their scope in one go, so the next command chooses a scope afresh
    // instead of continuing in this one.
    StateOf(doc).kind = fsWholeDocument;
    return !cancelled;
}

// The next-commands fall back to the window's tab until their command has run once, or when there
// is no document. Repeating needs no earlier run: with no last action it does a Find Next.
void TFindSession::ExecuteFindCommand(TDoc* doc, TFindCommandKind kind) {
    auto show = [&](TFindTab tab) {
        if (ui.showWindow) ui.showWindow(tab, false);
    };
    switch (kind) {
        case fkFindNext:
            if (findRan && doc) FindNext(*doc);
            else show(ftFind);
            break;
        case fkReplaceNext:
            if (replaceRan && doc) Replace(*doc);
            else show(ftReplace);
            break;
        case fkRepeatLast:
            if (!doc) break;
            if (lastAction == faReplace) Replace(*doc);
            else if (lastAction == faReplaceAll) FindOrReplaceAll(*doc, true);
            else FindNext(*doc);
            break;
        case fkReplaceAllNext:
            if (replaceRan && doc) FindOrReplaceAll(*doc, true);
            else show(ftReplace);
            break;
    }
}

// boxText is the session's own text and may be rewritten. With "Bar", "foo" in the history and
// "FOO" typed, "foo" moves to the top and into the box unless Exact match is on. Callers compile
// the patterns first, so the current search still uses what was typed.
void TFindSession::AddToHistory(std::vector<std::wstring>& history, std::wstring& boxText) {
    if (boxText.empty()) return;
    const bool exact = Options().exactMatch;
    const auto same = [&](const std::wstring& item) {
        return CompareStringInLocaleW(CompareLocale(), !exact, item.c_str(), static_cast<int>(item.size()),
                                      boxText.c_str(), static_cast<int>(boxText.size())) == 0;
    };
    const auto at = std::find_if(history.begin(), history.end(), same);
    if (at != history.end() && at == history.begin()) return;  // on top already: the box keeps what was typed
    if (at != history.end()) {
        // Rotating only the part up to the entry found lifts it to the top and keeps the order of
        // the others.
        std::rotate(history.begin(), at, at + 1);
    } else {
        while (!history.empty() && static_cast<int>(history.size()) >= std::max(1, historyLength)) history.pop_back();
        // The trimming above made room for this one: a limit of 30 cuts to 29 first, and a limit
        // of 0 or less still keeps one entry.
        history.insert(history.begin(), boxText);
    }
    boxText = history.front();
}

// Null means no formatting is applied. Otherwise the pointer refers to the session's own member,
// so later changes to the format show through it.
const TFindFormat* TFindSession::ReplaceFormat() const {
    return useReplaceFormat && !IsFindFormatEmpty(replaceFormat) ? &replaceFormat : nullptr;
}
