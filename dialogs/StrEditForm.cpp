#include "dialogs/StrEditForm.h"

#include <memory>

#include "framework/components/ClassRegistry.h"
#include "framework/controls/Edit.h"

const TClassInfo& TStrEditForm::StaticClass() {
    static const TClassInfo info("TStrEditForm", &TFormatDlgForm::StaticClass(), FormCreator<TStrEditForm>(), {},
                                 {PublishField<&TStrEditForm::StrEdt>("StrEdt")});
    return info;
}

TStrEditForm::TStrEditForm(TComponent* owner) : TFormatDlgForm(owner) {}

bool TStrEditForm::ValidateInputs() {
    if (!TFormatDlgForm::ValidateInputs()) return false;
    if (!Check || Check(StrEdt->GetCaption())) return true;
    StrEdt->SetFocus();
    return false;
}

TStrEditForm* NewStrEditForm(const std::string& caption, const std::string& text, int32_t maxLength,
                             TStringCheck check) {
    RegisterClassList({&TStrEditForm::StaticClass(), &TEdit::StaticClass()});
    TStrEditForm* form = NewForm<TStrEditForm>(nullptr);
    form->SetText(caption);
    form->StrEdt->SetMaxLength(maxLength);
    form->StrEdt->SetText(text);
    form->Check = check;
    return form;
}

bool EditString(const std::string& caption, std::string& text, int32_t maxLength, TStringCheck check) {
    std::unique_ptr<TStrEditForm> form(NewStrEditForm(caption, text, maxLength, check));
    if (form->ShowModal() != mrOK) return false;
    text = form->StrEdt->GetCaption();
    return true;
}
