// "Customize Hyphenation: %s": the user's hyphenated words of one language. Typing a word finds it in the list;
// Add puts a new word in its sorted place, Replace gives a listed word the typed hyphenation.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "framework/dialogs/FormEx.h"

class TButton;
class TEdit;
class TLabel;
class TListBox;

class TCustomizeHyphForm : public TFormEx {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TCustomizeHyphForm(TComponent* owner);

    void AfterFormLoad() override;
    void Open(const std::vector<std::string>& words, const std::vector<std::string>& patterns, int32_t language,
              const std::string& text);
    // The typed text without spaces, with single hyphens and none at either end.
    std::string NormalizePattern() const;
    std::vector<std::string> Patterns() const;
    void UpdateControls();
    // The list's lines, one per line with CR LF after each; and the list from such a text.
    std::string ListText() const;
    void LoadText(const std::string& text);

    TLabel* InfoLbl = nullptr;
    TLabel* PatternLbl = nullptr;
    TLabel* ExampleLbl = nullptr;
    TEdit* PatternEdt = nullptr;
    TButton* AddBtn = nullptr;
    TListBox* PatternLstBx = nullptr;
    TButton* DelBtn = nullptr;
    TButton* D = nullptr;  // &Load from File...
    TButton* E = nullptr;  // &Save to File...
    TButton* F = nullptr;  // OK
    TButton* G = nullptr;  // Cancel
    std::vector<std::string> Words;  // the list's words without hyphens, item i belonging to list item i
    bool Ready = false;
    bool FromListClick = false;

private:
    void AddBtnClick();
    void DelBtnClick();
    void PatternLstBxClick();
    void LoadBtnClick();
    void SaveBtnClick();
    void OKBtnClick();
    int32_t SelectedIndex();
};

// The name "Save to File..." proposes in folder: "Hyphenation Patterns %d.txt" with the smallest free number.
std::string ProposedPatternsFileName(const std::string& folder);
