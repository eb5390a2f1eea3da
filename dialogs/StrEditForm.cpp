// The one-line text editor.
#include "dialogs/StrEditForm.h"

#include <memory>

#include "framework/components/ClassRegistry.h"
#include "framework/controls/Edit.h"
#include "framework/dialogs/DlgButtons.h"

const TClassInfo& TStrEditForm::StaticClass() {
    static const TClassInfo info("TStrEditForm", &TStdDlgForm::StaticClass(), FormCreator<TStrEditForm>(), {},
                                 {PublishField<&TStrEditForm::StrEdt>("StrEdt")});
    return info;
}

TStrEditForm::TStrEditForm(TComponent* owner) : TStdDlgForm(owner) {}

// With no Validate function set, this check accepts whatever was typed and leaves the decision to
// the base class. Focus moves back to the box only when it already has a window handle.
bool TStrEditForm::ValidateInputs() {
    if (Validate && !Validate(StrEdt->GetCaption())) {
        if (StrEdt->HandleAllocated()) StrEdt->SetFocus();
        return false;
    }
    return TStdDlgForm::ValidateInputs();
}

// Cancel skips validation, so a refused text can't trap the user. A sender that isn't a TDlgButton
// is validated like OK. mrNone is what keeps the modal loop running.
void TStrEditForm::ButtonsClick(TObject* sender) {
    auto* button = dynamic_cast<TDlgButton*>(sender);
    if (!(button && button->Kind() == dbCancel) && !ValidateInputs()) {
        SetModalResult(mrNone);
        return;
    }
    TStdDlgForm::ButtonsClick(sender);
}

// The caller's text is written only after mrOK, so cancelling leaves it untouched. A null validate
// accepts any text.
bool EditString(const std::string& caption, std::string& text, int32_t maxLength,
                bool (*validate)(const std::string& text)) {
    RegisterClassList({&TStrEditForm::StaticClass(), &TEdit::StaticClass()});
    std::unique_ptr<TStrEditForm> form(NewForm<TStrEditForm>(nullptr));
    form->SetCaption(caption);
    form->StrEdt->SetCaption(text);
    form->StrEdt->SetMaxLength(maxLength);
    form->Validate = validate;
    if (form->ShowModal() != mrOK) return false;
    text = form->StrEdt->GetCaption();
    return true;
}
