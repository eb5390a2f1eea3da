/*
 * Lets the user choose between being asked for an encoding at each save and a fixed encoding with
 * fixed line ends. The two list indexes are the stored values themselves, and a negative encoding
 * stands for asking. ShowPlainTextSettingsDialog opens the form on the caller's settings and,
 * after OK, copies back what Result reads from the controls; on Cancel the settings stay
 * untouched.
 */
#include "dialogs/options/TxtSettingsForm.h"

#include <algorithm>
#include <memory>

#include "dialogs/format/FormatFormClasses.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"

namespace {

// The encoding the list shows while the File Conversion dialog is chosen.
constexpr int32_t kUtf8WithBom = 1;
// Both counts must agree with the rows of their combo boxes, because a row index is used directly
// as the setting.
constexpr int32_t kEncodingCount = 12;
constexpr int32_t kLineEndCount = 4;

}  // namespace

const TClassInfo& TTxtSettingsForm::StaticClass() {
    using F = TTxtSettingsForm;
    static const TClassInfo info("TTxtSettingsForm", &TFormatDlgForm::StaticClass(), FormCreator<F>(), {},
                                 {PublishField<&F::ShowDlgRadBtn>("ShowDlgRadBtn"),
                                  PublishField<&F::UseOptsRadBtn>("UseOptsRadBtn"),
                                  PublishField<&F::EncCmbBx>("EncCmbBx"),
                                  PublishField<&F::LineEndCmbBx>("LineEndCmbBx")});
    return info;
}

TTxtSettingsForm::TTxtSettingsForm(TComponent* owner) : TFormatDlgForm(owner) {}

void TTxtSettingsForm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    ShowDlgRadBtn->OnClick = [this](TObject*) { UpdateControls(); };
    UseOptsRadBtn->OnClick = [this](TObject*) { UpdateControls(); };
}

void TTxtSettingsForm::Open(const TTxtSettings& settings) {
    // Any encoding outside 0 to 11 is treated as asking, so a stored 12 opens the dialog just as
    // -1 does.
    const bool ask = settings.encoding < 0 || settings.encoding >= kEncodingCount;
    ShowDlgRadBtn->SetChecked(ask);
    UseOptsRadBtn->SetChecked(!ask);
    EncCmbBx->SetItemIndex(ask ? kUtf8WithBom : settings.encoding);
    // A line end out of range is pulled to the nearest row: 7 becomes 3, -2 becomes 0.
    LineEndCmbBx->SetItemIndex(std::clamp(settings.lineEnd, 0, kLineEndCount - 1));
    UpdateControls();
}

// Runs after Open and on a click of either radio button, so the lists are enabled only while the
// fixed choice is on.
void TTxtSettingsForm::UpdateControls() {
    const bool fixed = UseOptsRadBtn->Checked();
    EncCmbBx->SetEnabled(fixed);
    LineEndCmbBx->SetEnabled(fixed);
}

// While asking is chosen the defaults are returned, encoding -1 and line end 0. An empty selection
// in a list, -1, becomes 0 so that it cannot be mistaken for asking.
TTxtSettings TTxtSettingsForm::Result() {
    TTxtSettings result;
    if (UseOptsRadBtn->Checked()) {
        result.encoding = std::max(EncCmbBx->GetItemIndex(), 0);
        result.lineEnd = std::max(LineEndCmbBx->GetItemIndex(), 0);
    }
    return result;
}

bool ShowPlainTextSettingsDialog(TTxtSettings& settings) {
    RegisterFormatFormClasses();
    RegisterClassList({&TTxtSettingsForm::StaticClass()});
    std::unique_ptr<TTxtSettingsForm> form(NewForm<TTxtSettingsForm>(nullptr));
    form->Open(settings);
    if (form->ShowModal() != mrOK) return false;
    const TTxtSettings chosen = form->Result();
    // Asking keeps the line ends the user had; only the encoding says to ask.
    settings.encoding = chosen.encoding;
    // Settings of encoding 3 and line end 2 become -1 and 2 when the user picks asking; copying
    // without this test would reset the line end to 0.
    if (chosen.encoding >= 0) settings.lineEnd = chosen.lineEnd;
    return true;
}
