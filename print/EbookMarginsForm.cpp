// The e-book page margins dialog.
#include "print/EbookMarginsForm.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/TextCodecs.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Edit.h"
#include "framework/controls/Label.h"
#include "framework/dialogs/DlgButtons.h"

namespace {

// Lets the user edit the four e-book page margins and their shared unit, which live in the
// load/save options. NewEbookPgMargForm builds the form and copies the options into it; OK passes
// the edits through the validity check, and ShowEbookMarginsDialog stores them only after the
// dialog closes with OK. Margins stay text throughout, with a point for checking and storing and
// the locale's separator for display. The stored unit is an index into this table, so reordering
// its entries would change the meaning of saved settings.
constexpr const char* kMarginUnits[] = {"%", "in", "cm", "em", "pt", "px"};
constexpr int kMarginUnitCount = 6;

// A comma counts as a decimal point, not as a thousands separator: "1,000" becomes "1.000", which
// is one.
std::string WithPoint(std::string text) {
    for (char& c : text)
        if (c == ',') c = '.';
    return text;
}

}  // namespace

// Plain decimals only: the text goes into the style sheet as typed, where an exponent or a trailing point would
// not be a length.
bool IsValidEbookMargin(const std::string& text) {
    const std::string number = WithPoint(text);
    // The character set also bars signs and spaces, and the first and last point differ when there
    // are two. So "0", ".5" and "1,25" pass, while "-1", "5." and "1.2.3" fail.
    if (number.empty() || number.back() == '.' || number.find_first_not_of("0123456789.") != std::string::npos ||
        number.find('.') != number.rfind('.'))
        return false;
    char* end = nullptr;
    const double value = std::strtod(number.c_str(), &end);
    // A run of digits too long for a double becomes infinity, which isfinite turns away.
    return end && *end == '\0' && std::isfinite(value) && value >= 0;
}

std::string StoredEbookMargin(const std::string& text) {
    return WithPoint(text);
}

const TClassInfo& TEbookPgMargForm::StaticClass() {
    static const TClassInfo info(
        "TEbookPgMargForm", &TStdDlgForm::StaticClass(), FormCreator<TEbookPgMargForm>(), {},
        {PublishField<&TEbookPgMargForm::TopLbl>("TopLbl"), PublishField<&TEbookPgMargForm::TopEdt>("TopEdt"),
         PublishField<&TEbookPgMargForm::LeftLbl>("LeftLbl"), PublishField<&TEbookPgMargForm::LeftEdt>("LeftEdt"),
         PublishField<&TEbookPgMargForm::UnitLbl>("UnitLbl"), PublishField<&TEbookPgMargForm::UnitCmbBx>("UnitCmbBx"),
         PublishField<&TEbookPgMargForm::RightLbl>("RightLbl"), PublishField<&TEbookPgMargForm::RightEdt>("RightEdt"),
         PublishField<&TEbookPgMargForm::BottomLbl>("BottomLbl"),
         PublishField<&TEbookPgMargForm::BottomEdt>("BottomEdt")});
    return info;
}

TEbookPgMargForm::TEbookPgMargForm(TComponent* owner) : TStdDlgForm(owner) {}

void TEbookPgMargForm::LoadOptions() {
    const TLoadSaveOptions& o = Options().loadSave;
    TStrings& units = UnitCmbBx->Items();
    units.Clear();
    for (const char* unit : kMarginUnits) units.Add(unit);
    // A stored index outside the table selects entry 2, "cm".
    UnitCmbBx->SetItemIndex(o.ebookMargUnit < kMarginUnitCount ? o.ebookMargUnit : 2);
    LeftEdt->SetText(UseDecimalSeparator(o.ebookMargL));
    RightEdt->SetText(UseDecimalSeparator(o.ebookMargR));
    TopEdt->SetText(UseDecimalSeparator(o.ebookMargT));
    BottomEdt->SetText(UseDecimalSeparator(o.ebookMargB));
}

void TEbookPgMargForm::StoreOptions() {
    TLoadSaveOptions& o = Options().loadSave;
    const int32_t unit = UnitCmbBx->GetItemIndex();
    // With nothing selected the index is -1, and the stored unit stays as it was.
    if (unit >= 0 && unit < kMarginUnitCount) o.ebookMargUnit = static_cast<uint8_t>(unit);
    // The texts are not checked here; ButtonsClick has to have passed them first.
    o.ebookMargL = StoredEbookMargin(LeftEdt->GetCaption());
    o.ebookMargR = StoredEbookMargin(RightEdt->GetCaption());
    o.ebookMargT = StoredEbookMargin(TopEdt->GetCaption());
    o.ebookMargB = StoredEbookMargin(BottomEdt->GetCaption());
}

bool TEbookPgMargForm::CheckMarginEdit(TEdit* edit) {
    if (IsValidEbookMargin(edit->GetCaption())) return true;
    edit->SetFocus();
    MsgBoxWarning(kEbookMarginInvalidMessage);
    return false;
}

void TEbookPgMargForm::ButtonsClick(TObject* sender) {
    auto* button = dynamic_cast<TDlgButton*>(sender);
    if (button && button->Kind() == dbOK) {
        for (TEdit* edit : {TopEdt, LeftEdt, RightEdt, BottomEdt})
            if (!CheckMarginEdit(edit)) {
                // Clearing the result and skipping the inherited handler keeps the dialog open at
                // the first bad edit, so one click gives one warning.
                SetModalResult(mrNone);
                return;
            }
    }
    TStdDlgForm::ButtonsClick(sender);
}

TEbookPgMargForm* NewEbookPgMargForm() {
    RegisterClassList({&TEbookPgMargForm::StaticClass(), &TLabel::StaticClass(), &TEdit::StaticClass(),
                       &TComboBox::StaticClass()});
    TEbookPgMargForm* form = NewForm<TEbookPgMargForm>(nullptr);
    form->LoadOptions();
    return form;
}

void ShowEbookMarginsDialog() {
    std::unique_ptr<TEbookPgMargForm> form(NewEbookPgMargForm());
    if (form->ShowModal() == mrOK) form->StoreOptions();
}
