// Spelling in a document's text: the word the spellchecker takes at a position, the marks of a checked span,
// the word being typed (left unmarked until the caret leaves it) and the background pass that walks the whole
// text a slice at a time and tells the status bar what it found.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "document/words/Words.h"
#include "tools/spelling/WordBoundaries.h"

class TDoc;
class TSpellchecker;

// TDocSpellState::State: what the status bar shows.
enum TSpellCheckState : uint8_t {
    scsDisabled = 0,
    scsNotStarted = 1,      // click to start
    scsNoMisspellings = 2,  // complete
    scsNoLanguage = 3,      // complete; text of no language or without a spellchecker
    scsMisspellings = 4,    // complete with potential misspellings
    scsChecking = 5,        // in progress (also: restart requested)
};

constexpr int32_t kLanguageCheckNotStarted = 2147483647;
// Spellcheck "Flags2": doubled words are reported.
constexpr uint16_t kReportDoubledWords = 0x40;

// A document's spelling bookkeeping: where the background pass stands, what it found, and the word being typed.
struct TDocSpellState {
    int32_t DocSerial = 0;  // the document it belongs to (a freed document's address may come back)
    uint8_t State = scsChecking;
    bool MisspellingsFound = false;
    bool NoLanguageFound = false;
    bool TypingPending = false;  // TypingWord is the word being typed
    int32_t CurrentPar = 0, CurrentOffset = 0;  // where the background pass resumes
    TWordRec TypingWord{};
    uint32_t TypingTime = 0;  // tick of the last typing
    bool MarksNeedRepaint = false;  // found while the pass had not started: repainted on the next refresh
    uint32_t CaretCheckTime = 0;    // tick of the last check of the word at the caret
    // The wrong-language measurement: kLanguageCheckNotStarted, then the paragraph being measured (counting
    // down), negative once every paragraph is measured.
    int32_t LanguageCheckCountdown = kLanguageCheckNotStarted;
    bool LanguageAsked = false;         // the question is asked once per document
    bool LanguageCheckPending = false;  // armed: measure, then perhaps ask
};
// The document's state, made on first use; forgotten when the document closes.
TDocSpellState& DocSpellState(TDoc& doc);
const TDocSpellState* FindDocSpellState(const TDoc& doc);
// Documents closing leave the table (from the service's installation until its removal).
void WatchClosingDocuments(bool on);

// The mark kind of a misspelt word: red, as the painter's colour.
constexpr int32_t kMisspellingMarkKind = 255;

enum TSpellVerdict : uint8_t { svCorrect, svMisspelt, svNoSpellchecker, svSkipped };

// The word at or after the position within the paragraph (addresses passed over); false when none starts
// before `limit`.
bool FindSpellWord(TDoc& doc, int32_t parIndex, int32_t charIndex, int32_t limit, TSpellWord& out);
// Checks the word with its language's spellchecker (loading it); suggestions (may be nil) receive what the
// spellchecker offers, or the replacement of a Change All word.
TSpellVerdict CheckSpellWord(TDoc& doc, const TSpellWord& w, TSpellchecker** used,
                             std::vector<std::string>* suggestions, bool* autoReplace = nullptr);
// The word is the one being typed.
bool IsTypingWord(const TDoc& doc, const TWordRec& word);

// Checks the span of the paragraph: misspelt words get a mark, words without a spellchecker the special kind,
// the word being typed nothing; the span counts as checked. Answers the misspellings found.
int32_t CheckParagraphSpan(TDoc& doc, int32_t parIndex, int32_t start, int32_t end);

// The misspelt words of [start, end) of the paragraph as the spellchecker sees them, whatever language the text
// is marked with; nothing is marked. `end` moves past a word it cuts. Words the spellchecker's code page cannot
// hold count as misspelt: they are no words of its language.
int32_t CountMisspellingsWith(TDoc& doc, TSpellchecker& s, int32_t parIndex, int32_t start, int32_t& end);

// Checking starts again from the document's start (nothing while sfNoSpellRestart is set).
void RestartDocumentSpellCheck(TDoc& doc);
// After a typed character: a separator checks the word before it at once, a word character makes the word at
// the caret the pending one.
void CheckWhileTyping(TDoc& doc, bool afterSeparator);
// The caret moved: a pending word the caret has left is checked and repainted.
void CheckTypedWord(TDoc& doc);
// The pending word checked where it stands, the caret in it or not (typing paused long enough).
void CheckPendingWordNow(TDoc& doc);

// The document's marks are repainted, unless the pass has not started (then they wait, flagged).
void RefreshSpellMarks(TDoc& doc);
// Spelling as you type: the word at the caret becomes the pending word; with `repaint` a pending word on a line
// above the caret's is repainted up to the caret's line.
void DocCheckWordAtCaret(TDoc& doc, bool repaint);

// Selects the first misspelt word after the caret in the editable text, wrapping round to its start; false
// (nothing moved) when there is none.
bool SelectNextMisspelling(TDoc& doc);

// One background slice over the active story's text from where the last one stopped, for at most `budgetMs`
// (the paragraphs already checked are passed over without looking at their words). Its pieces are 32 characters
// and it checks one at least, whatever the budget. When the text is done the state becomes complete with or
// without misspellings; false when there is nothing left to do.
bool SpellcheckBackgroundStep(TDoc& doc, uint32_t budgetMs);
// Inside a background slice (a box it raises lets the window paint): the painters show stored marks only.
bool BackgroundPassRunning();
