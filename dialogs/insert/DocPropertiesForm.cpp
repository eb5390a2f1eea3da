/*
 * Edits a document's text properties in a modal dialog and changes the record only when it ends
 * with OK. ShowDocPropertiesDialog fills the controls from the record, runs the form and reads the
 * controls back before the form is destroyed. FillControls and ReadControls mirror each other: a
 * property missing from the first would be overwritten with whatever its control holds, and one
 * missing from the second would lose the user's edit.
 */
#include "dialogs/insert/DocPropertiesForm.h"

#include <memory>

#include "framework/components/ClassRegistry.h"
#include "framework/controls/Label.h"
#include "framework/controls/Utf16Controls.h"

const TClassInfo& TDocPropertiesForm::StaticClass() {
    static const TClassInfo info(
        "TDocPropertiesForm", &TFormatDlgForm::StaticClass(), FormCreator<TDocPropertiesForm>(), {},
        {PublishField<&TDocPropertiesForm::TitleEdt>("TitleEdt"), PublishField<&TDocPropertiesForm::SubjEdt>("SubjEdt"),
         PublishField<&TDocPropertiesForm::AuthorEdt>("AuthorEdt"),
         PublishField<&TDocPropertiesForm::ManagerEdt>("ManagerEdt"),
         PublishField<&TDocPropertiesForm::CompanyEdt>("CompanyEdt"),
         PublishField<&TDocPropertiesForm::CategoryEdt>("CategoryEdt"),
         PublishField<&TDocPropertiesForm::KeywordsEdt>("KeywordsEdt"),
         PublishField<&TDocPropertiesForm::CommentMemo>("CommentMemo")});
    return info;
}

void TDocPropertiesForm::FillControls(const TDocProps& props) {
    TitleEdt->SetTextW(props.Title);
    SubjEdt->SetTextW(props.Subject);
    AuthorEdt->SetTextW(props.Author);
    ManagerEdt->SetTextW(props.Manager);
    CompanyEdt->SetTextW(props.Company);
    CategoryEdt->SetTextW(props.Category);
    KeywordsEdt->SetTextW(props.Keywords);
    CommentMemo->SetTextW(props.Comments);
}

void TDocPropertiesForm::ReadControls(TDocProps& props) {
    props.Title = TitleEdt->GetTextW();
    props.Subject = SubjEdt->GetTextW();
    props.Author = AuthorEdt->GetTextW();
    props.Manager = ManagerEdt->GetTextW();
    props.Company = CompanyEdt->GetTextW();
    props.Category = CategoryEdt->GetTextW();
    props.Keywords = KeywordsEdt->GetTextW();
    props.Comments = CommentMemo->GetTextW();
}

bool ShowDocPropertiesDialog(TDocProps& props) {
    // The classes are registered before NewForm creates the form. A new kind of control on the
    // form has to join this list.
    RegisterClassList({&TDocPropertiesForm::StaticClass(), &TLabel::StaticClass(), &TEditW::StaticClass(),
                       &TMemoW::StaticClass()});
    std::unique_ptr<TDocPropertiesForm> form(NewForm<TDocPropertiesForm>(nullptr));
    form->FillControls(props);
    // Any result but OK returns before ReadControls, so the caller's record stays untouched.
    if (form->ShowModal() != mrOK) return false;
    form->ReadControls(props);
    return true;
}
