// The find commands a user runs one after another: Find Next in either direction with the question at the end of
// the scope, the single Replace, Replace All and Find & Select All as commands, and the command entry that runs
// the last action again. The options, both patterns and both formats live here, process-wide, so the commands run
// without a window; the window shows and sets them. Questions, messages and the window are reached through
// TFindUi, so the whole series runs in tests without windows.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/DocPos.h"
#include "tools/find/FindFormat.h"
#include "tools/find/FindOptions.h"

class TDoc;
struct TFindPos;
struct TFindResult;
struct TReplaceAllOutcome;

// How much of a document a search covers.
enum TFindScopeKind : uint8_t {
    fsWholeDocument = 0,
    fsSelection = 1,
    fsRemainder = 2,  // the rest of the document after a searched selection
};

// The last command the window ran, which "Redo last Find/Replace operation" runs again.
enum TFindAction : uint8_t {
    faFindNext = 0,
    faReplace = 1,
    faReplaceAll = 3,
    faNone = 4,
};

// The kinds of ExecuteFindCommand: the command system's find commands.
enum TFindCommandKind : uint8_t {
    fkFindNext = 0,
    fkReplaceNext = 1,
    fkRepeatLast = 2,
    fkReplaceAllNext = 3,
};

// The window's tabs.
enum TFindTab : uint8_t { ftFind = 0, ftReplace = 1 };

// The optional confirmations the end of a scope asks.
constexpr int kAskSearchRemainder = 37;
constexpr int kAskRelaunchSearch = 19;

// The most items a box's history keeps.
constexpr int kMaxFindHistory = 30;

// What the commands need of the program around them; every member may be left empty (no question: No).
struct TFindUi {
    std::function<bool(int optionalId)> confirm;  // the optional confirmation's own text
    std::function<void(const std::wstring& text)> inform;
    // The window shown on a tab, its "Replace with" box focused when focusReplace.
    std::function<void(TFindTab tab, bool focusReplace)> showWindow;
    std::function<bool()> escPressed;
    // A browse-by-object command runs the search: no question at the end, no message, no return to the start.
    std::function<bool()> browsing;
    // The scope the window's choice names while it offers one: 0 whole document, 1 selection, -1 no choice.
    std::function<int()> scopeChoice;
};

// A document's search state: the scope and the match the last search selected.
struct TDocSearchState {
    TFindScopeKind kind = fsWholeDocument;
    std::vector<TDocRangeRec> scope;  // in document order
    bool hasMatch = false;
    TDocRangeRec match{};  // the target the last search selected
    TDocRangeRec whole{};  // the root's match, contexts included
};

class TFindSession {
public:
    TFindSession();
    ~TFindSession();
    TFindSession(const TFindSession&) = delete;
    TFindSession& operator=(const TFindSession&) = delete;

    // The window's state.
    std::wstring findText, replaceText;
    uint8_t optionFlags = 0;  // TFindFlags
    bool longLayout = false;
    bool useFindFormat = false, useReplaceFormat = false;
    TFindFormat findFormat, replaceFormat;
    std::vector<std::wstring> findHistory, replaceHistory;  // the top item first
    int historyLength = kMaxFindHistory;
    TFindUi ui;

    // Flags of the command series: once a command ran, the command system's next-commands run without the window.
    bool findRan = false, replaceRan = false;
    TFindAction lastAction = faNone;

    TFindOptions Options() const { return FindOptionsOfFlags(optionFlags); }

    // Patterns checked (and compiled) before every command; shows the window and says why unless silent.
    bool CheckPatterns(bool silent);
    bool CheckReplacePattern();

    // The scope a search of the document would take (0 or 1; the current kind while a search is under way).
    TFindScopeKind DetermineScope(TDoc& doc);
    // The selection may be taken either for a search text or for the scope, so the window offers the choice:
    // not when one of its ranges is a short part of one paragraph holding at most one character or lying inside
    // a single word.
    bool SelectionOffersScopeChoice(TDoc& doc);
    // Fixes the scope before a search (the window's choice, when it offers one, over the proposal) and moves the
    // caret to where the walk begins.
    void PrepareScope(TDoc& doc);
    bool IsLastMatch(TDoc& doc);

    // True when a match was selected.
    bool FindNext(TDoc& doc);
    // Replaces the selection when it is the match the search finds there, then (unless told not to) Find Next.
    void Replace(TDoc& doc, bool findNext = true);
    // Replace All and Find & Select All with their messages; false after Esc.
    bool FindOrReplaceAll(TDoc& doc, bool replace);
    void ExecuteFindCommand(TDoc* doc, TFindCommandKind kind);
    // True when the search is to go on from the other end.
    bool AskContinueSearch(TDoc& doc);
    void ReturnToSearchStart(TDoc& doc);

    // The text goes to the top of its history; an entry equal to it (ignoring case unless Exact match) moves up
    // and the box shows that entry.
    void AddToHistory(std::vector<std::wstring>& history, std::wstring& boxText);

    TDocSearchState& StateOf(TDoc& doc);
    // A closed document's state goes.
    void Forget(TDoc& doc);

private:
    bool SearchFrom(TDoc& doc, TFindPos scan, TFindPos reference, TFindResult& result);
    void SelectMatch(TDoc& doc, const TFindResult& result);
    void SetScopeToEditableText(TDoc& doc, TDocSearchState& state);
    TDocRangeRec Span(TDoc& doc, const TDocSearchState& state);
    // The replace format when "Format" is on under "Replace with" and one is set.
    const TFindFormat* ReplaceFormat() const;
    std::wstring InvalidMessage(const wchar_t* which, const std::wstring& error) const;

    struct TDocEntry;
    class TCommandRun;
    bool inCommand_ = false;
    std::vector<std::unique_ptr<TDocEntry>> docs_;
    struct TPatterns;
    std::unique_ptr<TPatterns> patterns_;  // the compiled "Find what" and "Replace with"
    int wrapCount_ = 0;
};

// The one session of the process.
TFindSession& FindSession();

// The messages of the commands.
extern const wchar_t* const kNoteEndReplaceMessage;
extern const wchar_t* const kStoryEndReplaceMessage;
