// The word-case question of a dictionary addition, laid out by its form resource.
#include "dialogs/AdjustWordCaseForm.h"

#include <windows.h>

#include <memory>

#include "foundation/strings/CodePages.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Label.h"
#include "graphics/Font.h"

namespace {

constexpr uint32_t kPrimaryEnglish = 9, kPrimaryFrench = 12, kPrimaryItalian = 16;

std::wstring Mapped(const std::wstring& text, LCID language, DWORD how) {
    if (text.empty()) return text;
    std::wstring out(text.size(), L'\0');
    const int n = LCMapStringW(language, how, text.data(), static_cast<int>(text.size()), out.data(),
                               static_cast<int>(out.size()));
    return n == static_cast<int>(text.size()) ? out : text;
}

bool IsUpper(wchar_t c) { return IsCharUpperW(c) && IsCharAlphaW(c); }
bool IsLower(wchar_t c) { return IsCharLowerW(c) && IsCharAlphaW(c); }
bool IsPartBreak(wchar_t c) { return c == L'-' || c == L'\'' || c == L'\u2019'; }

// A part (between hyphens and apostrophes) with a capital after a small letter: McDonald, iPhone.
bool HasMixedCasePart(const std::wstring& w) {
    for (size_t i = 1; i < w.size(); ++i)
        if (IsUpper(w[i]) && IsLower(w[i - 1])) return true;
    return false;
}

}  // namespace

TWordCasePatterns WordCasePatterns(const std::string& word, int32_t language) {
    TWordCasePatterns p;
    const LCID lcid = static_cast<LCID>(language);
    const TCodePage cp = GetLocaleAnsiCodePage(static_cast<LCID32>(language));
    const std::wstring w = CodePageToWide(word, cp);
    bool anyUpper = false, anyLower = false;
    for (wchar_t c : w) anyUpper |= IsUpper(c), anyLower |= IsLower(c);
    p.lower = p.capitalised = p.upper = word;
    if (w.size() <= 1 || !anyUpper || HasMixedCasePart(w)) return p;
    p.ask = true;
    p.preselected = anyLower ? 2 : 3;
    const std::wstring lower = Mapped(w, lcid, LCMAP_LOWERCASE), upper = Mapped(w, lcid, LCMAP_UPPERCASE);
    const uint32_t primary = static_cast<uint32_t>(language) & 0x3FF;
    const bool apostropheStarts = primary == kPrimaryEnglish || primary == kPrimaryFrench || primary == kPrimaryItalian;
    std::wstring capitalised = lower;
    bool first = true;
    for (size_t i = 0; i < capitalised.size(); ++i) {
        const bool afterBreak = i > 0 && (capitalised[i - 1] == L'-' || (apostropheStarts && IsPartBreak(capitalised[i - 1])));
        if ((first || afterBreak) && IsCharAlphaW(capitalised[i])) {
            capitalised[i] = Mapped(std::wstring(1, capitalised[i]), lcid, LCMAP_UPPERCASE)[0];
            first = false;
        }
    }
    p.lower = WideToCodePage(lower, cp);
    p.capitalised = WideToCodePage(capitalised, cp);
    p.upper = WideToCodePage(upper, cp);
    return p;
}

const TClassInfo& TAdjustWordCaseFrm::StaticClass() {
    using F = TAdjustWordCaseFrm;
    static const TClassInfo info(
        "TAdjustWordCaseFrm", &TStdDlgForm::StaticClass(), FormCreator<F>(), {},
        {PublishField<&F::A>("A"), PublishField<&F::RadBtn1>("RadBtn1"), PublishField<&F::RadBtn2>("RadBtn2"),
         PublishField<&F::RadBtn3>("RadBtn3"), PublishField<&F::L1>("L1"), PublishField<&F::L2>("L2"),
         PublishField<&F::L3>("L3")});
    return info;
}

TAdjustWordCaseFrm::TAdjustWordCaseFrm(TComponent* owner) : TStdDlgForm(owner) {}

void TAdjustWordCaseFrm::Open(const TWordCasePatterns& patterns, int32_t language) {
    patterns_ = patterns;
    // The labels draw the code page's bytes in the language's character set.
    const uint8_t charset = GetLocaleCharset(static_cast<LCID32>(language), true);
    const auto shown = [](std::initializer_list<const std::string*> lines) {
        std::string text;
        for (const std::string* line : lines) text += (text.empty() ? "" : "\r\n") + *line;
        return text;
    };
    L1->SetCaption(shown({&patterns.lower, &patterns.capitalised, &patterns.upper}));
    L2->SetCaption(shown({&patterns.capitalised, &patterns.upper}));
    L3->SetCaption(shown({&patterns.upper}));
    TRadioButton* buttons[] = {RadBtn1, RadBtn2, RadBtn3};
    TLabel* labels[] = {L1, L2, L3};
    for (int i = 0; i < 3; ++i) {
        labels[i]->Font().SetCharset(charset);
        labels[i]->OnClick = [this](TObject* sender) { LblClick(sender); };
        labels[i]->OnDblClick = [this](TObject* sender) { RadBtnDblClick(sender); };
    }
    RadBtn1->OnDblClick = [this](TObject* sender) { RadBtnDblClick(sender); };
    buttons[patterns.preselected - 1]->SetChecked(true);
}

std::string TAdjustWordCaseFrm::Chosen() const {
    if (RadBtn1->Checked()) return patterns_.lower;
    if (RadBtn3->Checked()) return patterns_.upper;
    return patterns_.capitalised;
}

void TAdjustWordCaseFrm::LblClick(TObject* sender) {
    TRadioButton* button = sender == L1 ? RadBtn1 : sender == L2 ? RadBtn2 : sender == L3 ? RadBtn3 : nullptr;
    if (!button) return;
    button->SetChecked(true);
    if (button->CanFocus()) button->SetFocus();
}

void TAdjustWordCaseFrm::RadBtnDblClick(TObject* sender) {
    LblClick(sender);
    SetModalResult(mrOK);
}

bool AdjustWordCase(std::string& word, int32_t language) {
    const TWordCasePatterns patterns = WordCasePatterns(word, language);
    if (!patterns.ask) return true;
    RegisterClassList({&TAdjustWordCaseFrm::StaticClass(), &TLabel::StaticClass(), &TRadioButton::StaticClass()});
    std::unique_ptr<TAdjustWordCaseFrm> form(NewForm<TAdjustWordCaseFrm>(nullptr));
    form->Open(patterns, language);
    if (form->ShowModal() != mrOK) return false;
    word = form->Chosen();
    return true;
}
