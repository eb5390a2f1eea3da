/*
 * Lets the user pick one open document from a modal list. ChooseOpenDocument builds the form,
 * hands it the entries through Open and reads Selected after OK. The form copies the entries in
 * list order, so the index of a list item is also the index into entries_.
 */
#include "dialogs/navigate/DocListForm.h"

#include <memory>

#include "dialogs/format/FormatFormClasses.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/ListBox.h"

const TClassInfo& TDocListForm::StaticClass() {
    using F = TDocListForm;
    static const TClassInfo info("TDocListForm", &TFormatDlgForm::StaticClass(), FormCreator<F>(), {},
                                 {PublishField<&F::WndLstBx>("WndLstBx")});
    return info;
}

TDocListForm::TDocListForm(TComponent* owner) : TFormatDlgForm(owner) {}

void TDocListForm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    WndLstBx->OnDblClick = [this](TObject*) {
        // A double-click closes with OK only when an item is selected, so one in an empty list
        // does nothing.
        if (WndLstBx->GetItemIndex() >= 0) SetModalResult(mrOK);
    };
}

void TDocListForm::Open(const std::vector<TDocListEntry>& entries, TDoc* active) {
    entries_ = entries;
    WndLstBx->Items().Clear();
    // Stays 0, the first entry, when active matches no entry.
    int32_t selected = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        WndLstBx->Items().Add(entries_[i].caption);
        if (entries_[i].doc == active) selected = static_cast<int32_t>(i);
    }
    if (!entries_.empty()) WndLstBx->SetItemIndex(selected);
}

TDoc* TDocListForm::Selected() {
    // A negative index, meaning no selection, fails the range test and gives null.
    const int32_t index = WndLstBx->GetItemIndex();
    return index >= 0 && index < static_cast<int32_t>(entries_.size()) ? entries_[static_cast<size_t>(index)].doc
                                                                       : nullptr;
}

TDoc* ChooseOpenDocument(const std::string& caption, int32_t helpContext, const std::vector<TDocListEntry>& entries,
                         TDoc* active) {
    if (entries.empty()) return nullptr;
    RegisterFormatFormClasses();
    RegisterClassList({&TDocListForm::StaticClass()});
    std::unique_ptr<TDocListForm> form(NewForm<TDocListForm>(nullptr));
    form->SetCaption(caption);
    form->SetHelpContext(helpContext);
    form->Open(entries, active);
    if (form->ShowModal() != mrOK) return nullptr;
    return form->Selected();
}
