/*
 * Runs a modal choice of two keyboard layouts, source and destination, and hands the caller their
 * indices in the layout manager. ChooseKeyboardLayouts creates the form, Open fills both lists,
 * and a click goes through BxClick, which updates Source and Destination and has ShowSelection set
 * both lists from them. Those two fields hold the state and the lists only mirror it, so the
 * result is read from the fields after OK.
 */
#include "dialogs/KeyLayoutForm.h"

#include <memory>

#include "framework/components/ClassRegistry.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "tools/KeyboardLayouts.h"

const TClassInfo& TChooseKeyLayoutForm::StaticClass() {
    using F = TChooseKeyLayoutForm;
    static const TClassInfo info("TChooseKeyLayoutForm", &TStdDlgForm::StaticClass(), FormCreator<F>(), {},
                                 {PublishField<&F::SrcBx>("SrcBx"), PublishField<&F::DestBx>("DestBx")});
    return info;
}

TChooseKeyLayoutForm::TChooseKeyLayoutForm(TComponent* owner) : TStdDlgForm(owner) {}

void TChooseKeyLayoutForm::AfterFormLoad() {
    TStdDlgForm::AfterFormLoad();
    for (TListBox* box : {SrcBx, DestBx}) {
        box->OnClick = [this](TObject* sender) { BxClick(sender); };
        // A double click accepts, as the row's OK would.
        box->OnDblClick = [this](TObject* sender) { ButtonsClick(sender); };
    }
}

void TChooseKeyLayoutForm::Open(const TLayoutManager& layouts, TLayout* source, TLayout* destination) {
    layouts_ = &layouts;
    Source = source;
    Destination = destination;
    // The items carry bare TLayout pointers, later matched by identity, so the manager and its
    // layouts must outlive the form's use of them.
    for (TListBox* box : {SrcBx, DestBx}) {
        box->Items().Clear();
        for (int i = 0; i < layouts.Count(); ++i) box->Items().AddObject(layouts.Layout(i)->name, layouts.Layout(i));
    }
    ShowSelection();
}

void TChooseKeyLayoutForm::ShowSelection() {
    // Should SetItemIndex raise OnClick, BxClick must ignore it, or a half-updated pair of lists
    // would be written back into Source and Destination.
    ready_ = false;
    for (TListBox* box : {SrcBx, DestBx}) {
        const TLayout* chosen = box == SrcBx ? Source : Destination;
        box->SetItemIndex(chosen ? box->Items().IndexOfObject(const_cast<TLayout*>(chosen)) : -1);
    }
    ready_ = true;
}

TLayout* TChooseKeyLayoutForm::FirstOther(const TLayout* layout) const {
    for (int i = 0; layouts_ && i < layouts_->Count(); ++i)
        if (layouts_->Layout(i) != layout) return layouts_->Layout(i);
    return nullptr;
}

void TChooseKeyLayoutForm::BxClick(TObject* sender) {
    if (!ready_) return;
    auto* box = dynamic_cast<TListBox*>(sender);
    if (box != SrcBx && box != DestBx) return;
    const int index = box->GetItemIndex();
    TLayout* picked = index >= 0 ? static_cast<TLayout*>(box->Items().GetObject(index)) : nullptr;
    TLayout*& mine = box == SrcBx ? Source : Destination;
    TLayout*& other = box == SrcBx ? Destination : Source;
    mine = picked;
    // With layouts A, B, C and the pair A to B, picking B as source moves the destination to A,
    // the first layout that is not B. With a single layout the other side becomes null.
    if (picked && other == picked) other = FirstOther(picked);
    ShowSelection();
}

void RegisterKeyLayoutFormClasses() {
    RegisterClassList({&TChooseKeyLayoutForm::StaticClass(), &TListBox::StaticClass(), &TLabel::StaticClass()});
}

bool ChooseKeyboardLayouts(const TLayoutManager& layouts, int& source, int& destination) {
    RegisterKeyLayoutFormClasses();
    std::unique_ptr<TChooseKeyLayoutForm> form(NewForm<TChooseKeyLayoutForm>(nullptr));
    form->Open(layouts, layouts.Layout(source), layouts.Layout(destination));
    if (form->ShowModal() != mrOK) return false;
    auto indexOf = [&layouts](const TLayout* layout) {
        for (int i = 0; layout && i < layouts.Count(); ++i)
            if (layouts.Layout(i) == layout) return i;
        return -1;
    };
    source = indexOf(form->Source);
    destination = indexOf(form->Destination);
    return true;
}
