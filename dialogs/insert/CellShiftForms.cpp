/*
 * Asks which way cells move when some are deleted or inserted. Both public functions go through
 * one template that shows the form with the last choice checked and stores the new one on OK.
 */
#include "dialogs/insert/CellShiftForms.h"

#include <memory>

#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"

namespace {

// Both start false, so the first showing proposes moving cells up on deletion and right on
// insertion.
bool gDeleteShiftsLeft = false, gInsertShiftsDown = false;

// The first button stands for true. It is given as a member pointer, so one body serves both
// forms.
template <class F>
bool AskShift(TRadioButton* F::*first, TRadioButton* F::*second, bool& remembered, bool& chosen) {
    RegisterClassList({&F::StaticClass(), &TRadioButton::StaticClass()});
    std::unique_ptr<F> form(NewForm<F>(nullptr));
    (form.get()->*first)->SetChecked(remembered);
    (form.get()->*second)->SetChecked(!remembered);
    // Anything but OK leaves the remembered choice and the caller's variable unchanged.
    if (form->ShowModal() != mrOK) return false;
    remembered = (form.get()->*first)->Checked();
    chosen = remembered;
    return true;
}

}  // namespace

const TClassInfo& TDelCellsForm::StaticClass() {
    static const TClassInfo info("TDelCellsForm", &TFormatDlgForm::StaticClass(), FormCreator<TDelCellsForm>(), {},
                                 {PublishField<&TDelCellsForm::LeftRadBtn>("LeftRadBtn"),
                                  PublishField<&TDelCellsForm::UpRadBtn>("UpRadBtn")});
    return info;
}

const TClassInfo& TInsCellsForm::StaticClass() {
    static const TClassInfo info("TInsCellsForm", &TFormatDlgForm::StaticClass(), FormCreator<TInsCellsForm>(), {},
                                 {PublishField<&TInsCellsForm::RightRadBtn>("RightRadBtn"),
                                  PublishField<&TInsCellsForm::DnRadBtn>("DnRadBtn")});
    return info;
}

bool AskDeleteCellsShift(bool& shiftLeft) {
    return AskShift(&TDelCellsForm::LeftRadBtn, &TDelCellsForm::UpRadBtn, gDeleteShiftsLeft, shiftLeft);
}

// The down button is passed first, because true means down here.
bool AskInsertCellsShift(bool& shiftDown) {
    return AskShift(&TInsCellsForm::DnRadBtn, &TInsCellsForm::RightRadBtn, gInsertShiftsDown, shiftDown);
}
