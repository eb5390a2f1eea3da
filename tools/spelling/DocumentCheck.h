// The interactive spellcheck of a document (F7): every misspelt or doubled word of the selection, or of the
// editable text from the caret round to it, is shown in the spellcheck dialog; changes undo as one step.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "document/words/Words.h"
#include "foundation/Seam.h"
#include "foundation/interaction/AskUser.h"

class TDoc;
class TSpellchecker;

// What the dialog is shown and gives back. Texts are in the spellchecker's code page.
struct TSpellcheckDialogRequest {
    TSpellchecker* spellchecker = nullptr;
    int32_t language = 0;
    std::string word;  // the document word, or the pair with its spaces for a doubled word
    bool doubled = false;
    std::vector<std::string> suggestions;
    std::string replacement;  // in: the first suggestion; out: what replaces the word
    bool caretWordOnly = false;  // only the word at the caret is checked (no Ignore)
    bool wholeDocumentAsked = false;  // out: the user wants the whole document checked instead (Change All)
};
// The dialog's answers.
enum TSpellcheckAnswer : int { saLeave = 0, saReplace = 1, saStop = 3 };

// The dialog, built above the writing tools. Until installed no word is shown and the check stops at the
// first misspelling it finds.
struct TSpellcheckDialogServices {
    int (*showDialog)(TSpellcheckDialogRequest& request) = nullptr;
    // A message the user may switch off, by its optional-message id: the modal result. Until installed a plain
    // box of the kind and buttons asks.
    int (*optionalMessage)(const std::string& text, TMsgKind kind, uint16_t buttons, uint8_t id) = nullptr;
    // The language chooser (titled "Language", its help topic) starting on `language`: true with the choice.
    // Until installed nothing is chosen.
    bool (*chooseLanguage)(int32_t& language) = nullptr;
};

// The command system, for walking the headers and footers as the user would.
struct TDocumentCheckServices {
    // Runs a command on the active document (header and footer mode, show next, switch between header and
    // footer). Until installed the check offers no walk through the headers and footers.
    void (*runCommand)(int32_t command) = nullptr;
};

struct TDocumentCheckResult {
    int32_t changes = 0;
    int32_t words = 0;  // words met, with or without a language
    bool stopped = false;
    int32_t wordsWithoutLanguage = 0;
    bool wholeDocumentAsked = false;  // a check of the word at the caret gave way to one of the whole document
    bool closeForInstaller = false;   // a spellchecker's installer was accepted: the program closes so it runs
};

// The word replaced by the text as typed (one undo step; linked to the previous one when asked); answers the
// change in the paragraph's length.
int32_t ReplaceWordInDocument(TDoc& doc, const TWordRec& word, const std::wstring& text, bool linkToPrevious);

// The check as the Spellcheck command runs it, with its questions and its closing message. From the spelling
// menu only the selected word at the caret is meant: its dialog asks before Change All widens it.
TDocumentCheckResult CheckDocumentSpelling(TDoc& doc, bool fromSpellingMenu = false);
