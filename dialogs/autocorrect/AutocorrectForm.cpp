/*
 * Puts the questions of a document-wide AutoCorrect run to the user through one pop-up that lives
 * as long as the program wants it. The order is BeginAutocorrectQuestions, then AskAutocorrect for
 * each question, then EndAutocorrectQuestions. The form and the record of disabled windows are
 * function statics shared by these calls. The buttons and the close box only write Answer; the
 * message loop in AskAutocorrect reads it and decides when the question is over. Meanwhile a timer
 * calls back into the document to blink the correction, and Finish must leave it applied.
 */
#include "dialogs/autocorrect/AutocorrectForm.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "editing/autocorrect/AutoCorrectDocument.h"
#include "editing/autocorrect/AutocorrectManager.h"
#include "framework/FrameworkMessages.h"
#include "framework/application/App.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Label.h"
#include "framework/controls/Utf16Controls.h"
#include "dialogs/autocorrect/AutocorrectOptionsForm.h"
#include "editing/autocorrect/AutocorrectLangOptions.h"
#include "foundation/numbers/Units.h"
#include "foundation/strings/CodePages.h"
#include "framework/base/ControlCanvas.h"
#include "framework/own/Panel.h"
#include "framework/own/SpeedButton.h"
#include "tools/LanguageManager.h"

namespace {

constexpr UINT_PTR kBlinkTimer = 8;
constexpr UINT kBlinkPeriod = 200;
constexpr int32_t kBlinkSteps = 6;
constexpr int32_t kHelpAutocorrectQuestion = 20100;

std::unique_ptr<TAutocorrectForm>& QuestionForm() {
    static std::unique_ptr<TAutocorrectForm> form;
    return form;
}

// The windows Begin disabled, enabled again by End.
struct TDisabledWindows {
    std::vector<HWND> windows;
    HWND focus = nullptr;
};
TDisabledWindows& Disabled() {
    static TDisabledWindows disabled;
    return disabled;
}

// Called for each top-level window of the thread. Windows that are hidden or already disabled are
// not recorded, so End does not enable something that was disabled before the run. The pop-up is
// skipped when it has a handle from an earlier run.
BOOL CALLBACK DisableWindow(HWND window, LPARAM) {
    TAutocorrectForm* form = QuestionForm().get();
    if (form && form->HandleAllocated() && window == form->Handle()) return TRUE;
    if (!IsWindowVisible(window) || !IsWindowEnabled(window)) return TRUE;
    EnableWindow(window, FALSE);
    Disabled().windows.push_back(window);
    return TRUE;
}

// The static control breaks lines at CR LF only.
std::wstring ShownLines(const std::wstring& text) {
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        // A CR without its LF gets one, at the end of the text too: "a\rb" becomes "a\r\nb", while
        // an existing CR LF stays as it is.
        if (text[i] == L'\r' && (i + 1 >= text.size() || text[i + 1] != L'\n')) out += L'\n';
    }
    return out;
}

std::string CaptionFor(std::string text, const std::string& value) {
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

// Centred under the program's window, on its bottom edge above the status bar, so the text being corrected
// stays in view.
void PlaceBelowTheText(TAutocorrectForm& form) {
    // The main window is found from the focus that Begin saved. With no saved focus the form keeps
    // its place.
    HWND main = Disabled().focus ? GetAncestor(Disabled().focus, GA_ROOT) : nullptr;
    RECT area{};
    if (!main || !GetWindowRect(main, &area)) return;
    constexpr int32_t kStatusBarRoom = 24;
    const int32_t left = (area.left + area.right - form.Width()) / 2;
    const int32_t top = area.bottom - kStatusBarRoom - form.Height();
    // A window bottom at 1000 and a form 200 high give a top of 1000 - 24 - 200 = 776. In a low
    // window the top is held at the window's own top edge.
    form.SetBounds(left, std::max<int32_t>(area.top, top), form.Width(), form.Height());
}

}  // namespace

const TClassInfo& TAutocorrectForm::StaticClass() {
    using F = TAutocorrectForm;
    static const TClassInfo info(
        "TAutocorrectForm", &TFormEx::StaticClass(), FormCreator<F>(), {},
        {PublishField<&F::SuggestLbl>("SuggestLbl"), PublishField<&F::Bevel>("Bevel"),
         PublishField<&F::Correct2Lbl>("Correct2Lbl"), PublishField<&F::AcceptBtn>("AcceptBtn"),
         PublishField<&F::AcceptAllBtn>("AcceptAllBtn"), PublishField<&F::AutoCorrAllBtn>("AutoCorrAllBtn"),
         PublishField<&F::RejectBtn>("RejectBtn"), PublishField<&F::RejectAllBtn>("RejectAllBtn"),
         PublishField<&F::CancelBtn>("CancelBtn")});
    return info;
}

TAutocorrectForm::TAutocorrectForm(TComponent* owner) : TFormEx(owner) {}

void TAutocorrectForm::AfterFormLoad() {
    TFormEx::AfterFormLoad();
    const struct {
        TButton* button;
        uint8_t answer;
    } answers[] = {{AcceptBtn, caAccept},   {AcceptAllBtn, caAcceptAll}, {AutoCorrAllBtn, caAutoCorrectAll},
                   {RejectBtn, caReject},   {RejectAllBtn, caRejectAll}, {CancelBtn, caCancel}};
    // Each button carries its answer in its tag, so one handler serves them all. The modal result
    // is mrNone because the pop-up is not run modally: the loop in AskAutocorrect ends on Answer
    // alone.
    for (const auto& a : answers) {
        a.button->SetTag(a.answer);
        a.button->SetModalResult(mrNone);
        a.button->OnClick = [this](TObject* sender) { Answer = static_cast<uint8_t>(static_cast<TButton*>(sender)->Tag()); };
    }
    // Two square buttons over the bevel's right end, level with Accept: a plus for the exception list, an
    // ellipsis for the options.
    const int32_t side = std::max<int32_t>(AcceptBtn->Height(), ScaleForLargeFont(20));
    const int32_t top = AcceptBtn->Top() + (AcceptBtn->Height() - side) / 2;
    const int32_t right = Bevel->Left() + Bevel->Width();
    AddExceptionBtn = new TSpeedButton(this);
    AddExceptionBtn->SetParent(this);
    AddExceptionBtn->SetBounds(right - 2 * side - ScaleForLargeFont(3), top, side, side);
    AddExceptionBtn->SetCaption("+");
    AddExceptionBtn->OnClick = [this](TObject*) { AddToExceptionsClick(); };
    OptionsBtn = new TSpeedButton(this);
    OptionsBtn->SetParent(this);
    OptionsBtn->SetBounds(right - side, top, side, side);
    OptionsBtn->SetCaption("...");
    OptionsBtn->SetHint("AutoCorrect options");
    OptionsBtn->OnClick = [this](TObject*) { OptionsClick(); };
}

// The word is converted to the code page of the language's list before it is looked up, since the
// list holds narrow strings. The insertion point comes from a binary search, so the list has to be
// in CompareListText order already and stays in it. The change is rejected even when the word was
// in the list before.
void TAutocorrectForm::AddToExceptionsClick() {
    if (!Passive && !Word.empty() && AutocorrectManager()) {
        TAutocorrectLangOptions& options = AutocorrectManager()->GetLangOptions(Language);
        const std::string word = WideToCodePage(Word, GetLocaleAnsiCodePage(options.ListLocale()));
        if (!options.IsOtherException(word)) {
            const uint32_t lcid = options.ListLocale();
            const auto at = std::lower_bound(options.OtherEx.begin(), options.OtherEx.end(), word,
                                             [lcid](const std::string& a, const std::string& b) {
                                                 return CompareListText(lcid, true, a, b) < 0;
                                             });
            options.OtherEx.insert(at, word);
        }
    }
    RejectBtn->Click();
}

// Answer is not touched, so the question is still waiting when the options dialog closes.
void TAutocorrectForm::OptionsClick() {
    if (!Passive) ShowAutocorrectOptionsDialog(Language, "");
}

void TAutocorrectForm::Dispatch(TMessage& message) {
    if (message.msg == WM_TIMER && message.wParam == kBlinkTimer) {
        BlinkTick();
        return;
    }
    // Closing the pop-up is the Cancel answer; the window stays for the next run.
    if (message.msg == WM_CLOSE) {
        // The message is not passed on, so the form is neither hidden nor destroyed here; End
        // hides it.
        Answer = caCancel;
        return;
    }
    TFormEx::Dispatch(message);
}

// A passive call leaves the caption, language, word and description of the last question and
// starts no timer. Answer is cleared last in both cases, so an old click cannot answer the new
// question.
void TAutocorrectForm::ShowQuestion(int32_t language, const std::wstring& word, bool passive,
                                    const std::wstring& description) {
    Passive = passive;
    if (!passive) {
        SetHelpContext(kHelpAutocorrectQuestion);
        Language = language;
        Word = word;
        // A primary language alone is named by its default sublanguage.
        const int32_t named = language > 0 && language < 0x400 ? language | 0x400 : language;
        SetText(CaptionFor("AutoCorrect: %s", LangManager().GetLanguageName(named)));
        Correct2Lbl->SetTextW(ShownLines(description));
        AddExceptionBtn->SetHint(WideToCodePage(L"Add \"" + word + L"\" to the exceptions", DefaultCodePage()));
        ::SetTimer(Handle(), kBlinkTimer, kBlinkPeriod, nullptr);
    }
    for (TButton* button : {AcceptBtn, AcceptAllBtn, AutoCorrAllBtn, RejectBtn, RejectAllBtn})
        button->SetEnabled(!passive);
    Correct2Lbl->SetEnabled(!passive);
    AddExceptionBtn->SetVisible(!passive && !word.empty());
    OptionsBtn->SetVisible(!passive);
    Answer = 0;
    if (!Visible()) Show();
}

// Reaching step 6 takes the correction back and the next tick, at step 0, makes it again.
// ShownUndone records which state the document is in, so the two calls stay paired.
void TAutocorrectForm::BlinkTick() {
    BlinkStep = BlinkStep == kBlinkSteps ? 0 : BlinkStep + 1;
    if (BlinkStep == kBlinkSteps && !ShownUndone && ShowCorrection) {
        ShowCorrection(true);
        ShownUndone = true;
    } else if (BlinkStep == 0 && ShownUndone) {
        if (ShowCorrection) ShowCorrection(false);
        ShownUndone = false;
    }
}

// The timer stops first, so no new tick is started for this question. A correction caught in its
// undone tick is then made again, which needs ShowCorrection to be still set.
void TAutocorrectForm::Finish() {
    if (HandleAllocated()) ::KillTimer(Handle(), kBlinkTimer);
    if (ShownUndone) {
        if (ShowCorrection) ShowCorrection(false);
        ShownUndone = false;
    }
}

TAutocorrectForm* AutocorrectQuestionForm() {
    return QuestionForm().get();
}

// Must not run while AskAutocorrect waits, as that function holds a reference to the form.
void FreeAutocorrectQuestionForm() {
    QuestionForm().reset();
}

void BeginAutocorrectQuestions() {
    Disabled() = {};
    // The focus is read before the windows are disabled, because a disabled window cannot keep it.
    Disabled().focus = GetFocus();
    EnumThreadWindows(GetCurrentThreadId(), DisableWindow, 0);
    if (TAutocorrectManager* manager = AutocorrectManager()) manager->QuestionShown = false;
}

void EndAutocorrectQuestions() {
    // The windows are enabled before the pop-up is hidden, so the system has a window of this
    // program to activate next. Some may have been destroyed during the run, hence the IsWindow
    // tests.
    for (HWND window : Disabled().windows) {
        if (IsWindow(window)) EnableWindow(window, TRUE);
    }
    if (TAutocorrectForm* form = QuestionForm().get()) {
        form->Finish();
        form->Hide();
    }
    if (Disabled().focus && IsWindow(Disabled().focus)) SetFocus(Disabled().focus);
    Disabled() = {};
}

uint8_t AskAutocorrect(const std::wstring& description, const std::wstring& word, int32_t language, bool passive,
                       const std::function<void(bool undo)>& showCorrection) {
    if (!QuestionForm()) {
        RegisterClassList({&TAutocorrectForm::StaticClass(), &TLabel::StaticClass(), &TLabelW::StaticClass(),
                           &TPanel::StaticClass(), &TButton::StaticClass()});
        QuestionForm().reset(NewForm<TAutocorrectForm>(nullptr));
    }
    TAutocorrectForm& form = *QuestionForm();
    // Between questions the form is switched to passive once, which clears Answer. Later passive
    // calls leave Answer alone, so a Cancel clicked in any of them is still reported.
    if (passive) {
        if (!form.Visible()) return caUnanswered;
        if (!form.Passive) form.ShowQuestion(0, L"", true, L"");
        if (TApp* app = Application()) app->ProcessMessages();
        return form.Answer == caCancel ? caCancel : caUnanswered;
    }
    // The callback is set before the question is shown, since ShowQuestion starts the timer that
    // uses it.
    form.ShowCorrection = showCorrection;
    if (!form.Visible()) PlaceBelowTheText(form);
    form.ShowQuestion(language, word, false, description);
    while (form.Answer == caUnanswered) {
        MSG msg;
        // The quit message is looked for without removing it, so other messages stay for normal
        // processing. It is then taken out and posted again with the same exit code, so that the
        // outer message loop ends as well.
        if (PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message == WM_QUIT) {
            PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
            form.Answer = caCancel;
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (TApp* app = Application()) {
            if (app->ProcessMessage()) continue;
        } else if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
            continue;
        }
        // Reached when the queue is empty. Answer is tested again because the last message may
        // have been the click that set it.
        if (form.Answer == caUnanswered) WaitMessage();
    }
    const uint8_t answer = form.Answer;
    // Finish comes before the callback is dropped, because it may have to make the correction
    // again through it.
    form.Finish();
    form.ShowCorrection = nullptr;
    if (TAutocorrectManager* manager = AutocorrectManager()) manager->QuestionShown = true;
    return answer;
}
