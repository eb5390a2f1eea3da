// The Bookmarks dialog. The list is always rebuilt from the document's bookmark lists, so it shows the order the
// shared option gives and never a stale name.
#include "dialogs/navigate/BookmarkForm.h"

#include <memory>

#include "dialogs/format/UndefinedValues.h"
#include "dialogs/navigate/BookmarkOrder.h"
#include "document/Doc.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Format.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/strings/StringList.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Edit.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "framework/dialogs/DlgButtons.h"

// Lets the user pick a bookmark by typing its name or by clicking it in a list sorted in one of
// two ways. The name box holds the answer: a click copies the list's text into it, and typing only
// scrolls the list. ready_ keeps the handlers quiet while code fills the controls, so Open must
// run before the dialog is shown. ValidateInputs accepts only a name that is in the list, and
// ChooseBookmark hands it to the caller.
const TClassInfo& TBookmarkForm::StaticClass() {
    static const TClassInfo info(
        "TBookmarkForm", &TFormatDlgForm::StaticClass(), FormCreator<TBookmarkForm>(), {},
        {PublishField<&TBookmarkForm::NameLbl>("NameLbl"), PublishField<&TBookmarkForm::NameEdt>("NameEdt"),
         PublishField<&TBookmarkForm::NameLstBx>("NameLstBx"), PublishField<&TBookmarkForm::SortLbl>("SortLbl"),
         PublishField<&TBookmarkForm::NBtn>("NBtn"), PublishField<&TBookmarkForm::LBtn>("LBtn")});
    return info;
}

TBookmarkForm::TBookmarkForm(TComponent* owner) : TFormatDlgForm(owner) {}

void TBookmarkForm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    // Up and Down in the name box move the list's selection and click it, which copies the name back.
    NameEdt->SetCompanionList(NameLstBx);
    NameEdt->OnChange = [this](TObject*) {
        if (ready_) ScrollToTyped();
    };
    NameLstBx->OnClick = [this](TObject*) {
        if (!ready_ || NameLstBx->GetItemIndex() < 0) return;
        // Setting the text fires OnChange; the guard keeps that from scrolling the list under the
        // mouse.
        TReadyGuard guard(ready_);
        NameEdt->SetText(NameLstBx->GetSelectedText());
    };
    // Copies the name itself before closing, so the result does not depend on the click handler
    // having run.
    NameLstBx->OnDblClick = [this](TObject*) {
        if (NameLstBx->GetItemIndex() < 0) return;
        NameEdt->SetText(NameLstBx->GetSelectedText());
        SetModalResult(mrOK);
    };
    NBtn->OnClick = [this](TObject*) { SortClick(true); };
    LBtn->OnClick = [this](TObject*) { SortClick(false); };
}

void TBookmarkForm::Open(TDoc& doc, const std::string& name) {
    doc_ = &doc;
    {
        TReadyGuard guard(ready_);
        NBtn->SetChecked(BookmarksSortedByName());
        LBtn->SetChecked(!BookmarksSortedByName());
        NameEdt->SetText(name);
    }
    FillList(name);
    // Set last, once the buttons, the name and the list agree.
    ready_ = true;
}

void TBookmarkForm::FillList(const std::string& select) {
    TReadyGuard guard(ready_);
    const TStringList& bookmarks = BookmarksInChosenOrder(*doc_);
    TStrings& items = NameLstBx->Items();
    // The first bookmark is selected when none matches the wanted name, for example when the
    // dialog opens with an empty one.
    int selected = 0;
    {
        TUpdateScope update(items);
        items.Clear();
        for (int i = 0; i < bookmarks.Count(); ++i) {
            items.Add(bookmarks[i]);
            if (SameTextLoc(bookmarks[i], select)) selected = i;
        }
    }
    if (items.Count() > 0) NameLstBx->SetItemIndex(selected);
    // With no bookmarks there is nothing to choose, so OK is disabled.
    if (TDlgButton* ok = DlgButtons()->Button(dbOK)) ok->SetEnabled(items.Count() > 0);
}

// The first item beginning with the typed text comes to the top; the selection stays where it was.
void TBookmarkForm::ScrollToTyped() {
    const std::string typed = NameEdt->GetCaption();
    if (typed.empty()) return;
    // A negative result means that no item begins with the text, and the list stays where it is.
    const int found = FindByPrefix(NameLstBx->Items(), typed, false);
    if (found >= 0) NameLstBx->SetTopIndex(found);
}

void TBookmarkForm::SortClick(bool byName) {
    // A click on the order already in force would only rebuild the same list.
    if (!ready_ || byName == BookmarksSortedByName()) return;
    SetBookmarksSortedByName(byName);
    doc_->MarkFieldsDirty();
    // The selected name is read before FillList clears the items, so the same bookmark stays
    // selected at its new place; without a selection the typed name is used.
    FillList(NameLstBx->GetItemIndex() >= 0 ? NameLstBx->GetSelectedText() : NameEdt->GetCaption());
    ScrollToTyped();
}

bool TBookmarkForm::ValidateInputs() {
    if (!TFormatDlgForm::ValidateInputs()) return false;
    const std::string name = NameEdt->GetCaption();
    bool known = false;
    // Compared in the same way as in FillList, so a name that finds its list entry there also
    // passes here.
    for (int i = 0; i < NameLstBx->Items().Count() && !known; ++i) known = SameTextLoc(NameLstBx->Items()[i], name);
    if (name.empty() || !known) {
        MsgBox(name.empty() ? std::string("Please specify a name for the bookmark.")
                            : Format("The \"%s\" bookmark could not be found in this document.", {name}),
               mkWarning, mbOK);
        // The focus returns to the name box, and false refuses the input.
        NameEdt->SetFocus();
        return false;
    }
    return true;
}

// This is the text as typed, so its case may differ from the bookmark's own name.
std::string TBookmarkForm::ChosenName() const {
    return NameEdt->GetCaption();
}

// The caller owns the form, which is already filled and ready to be shown.
TBookmarkForm* NewBookmarkForm(TDoc& doc, const std::string& name) {
    RegisterClassList({&TBookmarkForm::StaticClass(), &TLabel::StaticClass(), &TEdit::StaticClass(),
                       &TListBox::StaticClass(), &TRadioButton::StaticClass()});
    TBookmarkForm* form = NewForm<TBookmarkForm>(nullptr);
    form->Open(doc, name);
    return form;
}

bool ChooseBookmark(TDoc& doc, std::string& name) {
    std::unique_ptr<TBookmarkForm> form(NewBookmarkForm(doc, name));
    // On any result but OK the caller's name stays unchanged; the form is freed either way.
    if (form->ShowModal() != mrOK) return false;
    name = form->ChosenName();
    return true;
}
