// The language dialogs: the chooser of one language (recently used ones first, "<none>" when offered) and
// "Default Language", the language a document gives to all new text. Languages with a spellchecker carry its
// glyph; a line under the last recent language separates the history from the rest.
#pragma once
#include <climits>
#include <cstdint>
#include <string>

#include "framework/dialogs/FormEx.h"

class TCheckBox;
class TComboBox;
class TButton;
class TDoc;
class TListBox;

// ChooseLanguage's flags.
constexpr uint8_t kLangChoiceOfferNone = 0x02;       // "<none>" (1024) listed after the recent languages
constexpr uint8_t kLangChoiceAlwaysConfirm = 0x04;  // true on OK even when the language stays the same
constexpr int32_t kNoLanguageChosen = INT32_MIN;
constexpr int32_t kHelpLanguage = 16000;  // the help topic of the language chooser

class TChooseLangForm : public TStdDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TChooseLangForm(TComponent* owner);

    void AfterFormLoad() override;
    // The entries for the language and flags, the first one of the language selected.
    void Open(int32_t language, uint8_t flags);
    // The id of the selected entry, kNoLanguageChosen when none is.
    int32_t SelectedLanguage();

    TListBox* LangLstBx = nullptr;

private:
    int historyCount_ = 0;
};

class TDefLangForm : public TStdDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TDefLangForm(TComponent* owner);

    void AfterFormLoad() override;
    // The document's default language shown (none: the check box off and the user's locale preselected).
    void Open(int32_t language);
    // The selected language while the check box is on, else 0.
    int32_t ChosenLanguage();

    TCheckBox* DefLangChkBx = nullptr;
    TComboBox* LangCmbBx = nullptr;
    TButton* DefBtn = nullptr;

private:
    int historyCount_ = 0;
};

// The chooser titled `caption`: true with `language` set when OK (or a double click) confirmed a choice that
// differs from it, or any choice with kLangChoiceAlwaysConfirm; the choice moves to the front of the history.
bool ChooseLanguage(int32_t& language, uint8_t flags, const std::string& caption, int32_t helpContext);
// "Default Language" on the document: OK sets its default language (0: none) as one undo step; a language other
// than none moves to the front of the history. False when cancelled.
bool ShowDefaultLanguageDialog(TDoc& doc);
