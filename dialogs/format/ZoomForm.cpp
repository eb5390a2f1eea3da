// The Zoom dialog. It holds no zoom of its own: every change is applied to the document and the controls are
// filled again from what the document then has, so the dialog always shows the zoom in effect.
#include "dialogs/format/ZoomForm.h"

#include <memory>

#include "dialogs/format/DefZoomForm.h"
#include "dialogs/format/FormatFormClasses.h"
#include "dialogs/format/UndefinedValues.h"
#include "document/Doc.h"
#include "foundation/HelpTopics.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ValEdit.h"

const TClassInfo& TZoomChoiceForm::StaticClass() {
    static const TClassInfo info(
        "TZoomChoiceForm", &TFormatDlgForm::StaticClass(), FormCreator<TZoomChoiceForm>(), {},
        {PublishField<&TZoomChoiceForm::ZoomGrp>("ZoomGrp"), PublishField<&TZoomChoiceForm::Btn200>("Btn200"),
         PublishField<&TZoomChoiceForm::BTn100>("BTn100"), PublishField<&TZoomChoiceForm::Btn75>("Btn75"),
         PublishField<&TZoomChoiceForm::BtnPage>("BtnPage"), PublishField<&TZoomChoiceForm::BtnText>("BtnText"),
         PublishField<&TZoomChoiceForm::BtnWhole>("BtnWhole"), PublishField<&TZoomChoiceForm::BtnTwo>("BtnTwo"),
         PublishField<&TZoomChoiceForm::Edt>("Edt")});
    return info;
}

TZoomChoiceForm::TZoomChoiceForm(TComponent* owner) : TFormatDlgForm(owner) {}

void TZoomChoiceForm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    SetHelpContext(kHelpZoom);
    // The buttons and the edit share one handler, which tells them apart by sender.
    for (int i = 0; i < kZoomButtonCount; ++i)
        if (TRadioButton* b = Button(i)) b->OnClick = [this](TObject* sender) { ControlChange(sender); };
    Edt->OnValChange = [this](TObject* sender) { ControlChange(sender); };
}

TRadioButton* TZoomChoiceForm::Button(int i) const {
    // The order must match kZoomButtons, because the index is used for both: 3 is BtnPage here and
    // fmPageWidth there.
    TRadioButton* const buttons[kZoomButtonCount] = {Btn200, BTn100, Btn75, BtnPage, BtnText, BtnWhole, BtnTwo};
    return i >= 0 && i < kZoomButtonCount ? buttons[i] : nullptr;
}

int TZoomChoiceForm::ButtonIndexOf(TObject* sender) const {
    for (int i = 0; i < kZoomButtonCount; ++i)
        if (Button(i) == sender) return i;
    // The edit ends up here, and ZoomAfterChoice reads -1 as a typed percentage.
    return -1;
}

// Empty on purpose for the shared layout; the handlers set in AfterFormLoad reach a derived form's
// override through the virtual call.
void TZoomChoiceForm::ControlChange(TObject*) {}

const TClassInfo& TZoomForm::StaticClass() {
    static const TClassInfo info("TZoomForm", &TZoomChoiceForm::StaticClass(), FormCreator<TZoomForm>(), {},
                                 {PublishField<&TZoomForm::DefBtn>("DefBtn")});
    return info;
}

TZoomForm::TZoomForm(TComponent* owner) : TZoomChoiceForm(owner) {}

void TZoomForm::Open(TDoc& doc, TZoomApply apply) {
    doc_ = &doc;
    apply_ = apply;
    DefBtn->OnClick = [](TObject*) { ShowDefaultZoomDialog(); };
    Fill(nullptr);
    // Must come after Fill: the flag starts false and the guard in Fill only restores what it
    // found, so without this line ControlChange would ignore the user.
    ready_ = true;
}

TZoomChoice TZoomForm::Current() const {
    return TZoomChoice{doc_->zoom, doc_->ZoomMode};
}

// Shows the document's zoom in the controls. The sender of a change is passed as skip, so an edit
// the user is typing in is not rewritten; after a click on a button the edit does follow.
void TZoomForm::Fill(TObject* skip) {
    // Setting values and checks can raise the change handlers; with the flag down, ControlChange
    // returns at once instead of applying the zoom again.
    TReadyGuard guard(ready_);
    const TZoomChoice zoom = Current();
    if (skip != Edt) Edt->SetValue(zoom.percent);
    for (int i = 0; i < kZoomButtonCount; ++i) {
        Button(i)->SetEnabled(ZoomButtonEnabled(i, doc_->ViewMode));
        Button(i)->SetChecked(ZoomButtonChecked(i, zoom));
    }
}

// An edit that holds no valid percentage applies nothing: OK refuses it later with its message.
void TZoomForm::ControlChange(TObject* sender) {
    if (!ready_ || !doc_) return;
    const int button = ButtonIndexOf(sender);
    // A button that reports losing its check chooses nothing; only the one now checked counts.
    if (button >= 0 && !Button(button)->Checked()) return;
    if (button < 0 && !Edt->IsValid()) return;
    // The edit's value is passed even for a button, where ZoomAfterChoice ignores it.
    if (apply_) apply_(ZoomAfterChoice(Current(), button, Edt->Value()));
    Fill(sender);
}

void ShowZoomDialog(TDoc& doc, TZoomApply apply) {
    RegisterFormatFormClasses();
    // Copied before the dialog opens, since the document's own zoom and mode change with every
    // choice.
    const TZoomChoice remembered{doc.zoom, doc.ZoomMode};
    std::unique_ptr<TZoomForm> form(NewForm<TZoomForm>(nullptr));
    form->Open(doc, apply);
    if (form->ShowModal() != mrOK && apply) apply(remembered);
}
