/*
 * Offers a test copy of the program and the switch to factory settings, but changes no settings
 * itself. The work goes through the function pointers of TShellOptionsServices, and the switch is
 * only reported: Btn2Click sets mrYes, which ShowFactorySettingsDialog turns into true for its
 * caller.
 */
#include "dialogs/options/FactSettingsForm.h"

#include <memory>

#include "dialogs/format/FormatFormClasses.h"
#include "dialogs/options/ShellOptionsServices.h"
#include "foundation/Seam.h"
#include "foundation/interaction/AskUser.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"

const TClassInfo& TFactSettingsForm::StaticClass() {
    using F = TFactSettingsForm;
    static const TClassInfo info("TFactSettingsForm", &TFormEx::StaticClass(), FormCreator<F>(), {},
                                 {PublishField<&F::Btn1>("Btn1"), PublishField<&F::Btn2>("Btn2")});
    return info;
}

TFactSettingsForm::TFactSettingsForm(TComponent* owner) : TFormEx(owner) {}

void TFactSettingsForm::AfterFormLoad() {
    TFormEx::AfterFormLoad();
    const TShellOptionsServices& s = Answers<TShellOptionsServices>();
    // A service left null disables its button. The click methods are public, so they test the
    // pointers again themselves.
    Btn1->SetEnabled(s.startTestCopy != nullptr);
    Btn2->SetEnabled(s.instanceCount != nullptr);
    Btn1->OnClick = [this](TObject*) { Btn1Click(); };
    Btn2->OnClick = [this](TObject*) { Btn2Click(); };
}

// One test copy is enough: a second click brings the running one to the front.
void TFactSettingsForm::Btn1Click() {
    const TShellOptionsServices& s = Answers<TShellOptionsServices>();
    // Starting a copy is the fallback, reached when there is no activate service or it returns
    // false.
    if (s.activateTestCopy && s.activateTestCopy()) return;
    if (s.startTestCopy) s.startTestCopy();
}

// The other instances would write their settings back over the factory ones when they end.
void TFactSettingsForm::Btn2Click() {
    const TShellOptionsServices& s = Answers<TShellOptionsServices>();
    if (!s.instanceCount) return;
    // The count includes this instance, so 1 means it runs alone and 2 already stops the switch.
    if (s.instanceCount() > 1) {
        MsgBoxError("Please close other running instances of Velmoran.");
        return;
    }
    // Any answer but Yes leaves the modal result untouched, so the dialog stays open.
    if (MsgBox("Are you sure that you want to switch to factory settings of Velmoran?", mkConfirmation,
               mbYes | mbNo) == mrYes)
        SetModalResult(mrYes);
}

bool ShowFactorySettingsDialog() {
    RegisterFormatFormClasses();
    RegisterClassList({&TFactSettingsForm::StaticClass()});
    std::unique_ptr<TFactSettingsForm> form(NewForm<TFactSettingsForm>(nullptr));
    return form->ShowModal() == mrYes;
}
