// The find pane's hits of each document and the slices that collect them.
#include "tools/find/PanelHits.h"

#include <windows.h>

#include <algorithm>

#include "document/Doc.h"
#include "foundation/Constants.h"
#include "layout/view/DocView.h"
#include "layout/view/FindHighlight.h"
#include "tools/find/DocFindSubject.h"
#include "tools/find/DocReplace.h"
#include "tools/find/FindFormat.h"
#include "tools/find/FindSession.h"

namespace {

// A cut that would leave fewer characters than this is not made.
constexpr int32_t kShortestContextCut = 9;
// Between the markup's grey (15) and bold (12) runs.
constexpr wchar_t kContextGreyRun = 15, kContextBoldRun = 12;

struct TPanelDocHits {
    TDoc* doc;
    int32_t serial;
    TPanelHits hits;
};

std::vector<std::unique_ptr<TPanelDocHits>>& PanelHitTable() {
    static std::vector<std::unique_ptr<TPanelDocHits>> table;
    return table;
}

TPanelDocHits* PanelHitEntry(TDoc& doc) {
    for (auto& e : PanelHitTable())
        if (e->doc == &doc && e->serial == doc.SerialNumber) return e.get();
    return nullptr;
}

// A paragraph's text for a context line: no paragraph mark, and no control characters, which the result box
// would read as its markup.
// A part is read no further than this from the hit: shortening keeps far less, and a long paragraph read whole
// for each of its hits would make collecting them slow.
constexpr int32_t kContextReach = 200;
enum TContextClip { ccNone, ccKeepEnd, ccKeepStart };

std::wstring ContextText(TDoc& doc, int32_t par, int32_t from, int32_t to, TContextClip clip = ccNone,
                         bool* clipped = nullptr) {
    TDocFindSubject subject(doc);
    const std::wstring_view text = subject.ParText(par);
    const int32_t length = std::max<int32_t>(0, static_cast<int32_t>(text.size()) - 1);
    from = std::clamp(from, 0, length);
    to = std::clamp(to, from, length);
    if (to - from > kContextReach && clip != ccNone) {
        if (clip == ccKeepEnd) from = to - kContextReach;
        else to = from + kContextReach;
        if (clipped) *clipped = true;
    }
    std::wstring shown;
    shown.reserve(static_cast<size_t>(to - from));
    for (wchar_t c : text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from))) {
        if (c >= 32) {
            shown += c;
            continue;
        }
        switch (c) {
            case scNoBreakSpace: shown += L'\u00A0'; break;
            case scNoBreakHyphen: shown += L'\u2011'; break;
            case scEmDash: shown += L'\u2014'; break;
            case scEnDash: shown += L'\u2013'; break;
            case scOptionalHyphen: break;  // not shown where it does not break a line
            default: shown += L' '; break;  // tabs, breaks, spaces, objects
        }
    }
    return shown;
}

int32_t ParTextLength(TDoc& doc, int32_t par) {
    return std::max<int32_t>(0, doc.GetParLength(par) - 1);
}

void TrimContextLeft(std::wstring& s) {
    s.erase(0, s.find_first_not_of(L' '));
}

void TrimContextRight(std::wstring& s) {
    const size_t last = s.find_last_not_of(L' ');
    s.erase(last == std::wstring::npos ? 0 : last + 1);
}

bool IsContextWordChar(wchar_t c) {
    return IsCharAlphaNumericW(c) != 0;
}

// The length of the word cut at one end: a run of letters and digits with the character next to it, or one
// other character.
size_t ContextCutLength(const std::wstring& s, bool fromStart) {
    const size_t n = s.size();
    size_t run = 0;
    if (fromStart) {
        while (run < n && IsContextWordChar(s[run])) ++run;
    } else {
        while (run < n && IsContextWordChar(s[n - 1 - run])) ++run;
    }
    if (run == 0) return 1;
    return std::min(n, run + 1);
}

bool InSameStory(TDoc& doc, int32_t a, int32_t b) {
    return b >= 0 && b < doc.GetParCount() && doc.GetStoryOfPar(a) == doc.GetStoryOfPar(b);
}

// A part and the next paragraph's text joined by a line break when the part is short.
std::wstring JoinedContext(std::wstring first, const std::wstring& second) {
    if (static_cast<int32_t>(first.size()) <= kContextPartLength) first += L'\r' + second;
    return first;
}

}  // namespace

TPanelHits& PanelHitsOf(TDoc& doc) {
    if (TPanelDocHits* e = PanelHitEntry(doc)) return e->hits;
    std::erase_if(PanelHitTable(), [&](const std::unique_ptr<TPanelDocHits>& e) { return e->doc == &doc; });
    PanelHitTable().push_back(std::make_unique<TPanelDocHits>(TPanelDocHits{&doc, doc.SerialNumber, {}}));
    TPanelHits& hits = PanelHitTable().back()->hits;
    hits.list = std::make_unique<TCompoundFragment>();
    return hits;
}

TPanelHits* FindPanelHits(TDoc& doc) {
    TPanelDocHits* e = PanelHitEntry(doc);
    return e ? &e->hits : nullptr;
}

void ForgetPanelHits(TDoc& doc) {
    if (TPanelDocHits* e = PanelHitEntry(doc)) {
        if (doc.View().FindMatches == e->hits.list.get()) doc.View().FindMatches = nullptr;
        doc.View().FindMatchesValid = 0;
    }
    std::erase_if(PanelHitTable(), [&](const std::unique_ptr<TPanelDocHits>& e) { return e->doc == &doc; });
}

void RestartPanelHits(TDoc& doc, TPanelHits& hits) {
    if (!hits.list) hits.list = std::make_unique<TCompoundFragment>();
    hits.list->Clear();
    hits.whole.clear();
    hits.contexts.clear();
    hits.resume = {};
    hits.started = true;
    TDocView& view = doc.View();
    // Stale hits that the painter showed go from the screen.
    if (view.FindHighlightShown) ClearFindHighlight(doc);
    view.FindMatches = hits.list.get();
    view.FindMatchesValid = 1;
}

bool PanelHitsCurrent(TDoc& doc) {
    const TPanelHits* hits = FindPanelHits(doc);
    const TDocView& view = doc.View();
    return hits && hits->started && view.FindMatchesValid && view.FindMatches == hits->list.get();
}

TPanelPatterns CompilePanelPatterns(const TFindSession& session) {
    TPanelPatterns p;
    const bool formatSearch = session.useFindFormat && !IsFindFormatEmpty(session.findFormat);
    if (session.findText.empty() && !formatSearch) {
        if (!session.longLayout)
            p.message = L"Please specify text to find.";
        else if (session.useFindFormat)
            p.message = L"Please either specify text to find, or use the buttons below the \"Find what\" box to "
                        L"specify a format pattern to search for.";
        else
            p.message = L"Please either specify text to find, or check \"Format\" below the \"Find what\" box and "
                        L"specify a format pattern to search for.";
        return p;
    }
    const TFindOptions options = session.Options();
    const TFindWhatOptions what{.wildcards = options.wildcards,
                                .wholeWords = options.wholeWords,
                                .paragraphCriteria = formatSearch && HasParagraphCriteria(session.findFormat)};
    std::wstring error;
    if (!CompileFindWhat(session.findText, what, p.find, error)) {
        p.message = L"The \"Find what\" pattern is invalid.";
        if (!error.empty()) p.message += L"\r\r" + error;
        return p;
    }
    p.findValid = true;
    std::wstring replaceError;
    p.replaceValid = CompileReplaceWith(session.replaceText, options.wildcards, p.find, p.replace, replaceError);
    return p;
}

bool CollectPanelHits(TDoc& doc, TPattern& find, const TFindOptions& options, const TFindFormat* findFormat,
                      TPanelHits& hits, uint64_t deadline) {
    if (!hits.started) RestartPanelHits(doc, hits);
    if (hits.Done()) return true;
    // Main text, footnotes and endnotes lie before the headers and footers.
    const int32_t lastPar = doc.GetStoryLastPar(stEndnotes);
    if (hits.resume.par > lastPar) {
        hits.resume = {-1, 0};
        return true;
    }
    TFindOptions forward = options;
    forward.backward = false;
    TFindEngine engine(find, forward);
    TDocFindSubject subject(doc);
    if (findFormat) subject.SetCriteria(*findFormat);
    TFindWalk walk;
    walk.scan = hits.resume;
    walk.firstPar = hits.resume.par;
    walk.lastPar = lastPar;
    walk.deadline = deadline;
    // The slice's hits join the list at its end in one step: adding them one by one moves the whole list each time.
    std::vector<TDocRangeRec> found;
    auto flush = [&] {
        if (found.empty()) return;
        const int first = hits.whole.size() == found.size() ? 0 : hits.list->GetCount();
        hits.list->SetCount(first + static_cast<int>(found.size()));
        for (size_t k = 0; k < found.size(); ++k) *hits.list->GetRange(first + static_cast<int>(k)) = found[k];
        found.clear();
    };
    struct TFlushOnExit {
        decltype(flush)& f;
        ~TFlushOnExit() { f(); }
    } flushOnExit{flush};
    for (;;) {
        const TFindResult r = engine.Search(subject, walk);
        if (r.found) {
            const TDocRangeRec target = DocRangeOf(r.targetStart, r.targetEnd);
            found.push_back(target);
            hits.whole.push_back(DocRangeOf(r.wholeStart, r.wholeEnd));
            hits.contexts.push_back(BuildHitContextLine(doc, target));
            // An empty match moves the walk on by one character.
            TFindPos next = r.resume;
            if (next <= walk.scan) next = {walk.scan.par, walk.scan.chr + 1};
            if (next.chr >= doc.GetParLength(next.par)) next = {next.par + 1, 0};
            walk.scan = next;
            if (walk.scan.par > lastPar) break;
            walk.firstPar = walk.scan.par;
            if (deadline && GetTickCount64() >= deadline) {
                hits.resume = walk.scan;
                return false;
            }
            continue;
        }
        if (r.timedOut) {
            hits.resume = r.resume;
            return false;
        }
        break;
    }
    hits.resume = {-1, 0};
    return true;
}

std::wstring ShortenContextText(std::wstring text, bool fromStart, bool clipped) {
    bool cut = clipped;
    while (static_cast<int32_t>(text.size()) > kContextPartLength) {
        const size_t n = ContextCutLength(text, fromStart);
        if (static_cast<int32_t>(text.size() - n) < kShortestContextCut) break;
        if (fromStart) {
            text.erase(0, n);
        } else {
            text.erase(text.size() - n);
        }
        cut = true;
    }
    if (!cut) return text;
    return fromStart ? std::wstring(L"\u00A0...\u00A0") + text : text + L" ... ";
}

std::wstring BuildHitContextLine(TDoc& doc, const TDocRangeRec& hit) {
    const int32_t sp = hit.StartPos.ParIndex, sc = hit.StartPos.CharIndex;
    const int32_t ep = hit.EndPos.ParIndex, ec = hit.EndPos.CharIndex;
    // The hit: to the end of its first paragraph, and the next paragraph's start when that is short.
    bool foundClipped = false, beforeClipped = false, afterClipped = false;
    std::wstring found;
    if (ep == sp) {
        found = ContextText(doc, sp, sc, ec, ccKeepStart, &foundClipped);
    } else {
        found = ContextText(doc, sp, sc, ParTextLength(doc, sp), ccKeepStart, &foundClipped);
        if (static_cast<int32_t>(found.size()) <= kContextPartLength) {
            std::wstring second =
                ContextText(doc, sp + 1, 0, sp + 1 == ep ? ec : ParTextLength(doc, sp + 1), ccKeepStart, &foundClipped);
            TrimContextRight(second);
            found = JoinedContext(found, second);
        }
    }
    // The text before: a hit at a paragraph's start shows the end of the paragraph before it.
    std::wstring before = ContextText(doc, sp, 0, sc, ccKeepEnd, &beforeClipped);
    if (sc == 0 && sp > 0 && InSameStory(doc, sp, sp - 1)) {
        std::wstring previous = ContextText(doc, sp - 1, 0, ParTextLength(doc, sp - 1), ccKeepEnd, &beforeClipped);
        TrimContextLeft(previous);
        before = previous + L'\r' + before;
    }
    // The text after: a hit ending at its paragraph's end shows the start of the next one.
    std::wstring after = ContextText(doc, ep, ec, ParTextLength(doc, ep), ccKeepStart, &afterClipped);
    if (ec >= ParTextLength(doc, ep) && InSameStory(doc, ep, ep + 1))
        after = JoinedContext(after,
                              ContextText(doc, ep + 1, 0, ParTextLength(doc, ep + 1), ccKeepStart, &afterClipped));
    std::wstring line;
    line += kContextGreyRun;
    line += ShortenContextText(before, true, beforeClipped);
    line += kContextGreyRun;
    line += kContextBoldRun;
    line += ShortenContextText(found, false, foundClipped);
    line += kContextBoldRun;
    line += kContextGreyRun;
    line += ShortenContextText(after, false, afterClipped);
    line += kContextGreyRun;
    return line;
}

int32_t PanelReplaceAll(TDoc& doc, TFindSession& session, bool (*cancelled)(void*), void* cancelContext) {
    TPanelPatterns patterns = CompilePanelPatterns(session);
    if (!patterns.findValid || !patterns.replaceValid) return 0;
    TFindOptions options = session.Options();
    options.backward = false;
    TReplaceAllRun run;
    run.cancelled = cancelled;
    run.cancelContext = cancelContext;
    if (session.useFindFormat && !IsFindFormatEmpty(session.findFormat)) run.findFormat = &session.findFormat;
    if (session.useReplaceFormat && !IsFindFormatEmpty(session.replaceFormat))
        run.replaceFormat = &session.replaceFormat;
    TDocRangeRec editable;
    doc.GetEditableTextRange(editable);
    // From the start: no second pass, so no question.
    const TReplaceAllOutcome outcome =
        ReplaceAll(doc, patterns.find, patterns.replace, options, editable.StartPos, run);
    return outcome.replaced;
}
