// The hyphenation dialog. The zone is edited in the current unit within 0.1 to 22 inches; the limit of
// consecutive hyphenated lines shows 0 as "No limit". Cancel also takes back what Customize did to the
// language's words, which the manager holds for the whole program.
#include "dialogs/hyphenation/HyphOptForm.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "dialogs/hyphenation/HyphenationFormClasses.h"
#include "document/Doc.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Units.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Label.h"
#include "framework/controls/ValEdit.h"
#include "framework/dialogs/DlgButtons.h"
#include "framework/msgbox/MessageBox.h"
#include "tools/LanguageManager.h"
#include "tools/hyphenation/HyphManager.h"

namespace {

constexpr int32_t kHelpHyphenation = 37510;
constexpr int32_t kMinZone = 144;     // 0.1 inch
constexpr int32_t kMaxZone = 31680;   // 22 inches
constexpr int32_t kMaxLimit = 0x7FFF;
constexpr uint8_t kMsgManualAndAutomatic = 28;
// Closes the dialog from ManBtn; ShowHyphenationDialog tells it from mrOK and answers hdManual.
constexpr int kManualModalResult = mrYes;
const char* const kNoLimitText = "No limit";

// Only the first %s is replaced, and a text without one comes back unchanged.
std::string OptionsCaptionFilledIn(std::string text, const std::string& value) {
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

}  // namespace

// The whole text must match apart from case, so " no limit" with a leading space does not count.
// The cast to unsigned char is needed because tolower is undefined for negative char values.
bool IsNoLimitText(const std::string& text) {
    std::string lower;
    for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "no limit";
}

const TClassInfo& THyphOptForm::StaticClass() {
    using F = THyphOptForm;
    static const TClassInfo info(
        "THyphOptForm", &TFormatDlgForm::StaticClass(), FormCreator<F>(), {},
        {PublishField<&F::AutoBx>("AutoBx"), PublishField<&F::A>("A"), PublishField<&F::CapsBx>("CapsBx"),
         PublishField<&F::ZoneLbl>("ZoneLbl"), PublishField<&F::HyphZoneEdt>("HyphZoneEdt"),
         PublishField<&F::LimitLbl>("LimitLbl"), PublishField<&F::HyphLimitEdt>("HyphLimitEdt"),
         PublishField<&F::ManBtn>("ManBtn")});
    return info;
}

THyphOptForm::THyphOptForm(TComponent* owner) : TFormatDlgForm(owner) {}

// The base class runs first; the handlers are wired only here, so none of them is in place before
// the form is loaded.
void THyphOptForm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    SetHelpContext(kHelpHyphenation);
    HyphZoneEdt->SetTailString(GetUnitSuffix());
    // The bounds are kept in twips and converted here, because the edit works in the user's
    // current unit: with inches it gets 0.1 and 22.
    HyphZoneEdt->SetMin(TwipsToCurrentUnit(kMinZone));
    HyphZoneEdt->SetMax(TwipsToCurrentUnit(kMaxZone));
    HyphLimitEdt->SetMin(0);
    HyphLimitEdt->SetMax(kMaxLimit);
    // Lets the limit edit accept the words that LimitChange puts in it. True means the text was
    // taken, with value 0; false means this handler does not know the text, as with "3".
    HyphLimitEdt->OnParse = [](TObject*, const std::string& text, int32_t& value) {
        if (!IsNoLimitText(text)) return false;
        value = 0;
        return true;
    };
    HyphLimitEdt->OnChange = [this](TObject*) { LimitChange(); };
    A->OnClick = [this](TObject*) { CustBtnClick(); };
    ManBtn->OnClick = [this](TObject* sender) { ButtonsClick(sender); };
}

// Out-of-range options are pulled to the nearest bound before they are shown: a zone of 0 becomes
// 144, one of 40000 becomes 31680, and a limit of -1 becomes 0. The %s in the caption is used up
// here, so a form is meant to be opened once.
void THyphOptForm::Open(const THyphenationOptions& options, int32_t language) {
    Language = language;
    SetText(OptionsCaptionFilledIn(GetCaption(), LangManager().GetLanguageName(language)));
    AutoBx->SetChecked(options.AutoHyphenate != 0);
    CapsBx->SetChecked(options.HyphenateCaps != 0);
    HyphZoneEdt->SetUnitValue(std::clamp(options.Zone, kMinZone, kMaxZone));
    HyphLimitEdt->SetValue(std::clamp(options.ConsecutiveLimit, 0, kMaxLimit));
    // Called directly so that a limit of 0 shows as words whether or not SetValue fires OnChange.
    LimitChange();
}

// Reads the controls as they stand and checks nothing; ValidateInputs has to have passed before. A
// limit shown as "No limit" is stored as 0 by way of OnParse.
void THyphOptForm::Store(THyphenationOptions& options) const {
    options.AutoHyphenate = AutoBx->Checked() ? 1 : 0;
    options.HyphenateCaps = CapsBx->Checked() ? 1 : 0;
    options.Zone = HyphZoneEdt->GetUnitValue();
    options.ConsecutiveLimit = HyphLimitEdt->Value();
}

// Compares the whole text, so "10" is left alone. Should SetText fire OnChange again, the second
// pass finds "No limit" instead of "0" and stops there.
void THyphOptForm::LimitChange() {
    if (HyphLimitEdt->GetCaption() == "0") HyphLimitEdt->SetText(kNoLimitText);
}

// The zone is checked before the limit, and the first edit that is empty or invalid decides the
// answer through its CheckValue; the other is then not looked at.
bool THyphOptForm::ValidateInputs() {
    for (TUpDownEdit* edit : {HyphZoneEdt, HyphLimitEdt})
        if (edit->Empty() || !edit->IsValid()) return edit->CheckValue();
    return true;
}

// ManBtn is handled here without the base class, so it has to validate the edits itself before the
// dialog may close.
void THyphOptForm::ButtonsClick(TObject* sender) {
    if (sender != ManBtn) {
        TFormatDlgForm::ButtonsClick(sender);
        return;
    }
    if (!ValidateInputs()) return;
    if (AutoBx->Checked()) {
        // Any answer but Yes keeps the dialog open with automatic hyphenation still checked. On
        // Yes the box is cleared first, so that Store later writes AutoHyphenate as 0.
        if (MsgBoxOptional(OptionalMessage(kMsgManualAndAutomatic).text, mkConfirmation, kMsgManualAndAutomatic) !=
            mrYes)
            return;
        AutoBx->SetChecked(false);
    }
    SetModalResult(kManualModalResult);
}

// The manager's own lists are passed by reference, so OK in the inner dialog changes them at once,
// before this dialog is confirmed. That is why ShowHyphenationDialog keeps copies.
void THyphOptForm::CustBtnClick() {
    TLangHyphData& data = HyphManager().GetLangData(Language);
    if (ShowCustomizeHyphenationDialog(data.UserWords, data.UserPatterns, Language, "")) data.UserListChanged = true;
}

int ShowHyphenationDialog(THyphenationOptions& options, int32_t language) {
    RegisterHyphenationFormClasses();
    std::unique_ptr<THyphOptForm> form(NewForm<THyphOptForm>(nullptr));
    form->Open(options, language);
    TLangHyphData& data = HyphManager().GetLangData(language);
    // The copies must be taken before ShowModal, since Customize can change the lists while the
    // dialog runs.
    const std::vector<std::string> words = data.UserWords, patterns = data.UserPatterns;
    const bool changed = data.UserListChanged;
    const int result = form->ShowModal();
    if (result == mrOK || result == kManualModalResult) {
        form->Store(options);
        return result == mrOK ? hdOK : hdManual;
    }
    // Reached for any result other than OK and manual. The flag goes back with the lists, so a
    // change that was already pending before the dialog stays pending.
    data.UserWords = words;
    data.UserPatterns = patterns;
    data.UserListChanged = changed;
    return hdCancelled;
}
