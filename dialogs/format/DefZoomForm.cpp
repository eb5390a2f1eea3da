// The Default Zoom dialog. With the box unchecked the option is 0 and every other control is disabled; a fit
// mode leaves the percentage edit empty, and an empty edit is not checked at OK.
#include "dialogs/format/DefZoomForm.h"

#include <memory>

#include "dialogs/format/FormatFormClasses.h"
#include "dialogs/format/UndefinedValues.h"
#include "foundation/settings/Options.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ValEdit.h"
#include "framework/dialogs/DlgButtons.h"

// Keeps the default zoom in State while the dialog is open, and writes it back to the options when
// the dialog ends with OK. A control event reaches ControlChange, which updates State and then
// calls Fill to bring the controls in line with it. Fill holds ready_ down, so the events its own
// writes cause are ignored. AfterFormLoad loads the stored value and raises ready_ last, once the
// controls show it.
const TClassInfo& TDefZoomForm::StaticClass() {
    static const TClassInfo info("TDefZoomForm", &TZoomChoiceForm::StaticClass(), FormCreator<TDefZoomForm>(), {},
                                 {PublishField<&TDefZoomForm::ChkBx>("ChkBx")});
    return info;
}

TDefZoomForm::TDefZoomForm(TComponent* owner) : TZoomChoiceForm(owner) {}

void TDefZoomForm::AfterFormLoad() {
    TZoomChoiceForm::AfterFormLoad();
    ChkBx->OnClick = [this](TObject* sender) { ControlChange(sender); };
    State.value = Options().view.defZoom;
    Fill(nullptr);
    ready_ = true;
}

void TDefZoomForm::Fill(TObject* skip) {
    TReadyGuard guard(ready_);
    const bool on = State.On();
    ChkBx->SetChecked(on);
    // The edit being typed in is left alone; rewriting it would replace the user's text in the
    // middle of an entry.
    if (skip != Edt) {
        const std::optional<int32_t> shown = State.EditShown();
        Edt->SetValue(shown.value_or(100));
        if (!shown) Edt->SetEmpty(true);
    }
    Edt->SetEnabled(on);
    for (int i = 0; i < kZoomButtonCount; ++i) {
        Button(i)->SetEnabled(on);
        Button(i)->SetChecked(State.ButtonChecked(i));
    }
}

void TDefZoomForm::ControlChange(TObject* sender) {
    if (!ready_) return;
    const int button = ButtonIndexOf(sender);
    if (sender == ChkBx) {
        State.SetOn(ChkBx->Checked());
    } else if (button >= 0) {
        // A button that has just lost its check chooses nothing.
        if (!Button(button)->Checked()) return;
        State.Choose(button);
    } else if (sender == Edt) {
        // While the text is not a valid number, State keeps its last value and the other controls
        // stay as they are.
        if (!Edt->IsValid()) return;
        State.Type(Edt->Value());
    }
    Fill(sender);
}

void TDefZoomForm::ButtonsClick(TObject* sender) {
    auto* button = dynamic_cast<TDlgButton*>(sender);
    // Any other button, and OK with a zoom set, takes the base class's path.
    if (button && button->Kind() == dbOK && !State.On()) {
        TStdDlgForm::ButtonsClick(sender);  // off: nothing to check
        return;
    }
    TZoomChoiceForm::ButtonsClick(sender);
}

bool ShowDefaultZoomDialog() {
    RegisterFormatFormClasses();
    std::unique_ptr<TDefZoomForm> form(NewForm<TDefZoomForm>(nullptr));
    if (form->ShowModal() != mrOK) return false;
    Options().view.defZoom = form->State.value;
    return true;
}
