// Matching a compiled "Find what" against a text of paragraphs, and the walk that looks for the next match from a
// scan position in either direction. The text is read through TFindSubject, so the engine runs on a document or
// on plain strings alike.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "tools/find/FindOptions.h"
#include "tools/find/FindPattern.h"

struct TFindPos {
    int32_t par = 0;
    int32_t chr = 0;
    auto operator<=>(const TFindPos&) const = default;
};

// What a search reads. Each paragraph's text holds one unit per character, the special characters as their
// codes, the paragraph mark (or a cell or row end) last.
class TFindSubject {
public:
    virtual ~TFindSubject() = default;
    virtual int32_t ParCount() = 0;
    virtual std::wstring_view ParText(int32_t par) = 0;
    // Matches never run from one story into another, nor from one table paragraph into the next.
    virtual int32_t StoryOf(int32_t par) = 0;
    virtual bool IsTablePar(int32_t par) = 0;
    // The character separates words.
    virtual bool IsWordBreak(int32_t par, int32_t chr) = 0;
    // For the note-mark classes: 1 a footnote's reference mark, 2 an endnote's, 0 anything else.
    virtual int NoteKindAt(int32_t /*par*/, int32_t /*chr*/) { return 0; }
    // 1 inside footnotes, 2 inside endnotes, 0 elsewhere.
    virtual int NoteStoryKind(int32_t /*par*/) { return 0; }
    // The format criteria; true without criteria.
    virtual bool HasCriteria() { return false; }
    virtual bool ParMeetsCriteria(int32_t /*par*/) { return true; }
    virtual bool CharMeetsCriteria(int32_t /*par*/, int32_t /*chr*/) { return true; }
    // The position after a character lies in the search scope.
    virtual bool InScope(TFindPos /*after*/) { return true; }
};

struct TFindResult {
    bool found = false;
    bool timedOut = false;   // the deadline passed: resume at the resume position, which was not searched yet
    bool cancelled = false;  // the cancel test answered true
    TFindPos targetStart, targetEnd;  // the part between the context marks
    TFindPos wholeStart, wholeEnd;    // the root's match, contexts included
    TFindPos resume;                  // the target end when found, else where the walk stopped
};

// Limits of one walk: the paragraphs it may scan, a deadline and the cancel test (Esc).
struct TFindWalk {
    TFindPos scan;                 // the first position tried
    TFindPos reference{};          // backward: no match ends after it
    int32_t firstPar = 0;          // the scope's span
    int32_t lastPar = INT32_MAX;
    uint64_t deadline = 0;         // GetTickCount64 value; 0 for none
    bool (*cancelled)(void* context) = nullptr;  // polled at most every few thousand steps
    void* cancelContext = nullptr;
    // Told each paragraph the walk enters (the status bar's progress of a long search).
    void (*reached)(void* context, int32_t par) = nullptr;
    void* reachedContext = nullptr;
};

// Whether one pattern code matches one character: the classes, the note marks, exact codes, the space, dash and
// quote groups, else the comparison locale ignoring case and accents.
bool MatchPatternChar(uint16_t code, wchar_t ch, bool exact);

class TFindEngine {
public:
    TFindEngine(TPattern& pattern, const TFindOptions& options);
    ~TFindEngine();
    TFindEngine(const TFindEngine&) = delete;
    TFindEngine& operator=(const TFindEngine&) = delete;

    // The next match from walk.scan in the options' direction.
    TFindResult Search(TFindSubject& subject, const TFindWalk& walk);
    // The captured extent of group n (0-based) in the last match.
    bool GroupExtent(int32_t group, TFindPos& start, TFindPos& end) const;
    // Without the first-character filter, each position tried in full (the reference the fast path must equal).
    void SetPlainWalk(bool plain) { plainWalk_ = plain; }

private:
    class TMatcher;
    TPattern& pattern_;
    TFindOptions options_;
    bool plainWalk_ = false;
    std::vector<std::pair<TFindPos, TFindPos>> groups_;
    struct TMemo;
    std::unique_ptr<TMemo> memo_;
};
