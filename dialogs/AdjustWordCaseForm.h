// "Add Word To Dictionary": before a word with capitals goes into a user dictionary the user says how it is
// capitalised: lower case with its capitalised forms, always a capital first letter, or always capitals.
#pragma once
#include <cstdint>
#include <string>

#include "framework/dialogs/FormEx.h"

class TLabel;
class TRadioButton;

// The three ways to store a word (in the language's code page): all lower case, capitalised (a capital after
// each hyphen too, and after an apostrophe in English and the elision languages), all capitals.
struct TWordCasePatterns {
    bool ask = false;  // one character, no capital or a part in mixed case (McDonald): stored as typed
    std::string lower, capitalised, upper;
    int preselected = 2;  // 2: capitalised, 3: capitals (the word has no lower-case letter)
};
TWordCasePatterns WordCasePatterns(const std::string& word, int32_t language);

class TAdjustWordCaseFrm : public TStdDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TAdjustWordCaseFrm(TComponent* owner);

    void Open(const TWordCasePatterns& patterns, int32_t language);
    // The form as the user left it: the chosen way.
    std::string Chosen() const;
    // A click on a label chooses the way above it; a double click also confirms.
    void LblClick(TObject* sender);
    void RadBtnDblClick(TObject* sender);

    TLabel* A = nullptr;
    TRadioButton* RadBtn1 = nullptr;
    TRadioButton* RadBtn2 = nullptr;
    TRadioButton* RadBtn3 = nullptr;
    TLabel* L1 = nullptr;
    TLabel* L2 = nullptr;
    TLabel* L3 = nullptr;

private:
    TWordCasePatterns patterns_;
};

// Asks how the word is stored when it needs asking; false when the user cancels. Installed as the spellchecker's
// word-case question.
bool AdjustWordCase(std::string& word, int32_t language);
