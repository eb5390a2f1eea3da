// The list shows display names; a name typed in the box counts only when the list has it, compared as the list
// compares (the comparison locale), so OK never hands back a style the document lacks.
#include "dialogs/styles/StyleNameForm.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "dialogs/format/UndefinedValues.h"
#include "document/Doc.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/strings/StringList.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Edit.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"

namespace {

// The entry of the list with exactly that name in the comparison locale; -1 when none.
int StyleNameEntry(TListBox& list, const std::string& name) {
    TStrings& items = list.Items();
    for (int i = 0; i < items.Count(); ++i)
        if (SameTextLoc(items[i], name)) return i;
    return -1;
}

}  // namespace

// The strings are the control names through which the form resource reaches these fields.
// AfterFormLoad uses Edt and LstBx without a null test, so the resource must contain both.
const TClassInfo& TStyleNameForm::StaticClass() {
    static const TClassInfo info(
        "TStyleNameForm", &TFormatDlgForm::StaticClass(), FormCreator<TStyleNameForm>(), {},
        {PublishField<&TStyleNameForm::Lbl>("Lbl"), PublishField<&TStyleNameForm::Edt>("Edt"),
         PublishField<&TStyleNameForm::LstBx>("LstBx"), PublishField<&TStyleNameForm::DescLbl>("DescLbl"),
         PublishField<&TStyleNameForm::DescMemo>("DescMemo")});
    return info;
}

TStyleNameForm::TStyleNameForm(TComponent* owner) : TFormatDlgForm(owner) {}

void TStyleNameForm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    Edt->SetCompanionList(LstBx);
    // The handlers are set before Open fills the controls; ready_ keeps that filling from being
    // taken for the user's typing.
    Edt->OnChange = [this](TObject*) {
        if (ready_) NameChanged();
    };
    LstBx->OnClick = [this](TObject*) {
        if (!ready_ || LstBx->GetItemIndex() < 0) return;
        Edt->SetText(LstBx->GetSelectedText());
    };
    // The text is set before the result because ChooseStyleByName reads the name from Edt, not
    // from the list's selection.
    LstBx->OnDblClick = [this](TObject*) {
        if (LstBx->GetItemIndex() < 0) return;
        Edt->SetText(LstBx->GetSelectedText());
        SetModalResult(mrOK);
    };
}

// The form keeps the document's address, not a copy, so the document must outlive the dialog.
void TStyleNameForm::Open(const TDoc& doc, const std::string& name) {
    doc_ = &doc;
    {
        TReadyGuard guard(ready_);
        const TStyleList& styles = const_cast<TDoc&>(doc).GetStyles();
        std::vector<std::string> names;
        for (int i = 0; i < styles.Count(); ++i) names.push_back(styles.GetStyle(i)->DisplayName);
        // Sorting makes an entry's place differ from the style's index, so NameChanged has to find
        // the style by its name.
        std::sort(names.begin(), names.end(),
                  [](const std::string& a, const std::string& b) { return CompareTextLoc(a, b) < 0; });
        TStrings& items = LstBx->Items();
        TUpdateScope update(items);
        items.Clear();
        for (const std::string& n : names) items.Add(n);
        Edt->SetText(name);
    }
    // Set after the guard's block has closed; the direct call then makes the first selection and
    // description for the name passed in.
    ready_ = true;
    NameChanged();
}

// A name the list lacks gives entry -1, which clears the selection and empties the description, so
// neither is left over from the name before. The guard covers the whole update because it changes
// controls whose handlers look at ready_.
void TStyleNameForm::NameChanged() {
    TReadyGuard guard(ready_);
    const std::string name = Edt->GetCaption();
    const int entry = StyleNameEntry(*LstBx, name);
    LstBx->SetItemIndex(entry);
    std::string description;
    if (entry >= 0 && doc_) {
        const TStyleList& styles = const_cast<TDoc&>(*doc_).GetStyles();
        const int index = styles.IndexOfDisplayName(LstBx->Items()[entry]);
        if (const TStyle* style = styles.StyleAt(index)) description = style->Describe(true);
    }
    DescMemo->SetText(description);
}

bool TStyleNameForm::ValidateInputs() {
    if (!TFormatDlgForm::ValidateInputs()) return false;
    const std::string name = Edt->GetCaption();
    // An empty box is accepted and means no style; a name that is refused keeps the dialog open
    // with the focus back in the box.
    if (name.empty() || StyleNameEntry(*LstBx, name) >= 0) return true;
    MsgBoxInfoFmt("The \"%s\" style is not present in the active document.\r\rPlease choose a style from the list, or "
                  "clear the \"Style\" box.",
                  name);
    Edt->SetFocus();
    return false;
}

// The classes are registered before the form is created, as its loading needs them. The caller's
// name is written only on OK, so Cancel leaves it unchanged, and an empty result after OK means
// the box was cleared.
bool ChooseStyleByName(const TDoc& doc, std::string& name) {
    RegisterClassList({&TStyleNameForm::StaticClass(), &TEdit::StaticClass(), &TMemo::StaticClass(),
                       &TListBox::StaticClass(), &TLabel::StaticClass()});
    std::unique_ptr<TStyleNameForm> form(NewForm<TStyleNameForm>(nullptr));
    form->Open(doc, name);
    if (form->ShowModal() != mrOK) return false;
    name = form->Edt->GetCaption();
    return true;
}
