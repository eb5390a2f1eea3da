/*
 * Runs the dialogs that give one key to one target. EditHotKey puts the present code in the form,
 * whose Choose button opens the list of free keys through ChooseFreeHotKey. On OK, ValidateInputs
 * passes a changed key to AcceptHotKeyForTarget, which may take it from its owner; the new code
 * then goes back to the caller, who has to store it. Key owners, reserved keys and free keys come
 * from the installed THotKeyDialogServices, where each function is tested before use because it
 * may be null.
 */
#include "dialogs/hotkeys/HotKeyForm.h"

#include <windows.h>

#include <memory>

#include "dialogs/format/FormatFormClasses.h"
#include "dialogs/hotkeys/HotKeyDialogServices.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Format.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/HotKey.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"

bool AcceptHotKeyForTarget(uint32_t code, const std::string& targetName) {
    const THotKeyDialogServices& keys = Answers<THotKeyDialogServices>();
    // Checked before the owner, so a reserved key is refused outright and the user is not asked
    // about reassigning it.
    if (keys.isReserved && keys.isReserved(code)) {
        MsgBox(Format("The \"%s\" hot key is reserved. Please choose another hot key.", {HotKeyDialogKeyText(code)}),
               mkInformation, mbOK);
        return false;
    }
    // Without the service the owner is empty, which counts as a free key.
    const std::string owner = keys.keyOwner ? keys.keyOwner(code) : std::string();
    if (owner.empty()) return true;
    if (MsgBox(Format("The \"%s\" hot key is already assigned to the \"%s\" command.\rWould you like to reassign this "
                      "hot key to the \"%s\" command?",
                      {HotKeyDialogKeyText(code), owner, targetName}),
               mkConfirmation, mbYes | mbNo) != mrYes)
        return false;
    // The former owner loses the key here, before the caller has stored it for the new target, so
    // this check belongs after all others.
    if (keys.releaseKey) keys.releaseKey(code);
    return true;
}

// ---------------------------------------------------------------- THotKeyForm

const TClassInfo& THotKeyForm::StaticClass() {
    using F = THotKeyForm;
    static const TClassInfo info("THotKeyForm", &TFormatDlgForm::StaticClass(), FormCreator<F>(), {},
                                 {PublishField<&F::HotKey>("HotKey"), PublishField<&F::ChooseBtn>("ChooseBtn"),
                                  PublishField<&F::ClearBtn>("ClearBtn"), PublishField<&F::InfoLbl>("InfoLbl")});
    return info;
}

THotKeyForm::THotKeyForm(TComponent* owner) : TFormatDlgForm(owner) {}

void THotKeyForm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    ChooseBtn->OnClick = [this](TObject*) {
        uint32_t code = 0;
        // A cancelled list leaves the key already in the control untouched.
        if (ChooseFreeHotKey(code, HotKey->AllowTwoStroke)) HotKey->SetHotKey(static_cast<int32_t>(code));
    };
    ClearBtn->OnClick = [this](TObject*) { HotKey->SetHotKey(0); };
}

bool THotKeyForm::ValidateInputs() {
    // The inherited checks come first, so no key is taken from its owner while other input is
    // still refused.
    if (!TFormatDlgForm::ValidateInputs()) return false;
    const auto code = static_cast<uint32_t>(HotKey->HotKey());
    // A cleared key needs no owner check, and neither does the unchanged one, which would
    // otherwise be reported as assigned to the very target being edited.
    if (code == 0 || code == OriginalCode) return true;
    if (AcceptHotKeyForTarget(code, TargetName)) return true;
    HotKey->SetFocus();
    return false;
}

bool EditHotKey(uint32_t& code, const std::string& targetName, bool allowChords) {
    RegisterFormatFormClasses();
    // The key control's class is registered with the form's, so that both are known by name when
    // the form is loaded.
    RegisterClassList({&THotKeyForm::StaticClass(), &THotKey::StaticClass()});
    std::unique_ptr<THotKeyForm> form(NewForm<THotKeyForm>(nullptr));
    form->OriginalCode = code;
    form->TargetName = targetName;
    form->HotKey->AllowTwoStroke = allowChords;
    form->HotKey->SetHotKey(static_cast<int32_t>(code));
    // Any other way out leaves the caller's code as it was.
    if (form->ShowModal() != mrOK) return false;
    code = static_cast<uint32_t>(form->HotKey->HotKey());
    return true;
}

// ---------------------------------------------------------------- TChooseHotKeyFrm

const TClassInfo& TChooseHotKeyFrm::StaticClass() {
    static const TClassInfo info("TChooseHotKeyFrm", &TFormatDlgForm::StaticClass(), FormCreator<TChooseHotKeyFrm>(),
                                 {}, {PublishField<&TChooseHotKeyFrm::LstBx>("LstBx")});
    return info;
}

TChooseHotKeyFrm::TChooseHotKeyFrm(TComponent* owner) : TFormatDlgForm(owner) {}

void TChooseHotKeyFrm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    LstBx->SetIntegralHeight(true);
    LstBx->OnDblClick = [this](TObject*) {
        // A double click below the items, with nothing selected, must not close the dialog as OK.
        if (LstBx->GetItemIndex() >= 0) SetModalResult(mrOK);
    };
}

void TChooseHotKeyFrm::Fill(bool withChords) {
    const THotKeyDialogServices& keys = Answers<THotKeyDialogServices>();
    TStrings& items = LstBx->Items();
    items.SetUpdateState(true);
    items.Clear();
    // Each item carries its code as the object, so SelectedCode need not parse the text; without
    // the service the list stays empty.
    if (keys.freeKeys)
        for (uint32_t code : keys.freeKeys(withChords))
            items.AddObject(HotKeyDialogKeyText(code), reinterpret_cast<void*>(static_cast<uintptr_t>(code)));
    items.SetUpdateState(false);
    // Selecting the first key lets OK work at once; an empty list has nothing to select.
    if (items.Count() > 0) LstBx->SetItemIndex(0);
}

uint32_t TChooseHotKeyFrm::SelectedCode() {
    const int32_t index = LstBx->GetItemIndex();
    if (index < 0 || index >= LstBx->Items().Count()) return 0;
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(LstBx->Items().GetObject(index)));
}

bool ChooseFreeHotKey(uint32_t& code, bool withChords) {
    RegisterFormatFormClasses();
    RegisterClassList({&TChooseHotKeyFrm::StaticClass()});
    std::unique_ptr<TChooseHotKeyFrm> form(NewForm<TChooseHotKeyFrm>(nullptr));
    form->Fill(withChords);
    // OK on an empty list gives code 0 and is treated like Cancel, so a caller that gets true has
    // a real key.
    if (form->ShowModal() != mrOK || form->SelectedCode() == 0) return false;
    code = form->SelectedCode();
    return true;
}
