// The Writing Target dialog. With no target set it proposes the last amount and unit chosen in any document,
// its box unchecked; the remembered pair changes only when a target is set.
#include "dialogs/TargetForm.h"

#include <algorithm>
#include <memory>

#include "document/Doc.h"
#include "document/statistics/WritingTarget.h"
#include "foundation/HelpTopics.h"
#include "foundation/settings/Options.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Label.h"
#include "framework/controls/ValEdit.h"
#include "framework/dialogs/DlgButtons.h"

namespace {

constexpr int32_t kMinAmount = 10;
constexpr int32_t kMaxAmount = 1000000;

}  // namespace

const TClassInfo& TTargetForm::StaticClass() {
    static const TClassInfo info("TTargetForm", &TStdDlgForm::StaticClass(), FormCreator<TTargetForm>(), {},
                                 {PublishField<&TTargetForm::ChkBx>("ChkBx"), PublishField<&TTargetForm::Edt>("Edt"),
                                  PublishField<&TTargetForm::CmbBx>("CmbBx")});
    return info;
}

TTargetForm::TTargetForm(TComponent* owner) : TStdDlgForm(owner) {}

void TTargetForm::AfterFormLoad() {
    TStdDlgForm::AfterFormLoad();
    SetHelpContext(kHelpWritingTarget);
    Edt->SetMin(kMinAmount);
    Edt->SetMax(kMaxAmount);
    ChkBx->OnClick = [this](TObject* sender) { ChkBxClick(sender); };
}

// Ties the amount and the unit to the box. ShowWritingTargetDialog also calls it directly, so that
// the controls match the box's state when the dialog opens.
void TTargetForm::ChkBxClick(TObject*) {
    const bool on = ChkBx->Checked();
    Edt->SetEnabled(on);
    CmbBx->SetEnabled(on);
}

// Only OK with a document attached applies anything; other buttons go straight to the base class.
void TTargetForm::ButtonsClick(TObject* sender) {
    auto* button = dynamic_cast<TDlgButton*>(sender);
    if (!button || button->Kind() != dbOK || !Doc) {
        TStdDlgForm::ButtonsClick(sender);
        return;
    }
    const bool on = ChkBx->Checked();
    // The amount is checked only when a target is wanted, so a bad number doesn't stop the user
    // from removing one. mrNone keeps the dialog open.
    if (on && !Edt->IsValid()) {
        Edt->CheckValue();
        SetModalResult(mrNone);
        return;
    }
    const int32_t amount = Edt->Value();
    // An empty selection (-1) becomes unit 0, and tuWords is the highest unit let through.
    const uint8_t unit = static_cast<uint8_t>(std::clamp<int32_t>(CmbBx->GetItemIndex(), 0, tuWords));
    ChooseWritingTarget(*Doc, on, amount, unit);
    if (on) {
        Options().internal.writingTarget = amount;
        Options().internal.writingTargetType = unit;
    }
    TStdDlgForm::ButtonsClick(sender);
}

void RegisterTargetFormClasses() {
    RegisterClassList({&TTargetForm::StaticClass(), &TCheckBox::StaticClass(), &TUpDownEdit::StaticClass(),
                       &TComboBox::StaticClass(), &TLabel::StaticClass()});
}

// True means accepted, not that a target exists: OK with the box unchecked also gives true. Doc
// has to be set before the form is shown, or OK would skip the change.
bool ShowWritingTargetDialog(TDoc& doc) {
    RegisterTargetFormClasses();
    std::unique_ptr<TTargetForm> form(NewForm<TTargetForm>(nullptr));
    form->Doc = &doc;
    const bool has = HasWritingTarget(doc);
    form->ChkBx->SetChecked(has);
    const TOptions& options = Options();
    // An existing target is shown as stored, while the remembered amount is forced into range: 5
    // becomes 10 and 2000000 becomes 1000000.
    form->Edt->SetValue(has ? doc.WritingTargetValue : std::clamp(options.internal.writingTarget, kMinAmount, kMaxAmount));
    form->CmbBx->SetItemIndex(
        std::clamp<int32_t>(has ? doc.WritingTargetKind : options.internal.writingTargetType, 0, tuWords));
    // Comes after the box is set, because it reads the box to enable or disable the other two
    // controls.
    form->ChkBxClick(form->ChkBx);
    return form->ShowModal() == mrOK;
}
