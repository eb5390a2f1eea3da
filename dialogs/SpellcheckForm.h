// The spellcheck dialog: the misspelt (or doubled) word, a replacement with the suggestions, and what to do
// with the word: change it here or everywhere, ignore it once or for the run, or add it or its replacement to
// a user dictionary. Made at its first use and kept.
#pragma once
#include <cstdint>
#include <string>

#include "framework/dialogs/FormEx.h"

class TButton;
class TComboBox;
class TEditW;
class TLabel;
class TListBox;
class TSpellchecker;
struct TSpellcheckDialogRequest;

class TSpellcheckForm : public TFormEx {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TSpellcheckForm(TComponent* owner);

    // Fills the controls for the word and wires the buttons; then the form is run modally.
    void Prepare(TSpellcheckDialogRequest& request);
    // After the modal run: the dialog's answer, the replacement written into the request.
    int Answer(int modalResult);

    // By the sender's tag: 0 Change, 1 Change All, 2 Ignore, 3 Ignore All, 4 Add Document Word, 5 Add Suggested
    // Replacement, 6 Edit, 7 Cancel.
    void ButtonClick(TObject* sender);
    void SuggestionClick(TObject* sender);
    void UpdateHints();
    // The spellchecker has a user dictionary, or the user agreed to create one.
    bool EnsureUserDictionary();

    TLabel* MisspeltWordLbl = nullptr;
    TEditW* MisspeltWordEdt = nullptr;
    TLabel* A = nullptr;
    TEditW* RplcWithEdt = nullptr;
    TListBox* SuggestLstBx = nullptr;
    TButton* ChangeBtn = nullptr;
    TButton* ChangeAllBtn = nullptr;
    TButton* IgnoreBtn = nullptr;
    TButton* IgnoreAllBtn = nullptr;
    TButton* AddToLexBtn = nullptr;
    TButton* AddReplacementToLexBtn = nullptr;
    TComboBox* LexCmbBx = nullptr;
    TButton* EditLexBtn = nullptr;
    TButton* CancelBtn = nullptr;

    uint8_t ReplaceWord = 0;  // 1: the document word is replaced by the replacement

private:
    std::string Word() const;         // in the spellchecker's code page
    std::string Replacement() const;  // likewise
    void Finish(uint8_t replace);

    TSpellcheckDialogRequest* request_ = nullptr;
    bool createDictionary_ = false;  // the user agreed to a new dictionary: the next addition makes it
};

// The dialog's answer for the request (TSpellcheckAnswer): shown modally over the bottom of the main window.
int ShowSpellcheckDialog(TSpellcheckDialogRequest& request);
// The kept form (nil before the first use), and its release at shut-down.
TSpellcheckForm* SpellcheckFormInstance();
void FreeSpellcheckForm();
