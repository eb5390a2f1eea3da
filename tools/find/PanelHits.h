// The find pane's search: every hit of "Find what" in a document, collected in idle time slices, each hit with
// its whole match and a line of context for the pane's result list. The hits belong to the document they were
// found in and are shown by its painter as the find highlight.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/DocPos.h"
#include "tools/find/FindMatcher.h"
#include "tools/find/FindPattern.h"

class TDoc;
class TFindSession;
struct TFindFormat;

// The longest part of a context line before it is shortened word by word.
constexpr int32_t kContextPartLength = 32;
// One time slice of the search of a document: the clock is read only every so many steps, so the slice is given
// less than the 100 ms it may take.
constexpr uint32_t kPanelSliceMs = 90;

struct TPanelHits {
    std::unique_ptr<TCompoundFragment> list;  // the hits' target ranges; its first empty range until the first hit
    std::vector<TDocRangeRec> whole;          // each hit's whole match, contexts included
    std::vector<std::wstring> contexts;       // one context line per hit
    TFindPos resume{};                        // where the next slice starts; par -1 when the document is done
    bool started = false;
    bool collapsed = false;                   // the document's hits are hidden under its header

    int32_t Count() const { return static_cast<int32_t>(whole.size()); }
    bool Done() const { return started && resume.par < 0; }
};

// The hits of a document, made empty on first use; a document made later at the same address gets its own.
TPanelHits& PanelHitsOf(TDoc& doc);
// The existing hits, nil when the document has none.
TPanelHits* FindPanelHits(TDoc& doc);
// The document's hits are dropped and its painter no longer shows them (the document closes).
void ForgetPanelHits(TDoc& doc);
// Empties the hits so that the next slice starts over from the top, and hands the list to the painter.
void RestartPanelHits(TDoc& doc, TPanelHits& hits);
// The hits are current: started, and the painter's copy was not dropped since (an edit, a collapsed heading).
bool PanelHitsCurrent(TDoc& doc);

// The pane's compiled "Find what" and "Replace with". The find pane shows a pattern error instead of a message
// box: the message is the text the window's check would show ("Please specify text to find." and the like).
struct TPanelPatterns {
    TPattern find, replace;
    bool findValid = false, replaceValid = false;
    std::wstring message;
};
TPanelPatterns CompilePanelPatterns(const TFindSession& session);

// One time slice of the search of a document (main text and notes; not headers and footers; nothing hidden):
// hits are appended from the resume position until the deadline (GetTickCount64 value; 0 none) or the end.
// The matcher itself watches the deadline, so one long paragraph with a pattern that backtracks hard does not
// hold the slice up; the next slice starts where this one stopped. True when the document is done.
bool CollectPanelHits(TDoc& doc, TPattern& find, const TFindOptions& options, const TFindFormat* findFormat,
                      TPanelHits& hits, uint64_t deadline);

// The context line of a hit: the text before (grey), the hit (bold) and the text after (grey), each part cut to
// about kContextPartLength characters on word boundaries.
std::wstring BuildHitContextLine(TDoc& doc, const TDocRangeRec& hit);
// Cuts a part longer than the limit word by word, from its start (the text before: "\u00A0...\u00A0" in front)
// or from its end (" ... " after it); a cut that would leave fewer than 9 characters is not made.
// clipped: the part was already cut short where it was read (the dots are added whatever its length).
std::wstring ShortenContextText(std::wstring text, bool fromStart, bool clipped = false);

// Replace All of the pane in one document: from its start, forward, without questions or messages, one undoable
// step; the number of replacements (0 after a pattern error).
int32_t PanelReplaceAll(TDoc& doc, TFindSession& session, bool (*cancelled)(void*) = nullptr,
                        void* cancelContext = nullptr);
