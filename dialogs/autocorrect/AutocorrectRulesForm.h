// "Smart Space Management": which punctuation takes a space before it and which one after it, shown as rows of
// the characters themselves, and the two spacing switches of a language.
#pragma once
#include <string>

#include "dialogs/format/FormatDlgForm.h"

class TAutocorrectLangOptions;
class TCheckBox;
class TEdit;
class TLabel;

class TAutocorrectRulesForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TAutocorrectRulesForm(TComponent* owner);

    TLabel* RightAdjLbl = nullptr;
    TEdit* RightAdjEdt = nullptr;
    TLabel* LeftAdjLbl = nullptr;
    TEdit* LeftAdjEdt = nullptr;
    TCheckBox* TwoSpacesChkBx = nullptr;
    TCheckBox* NonbrSpcsChkBx = nullptr;
};

// The characters the two rows show: those with no "no space" entry in SepR (upper row) and SepL (lower row),
// separated by blanks.
std::string SpaceBeforeRow(const TAutocorrectLangOptions& options);
std::string SpaceAfterRow(const TAutocorrectLangOptions& options);
// Takes the rows back: a separator in a row takes a space on that side, one missing does not; characters that do
// not separate words are ignored.
void TakeSpacingRows(TAutocorrectLangOptions& options, const std::string& before, const std::string& after);

// True when OK closed it, the options then changed.
bool ShowSmartSpaceDialog(TAutocorrectLangOptions& options);
