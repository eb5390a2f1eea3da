// "Smart Space Management": which punctuation takes a space before it and which one after it, shown as rows of
// the characters themselves, and the two spacing switches of a language.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/format/FormatDlgForm.h"

class TAutocorrectLangOptions;
class TCheckBox;
class TCommandBarButton;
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
    // "Character map" beside each row, made when the symbols window can be asked.
    TCommandBarButton* RightCharMapBtn = nullptr;
    TCommandBarButton* LeftCharMapBtn = nullptr;

    void AddCharMapButtons();

private:
    void CharMapClick(TEdit& row);
};

// A row with the character added at its end (after a space unless the row is empty or begins with one), or as
// it was when the character is below "!" or in it already; at: where the character stands, npos for none.
struct TRowWithChar {
    std::string row;
    size_t at;
};
TRowWithChar RowWithChar(const std::string& row, char c);
// The characters the symbols window offers for the rows: the separators with a shown form, as UTF-16.
std::vector<uint16_t> SpacingSymbolChoices();

// The characters the two rows show: those with no "no space" entry in SepR (upper row) and SepL (lower row),
// separated by blanks.
std::string SpaceBeforeRow(const TAutocorrectLangOptions& options);
std::string SpaceAfterRow(const TAutocorrectLangOptions& options);
// Takes the rows back: a separator in a row takes a space on that side, one missing does not; characters that do
// not separate words are ignored.
void TakeSpacingRows(TAutocorrectLangOptions& options, const std::string& before, const std::string& after);

// True when OK closed it, the options then changed.
bool ShowSmartSpaceDialog(TAutocorrectLangOptions& options);
