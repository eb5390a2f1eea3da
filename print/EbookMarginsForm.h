// "Page margins": the four page margins and their unit that a book's style sheet carries when the eBook dialog
// asks for them. OK writes the e-book options directly; the eBook dialog's Cancel puts them back.
#pragma once
#include <string>

#include "framework/dialogs/FormEx.h"

class TComboBox;
class TEdit;
class TLabel;

inline constexpr const char* kEbookMarginInvalidMessage = "The specified number is invalid.";

// A margin as typed: "," or "." as the decimal point, a number of at least 0; false for anything else.
bool IsValidEbookMargin(const std::string& text);
// The margin as stored, with "." as the decimal point.
std::string StoredEbookMargin(const std::string& text);

class TEbookPgMargForm : public TStdDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TEbookPgMargForm(TComponent* owner);

    // Fills the unit list and the edits from the options (margins shown with the locale's decimal point).
    void LoadOptions();
    // The four edits and the unit into the options.
    void StoreOptions();
    // True when the edit holds a margin; otherwise it is focused and the warning shown.
    bool CheckMarginEdit(TEdit* edit);
    // OK goes on only when top, left, right and bottom pass, in that order.
    void ButtonsClick(TObject* sender) override;

    TLabel* TopLbl = nullptr;
    TEdit* TopEdt = nullptr;
    TLabel* LeftLbl = nullptr;
    TEdit* LeftEdt = nullptr;
    TLabel* UnitLbl = nullptr;
    TComboBox* UnitCmbBx = nullptr;
    TLabel* RightLbl = nullptr;
    TEdit* RightEdt = nullptr;
    TLabel* BottomLbl = nullptr;
    TEdit* BottomEdt = nullptr;
};

// The dialog read from its resource and filled from the options; the caller owns it.
TEbookPgMargForm* NewEbookPgMargForm();
// Runs the dialog modally; OK stores the margins and the unit.
void ShowEbookMarginsDialog();
