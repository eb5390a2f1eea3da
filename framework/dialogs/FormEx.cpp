// TFormEx, TStdDlgForm and ExecuteDialog.
#include "framework/dialogs/FormEx.h"

#include <windows.h>

#include <memory>

#include "foundation/streams/EncryptionManager.h"
#include "framework/components/PublishedTypes.h"
#include "framework/controls/TabControls.h"
#include "framework/controls/ValEdit.h"
#include "framework/dialogs/DlgButtons.h"

namespace {

// Dialog behaviour added to a plain form: help by topic, a check of numeric input and a controlled
// Cancel. The title-bar help command is turned into a WM_HELP to the form itself, whose handler
// adds the active sheet's index to the form's topic and hands the sum to the installed service, or
// records it here when there is none. Closing with a Cancel result goes through OnCloseQuery to
// the Cancel button of a button row, so its click handler can refuse. TStdDlgForm creates such a
// row itself, and ExecuteDialog turns a modal run into a yes or no.
int32_t gLastHelpTopic = 0;

void ShowHelpTopic(int32_t topic) {
    if (Answers<TDialogBaseServices>().showHelpTopic) {
        Answers<TDialogBaseServices>().showHelpTopic(topic);
    } else {
        gLastHelpTopic = topic;
    }
}

}  // namespace

int32_t LastHelpTopic() {
    // Holds just the topics for which no service was installed, because ShowHelpTopic writes it in
    // its fallback branch alone.
    return gLastHelpTopic;
}

int32_t GetFormPageHelpContext(TWinControl* form) {
    if (!form) return 0;
    for (int i = 0; i < form->WindowedCount(); ++i) {
        if (auto* pages = dynamic_cast<TPageControl*>(form->Windowed(i))) {
            TTabSheet* active = pages->ActivePage();
            // The search ends at the first page control found, even when that one has no active
            // sheet.
            return active ? active->GetPageIndex() : 0;
        }
    }
    return 0;
}

// ---------------------------------------------------------------- TFormEx

const TClassInfo& TFormEx::StaticClass() {
    static const TClassInfo info(
        "TFormEx", &TForm::StaticClass(), FormCreator<TFormEx>(),
        {Published<&TFormEx::helpContext_, &TFormEx::SetHelpContext>("HelpContext", IntegerType())});
    return info;
}

TFormEx::TFormEx(TComponent* owner) : TForm(owner) {
    OnCloseQuery = [this](TObject* sender, bool& canClose) { CloseQueryCancel(sender, canClose); };
}

void TFormEx::AfterFormLoad() {
    TForm::AfterFormLoad();
    // Ours replaces any handler the resource named.
    OnCloseQuery = [this](TObject* sender, bool& canClose) { CloseQueryCancel(sender, canClose); };
}

void TFormEx::CreateWnd() {
    TForm::CreateWnd();
    GetEncryptionManager().AddEntropy(static_cast<uint8_t>(reinterpret_cast<uintptr_t>(Handle())));
}

void TFormEx::SetHelpContext(int32_t id) {
    helpContext_ = id;
    // Topic 0 leaves the icons as they are, so a help button added by an earlier topic stays.
    if (id != 0) SetBorderIcons(BorderIcons() | biHelp);
}

// The first numeric edit whose text is wrong tells the user so and keeps the focus; empty ones pass.
bool TFormEx::ValidateInputs() {
    // The walk goes over owned components, not child windows, so an edit nested in a panel is
    // checked too if the form owns it.
    for (int i = 0; i < OwnedCount(); ++i) {
        auto* edit = dynamic_cast<TValEdit*>(Owned(i));
        if (edit && !edit->Empty() && !edit->IsValid()) {
            edit->CheckValue();
            return false;
        }
    }
    return true;
}

void TFormEx::CloseQueryCancel(TObject*, bool& canClose) {
    if (ModalResult() != mrCancel) return;
    TDlgButtons* row = nullptr;
    // Searching from the end lets the row added last win; rows without a Cancel button are passed
    // over.
    for (int i = OwnedCount() - 1; i >= 0 && !row; --i) {
        auto* candidate = dynamic_cast<TDlgButtons*>(Owned(i));
        if (candidate && candidate->Button(dbCancel)) row = candidate;
    }
    if (!row) return;
    if (row->LastClicked() == dbCancel) {
        // That click is used up: a dialog that kept itself open then runs the Cancel path again on
        // the next Escape or close box.
        row->SetLastClicked(255);
        return;
    }
    row->Button(dbCancel)->Click();
    // The mark is cleared after the simulated click as well, or the next attempt to close would be
    // taken for one that had already run the Cancel path.
    row->SetLastClicked(255);
    if (ModalResult() == mrNone) canClose = false;
}

void TFormEx::Dispatch(TMessage& m) {
    switch (m.msg) {
        case WM_HELP:
            if (helpContext_ == 0) break;
            // With topic 500 and a page index of 2, topic 502 is shown; without a page control it
            // is 500.
            ShowHelpTopic(helpContext_ + GetFormPageHelpContext(this));
            m.result = 1;
            return;
        case WM_SYSCOMMAND:
            // Windows uses the low four bits of wParam itself, so they are masked off first:
            // 0xF182 still matches SC_CONTEXTHELP, 0xF180.
            if ((m.wParam & 0xFFF0) == SC_CONTEXTHELP) {
                // The title-bar button opens the help at once instead of the context-help mode.
                HELPINFO info{};
                info.cbSize = sizeof info;
                info.iContextType = HELPINFO_WINDOW;
                info.hItemHandle = Handle();
                info.dwContextId = static_cast<DWORD_PTR>(helpContext_);
                GetCursorPos(&info.MousePos);
                if (HandleAllocated()) {
                    // SendMessageA returns after the handler has finished, so the HELPINFO on the
                    // stack outlives its use.
                    SendMessageA(Handle(), WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
                } else {
                    Perform(WM_HELP, 0, reinterpret_cast<intptr_t>(&info));
                }
                m.result = 0;
                return;
            }
            break;
        case FM_SHOWINGCHANGED:
            TForm::Dispatch(m);
            if (HandleAllocated()) {
                // UIS_INITIALIZE makes Windows choose the focus and accelerator cues by the last
                // input event, so a dialog opened from the keyboard shows them.
                SendMessageA(Handle(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_INITIALIZE, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
            }
            return;
    }
    TForm::Dispatch(m);
}

// ---------------------------------------------------------------- TStdDlgForm

const TClassInfo& TStdDlgForm::StaticClass() {
    static const TClassInfo info(
        "TStdDlgForm", &TFormEx::StaticClass(), FormCreator<TStdDlgForm>(), {}, {},
        {PublishMethod<&TStdDlgForm::ButtonsClick>("ButtonsClick")});
    return info;
}

TStdDlgForm::TStdDlgForm(TComponent* owner) : TFormEx(owner) {
    dlgButtons_ = new TDlgButtons(this);
    dlgButtons_->OnClick = [this](TObject* sender) { ButtonsClick(sender); };
    dlgButtons_->ScaleSizes();
    dlgButtons_->CreateButtons();
}

void TStdDlgForm::AfterFormLoad() {
    TFormEx::AfterFormLoad();
    dlgButtons_->CreateButtons();
}

void TStdDlgForm::ButtonsClick(TObject* sender) {
    // A null sender fails the cast too and therefore accepts the dialog.
    if (!dynamic_cast<TDlgButton*>(sender)) SetModalResult(mrOK);
}

// ---------------------------------------------------------------- ExecuteDialog

bool ExecuteDialog(const TClassInfo& formClass) {
    // With no owner given, this pointer alone frees the form, also when the class turns out not to
    // be a form or ShowModal throws.
    std::unique_ptr<TComponent> made(formClass.Create(nullptr));
    auto* form = dynamic_cast<TForm*>(made.get());
    if (!form) return false;
    return form->ShowModal() == mrOK;
}
