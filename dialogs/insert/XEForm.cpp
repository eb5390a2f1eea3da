// The index-entry dialog. Its values, checks and instruction are those of IndexEntryChoices; the form only moves
// them between the controls and the user.
#include "dialogs/insert/XEForm.h"

#include <memory>

#include "dialogs/format/FormatFormClasses.h"
#include "dialogs/insert/IndexEntryChoices.h"
#include "document/Doc.h"
#include "foundation/strings/StringList.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Label.h"
#include "framework/controls/Utf16Controls.h"

namespace {

// Modify mode, for example, asks for 37651.
constexpr int32_t kHelpMarkIndexEntry = 37650;  // plus the mode

}  // namespace

const TClassInfo& TXEForm::StaticClass() {
    using F = TXEForm;
    static const TClassInfo info(
        "TXEForm", &TFormEx::StaticClass(), FormCreator<F>(), {},
        {PublishField<&F::XEEdt>("XEEdt"), PublishField<&F::Ref1Btn>("Ref1Btn"), PublishField<&F::Ref2Btn>("Ref2Btn"),
         PublishField<&F::CrossRefEdt>("CrossRefEdt"), PublishField<&F::Ref3Btn>("Ref3Btn"),
         PublishField<&F::BookmarkCmbBx>("BookmarkCmbBx"), PublishField<&F::BChkBx>("BChkBx"),
         PublishField<&F::IChkBx>("IChkBx"), PublishField<&F::MarkBtn>("MarkBtn"),
         PublishField<&F::MarkAllBtn>("MarkAllBtn"), PublishField<&F::CancelBtn>("CancelBtn")});
    return info;
}

TXEForm::TXEForm(TComponent* owner) : TFormEx(owner) {}

void TXEForm::AfterFormLoad() {
    TFormEx::AfterFormLoad();
    // Entering an edit chooses its reference type; choosing the type goes on into its edit.
    CrossRefEdt->OnEnter = [this](TObject*) { Ref2Btn->SetChecked(true); };
    BookmarkCmbBx->OnEnter = [this](TObject*) { Ref3Btn->SetChecked(true); };
    Ref2Btn->OnClick = [this](TObject*) {
        // The focus test tells the user's own choice from a SetChecked made by Open or by OnEnter.
        // In those cases the focus is not on the button, so checking it moves nothing.
        if (Ref2Btn->Checked() && Ref2Btn->Focused()) CrossRefEdt->SetFocus();
    };
    Ref3Btn->OnClick = [this](TObject*) {
        if (Ref3Btn->Checked() && Ref3Btn->Focused()) BookmarkCmbBx->SetFocus();
    };
    MarkBtn->OnClick = [this](TObject*) { Confirm(false); };
    MarkAllBtn->OnClick = [this](TObject*) { Confirm(true); };
}

// Fills the controls from the instruction and must run before the form is shown, because Confirm
// uses doc_ without testing it. Only a pointer to the document is kept, so the document has to
// outlive the form, while the instruction is copied.
void TXEForm::Open(TDoc& doc, const std::wstring& instruction, uint8_t mode) {
    doc_ = &doc;
    edited_ = instruction;
    SetHelpContext(kHelpMarkIndexEntry + mode);
    if (mode == xdmModify) {
        SetCaption("Modify Index Entry");
        MarkBtn->SetCaption("OK");
        // The one button left takes the place of Mark All. It still runs Confirm(false), so OK in
        // this mode answers kXEMark.
        MarkBtn->SetLeft(MarkAllBtn->Left());
        MarkAllBtn->SetVisible(false);
    }
    doc.ReindexFields();
    const TStringList& bookmarks = doc.GetBookmarkList();
    for (int i = 0; i < bookmarks.GetCount(); ++i) BookmarkCmbBx->Items().Add(bookmarks[i]);
    const TXEDialogValues values = ReadXEDialogValues(instruction);
    XEEdt->SetTextW(values.Entry);
    CrossRefEdt->SetTextW(values.CrossReference);
    BookmarkCmbBx->SetText(values.Bookmark);
    Ref1Btn->SetChecked(values.Reference == xrCurrentPage);
    Ref2Btn->SetChecked(values.Reference == xrCrossReference);
    Ref3Btn->SetChecked(values.Reference == xrPageRange);
    BChkBx->SetChecked(values.Bold);
    IChkBx->SetChecked(values.Italic);
}

// Reads every field whichever reference type is chosen, so a cross-reference text can be filled in
// although Reference says page range. Readers have to go by Reference.
TXEDialogValues TXEForm::Values() const {
    TXEDialogValues values;
    values.Entry = XEEdt->GetTextW();
    // Ref1Btn is not asked: the current page is the answer whenever neither of the other two is
    // checked.
    values.Reference = Ref2Btn->Checked() ? xrCrossReference : Ref3Btn->Checked() ? xrPageRange : xrCurrentPage;
    values.CrossReference = CrossRefEdt->GetTextW();
    values.Bookmark = BookmarkCmbBx->GetCaption();
    values.Bold = BChkBx->Checked();
    values.Italic = IChkBx->Checked();
    return values;
}

std::wstring TXEForm::Instruction() const {
    // edited_ is still the text given to Open, so each call builds from the same base and not from
    // an earlier result.
    return BuildXEInstruction(Values(), edited_);
}

// Both buttons end here. The modal result is set only after the check passes; until then the
// window stays open, with the focus moved to the control the check names, or left alone at xfNone.
void TXEForm::Confirm(bool markAll) {
    const TXEDialogValues values = Values();
    TXEFocus focus = xfNone;
    if (!CheckXEDialogValues(*doc_, values, markAll, focus)) {
        switch (focus) {
            case xfEntry: XEEdt->SetFocus(); break;
            case xfCrossReference: CrossRefEdt->SetFocus(); break;
            case xfBookmark: BookmarkCmbBx->SetFocus(); break;
            default: break;
        }
        return;
    }
    SetModalResult(markAll ? kXEMarkAll : kXEMark);
}

int ShowMarkIndexEntryDialog(TDoc& doc, std::wstring& instruction, uint8_t mode) {
    RegisterFormatFormClasses();
    RegisterClassList({&TXEForm::StaticClass(), &TEditW::StaticClass()});
    std::unique_ptr<TXEForm> form(NewForm<TXEForm>(nullptr));
    form->Open(doc, instruction, mode);
    const int result = form->ShowModal();
    // Any other way out of the window counts as Cancel and leaves the caller's instruction
    // untouched.
    if (result != kXEMark && result != kXEMarkAll) return kXECancel;
    // Read from the controls after the modal loop has ended, which works because the form lives
    // until this function returns.
    instruction = form->Instruction();
    return result;
}
