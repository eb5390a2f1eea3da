// The line numbers dialog. Its edits are enabled only while numbering is on; the distance edit reads "Auto"
// for 0 (the automatic distance) and takes "Auto" typed in any case.
#include "dialogs/format/LineNumForm.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <memory>
#include <string>

#include "dialogs/format/FormatFormClasses.h"
#include "dialogs/format/UndefinedValues.h"
#include "foundation/HelpTopics.h"
#include "foundation/numbers/Units.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Label.h"
#include "framework/controls/ValEdit.h"

namespace {

const char* const kAutoText = "Auto";
// Twips, 22 inches; the edit's upper limit is this length in the current unit.
constexpr int32_t kMaxDistance = 31680;

bool IsAutoText(const std::string& text) {
    std::string lower = text;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char above 127 may give.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "auto";
}

// The value goes in first and the word after it, so that "Auto" replaces the 0. AfterFormLoad's
// OnParse turns the word back into 0.
void ShowDistance(TUpDownEdit& edit, int32_t twips) {
    edit.SetUnitValue(twips);
    if (twips == 0) edit.SetText(kAutoText);
}

}  // namespace

const TClassInfo& TLineNumForm::StaticClass() {
    using F = TLineNumForm;
    static const TClassInfo info(
        "TLineNumForm", &TFormatDlgForm::StaticClass(), FormCreator<F>(), {},
        {PublishField<&F::EnableChkBx>("EnableChkBx"), PublishField<&F::StartAtLbl>("StartAtLbl"),
         PublishField<&F::StartAtEdt>("StartAtEdt"), PublishField<&F::DistLbl>("DistLbl"),
         PublishField<&F::DistEdt>("DistEdt"), PublishField<&F::ModLbl>("ModLbl"), PublishField<&F::ModEdt>("ModEdt"),
         PublishField<&F::NumberingGrp>("NumberingGrp"), PublishField<&F::PageRadBtn>("PageRadBtn"),
         PublishField<&F::SectRadBtn>("SectRadBtn"), PublishField<&F::ContRadBtn>("ContRadBtn")});
    return info;
}

TLineNumForm::TLineNumForm(TComponent* owner) : TFormatDlgForm(owner) {}

void TLineNumForm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    SetHelpContext(kHelpLineNumbers);
    DistEdt->SetTailString(GetUnitSuffix());
    DistEdt->SetMin(0);
    DistEdt->SetMax(TwipsToCurrentUnit(kMaxDistance));
    // Handles "Auto" alone, as the value 0. For any other text it returns false and leaves value
    // untouched.
    DistEdt->OnParse = [](TObject*, const std::string& text, int32_t& value) {
        if (!IsAutoText(text)) return false;
        value = 0;
        return true;
    };
    // One handler serves all the controls and tells them apart by sender.
    const TNotifyEvent change = [this](TObject* sender) { ControlChange(sender); };
    EnableChkBx->OnClick = change;
    for (TUpDownEdit* edit : {StartAtEdt, DistEdt, ModEdt}) edit->OnValChange = change;
    for (TRadioButton* button : {PageRadBtn, SectRadBtn, ContRadBtn}) button->OnClick = change;
}

// Works on a copy in Rec, so the caller's record stays as it was until ShowLineNumbersDialog
// copies Rec back on OK.
void TLineNumForm::Open(const TLineNumberingRec& rec) {
    Rec = rec;
    Fill();
    ready_ = true;
}

void TLineNumForm::Fill() {
    // Without the guard, setting the controls one by one would run ControlChange and write
    // half-filled values into Rec.
    TReadyGuard guard(ready_);
    EnableChkBx->SetChecked(Rec.Step > 0);
    EnableControls();
    StartAtEdt->SetValue(Rec.Start);
    ShowDistance(*DistEdt, Rec.Distance);
    // A Step of 0 means numbering is off and is no count to show, so the edit shows 1 then.
    ModEdt->SetValue(std::max(1, Rec.Step));
    // Restart 0, 1 and 2 belong to these buttons in turn, as in ControlChange's table; any other
    // value leaves all three unchecked.
    PageRadBtn->SetChecked(Rec.Restart == 0);
    SectRadBtn->SetChecked(Rec.Restart == 1);
    ContRadBtn->SetChecked(Rec.Restart == 2);
}

// Goes by Rec.Step and not by the check box, so Step must be up to date before the call.
void TLineNumForm::EnableControls() {
    const bool on = Rec.Step > 0;
    for (TControl* control : std::initializer_list<TControl*>{StartAtEdt, DistEdt, ModEdt, PageRadBtn, SectRadBtn,
                                                              ContRadBtn, StartAtLbl, DistLbl, ModLbl})
        control->SetEnabled(on);
}

// Carries the change of one control into Rec. Text that is empty or invalid is passed over, and
// Rec keeps the last good value until ValidateInputs stops OK.
void TLineNumForm::ControlChange(TObject* sender) {
    if (!ready_) return;
    if (sender == EnableChkBx) {
        // Off keeps what the edits hold, unchecked; on again numbers every line.
        Rec.Step = EnableChkBx->Checked() ? 1 : 0;
        EnableControls();
        if (Rec.Step > 0) {
            // Rec.Step is already 1; the guard keeps this change of the edit from coming back in
            // as if the user had typed it.
            TReadyGuard guard(ready_);
            ModEdt->SetValue(1);
        }
        return;
    }
    if (sender == StartAtEdt && StartAtEdt->IsValid() && !StartAtEdt->Empty()) Rec.Start = StartAtEdt->Value();
    if (sender == ModEdt && ModEdt->IsValid() && !ModEdt->Empty()) Rec.Step = ModEdt->Value();
    // 0, typed or reached by the arrows, is the automatic distance; the text is not rewritten while it changes.
    if (sender == DistEdt && DistEdt->IsValid() && !DistEdt->Empty()) Rec.Distance = DistEdt->GetUnitValue();
    const struct {
        TRadioButton* button;
        uint8_t mode;
    } modes[] = {{PageRadBtn, 0}, {SectRadBtn, 1}, {ContRadBtn, 2}};
    // A button that has just lost its check must not set its mode, so only a checked sender
    // counts.
    for (const auto& m : modes)
        if (sender == m.button && m.button->Checked()) Rec.Restart = m.mode;
}

bool TLineNumForm::ValidateInputs() {
    // The edits are disabled now, so the user could not correct a bad value left in one of them.
    if (Rec.Step <= 0) return true;
    for (TUpDownEdit* edit : {StartAtEdt, DistEdt, ModEdt})
        if (edit->Empty() || !edit->IsValid()) return edit->CheckValue();
    return true;
}

// Returns true on OK, even if nothing was changed; on any other result rec is untouched.
bool ShowLineNumbersDialog(TLineNumberingRec& rec) {
    RegisterFormatFormClasses();
    std::unique_ptr<TLineNumForm> form(NewForm<TLineNumForm>(nullptr));
    form->Open(rec);
    if (form->ShowModal() != mrOK) return false;
    rec = form->Rec;
    return true;
}
