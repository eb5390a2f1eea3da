// The spellcheck dialog, laid out by its form resource; the check (tools/spelling/DocumentCheck) shows it
// through its dialog seam for every word it stops at.
#include "dialogs/SpellcheckForm.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "foundation/interaction/AskUser.h"
#include "foundation/strings/CodePages.h"
#include "framework/application/App.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/Utf16Controls.h"
#include "editing/autocorrect/AutoCorrectRules.h"
#include "editing/autocorrect/AutocorrectManager.h"
#include "foundation/settings/Options.h"
#include "tools/LanguageManager.h"
#include "tools/spelling/DocumentCheck.h"
#include "tools/spelling/Spellchecker.h"
#include "tools/spelling/SpellingLanguages.h"
#include "tools/spelling/UserDictionaries.h"
#include "graphics/Canvas.h"
#include "graphics/Font.h"

namespace {

enum TSpellButton : int32_t {
    sbChange = 0, sbChangeAll = 1, sbIgnore = 2, sbIgnoreAll = 3, sbAddWord = 4, sbAddReplacement = 5, sbEdit = 6,
    sbCancel = 7
};

std::unique_ptr<TSpellcheckForm>& FormSlot() {
    static std::unique_ptr<TSpellcheckForm> form;
    return form;
}

std::string Printf(const char* format, const std::string& a, const std::string& b = std::string()) {
    char text[512];
    std::snprintf(text, sizeof text, format, a.c_str(), b.c_str());
    return text;
}

std::string FileTitle(const std::string& path) {
    const size_t slash = path.find_last_of("\\/:");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The buttons' hints name the word and its replacement: while the dialog shows they wait longer to appear and
// stay longer.
class THintDelays {
public:
    THintDelays() : app_(Application()) {
        if (!app_) return;
        app_->SetHintPause(app_->HintPause() * 3);
        app_->SetHintShortPause(app_->HintShortPause() * 3);
        app_->SetHintHidePause(app_->HintHidePause() * 4);
    }
    ~THintDelays() {
        if (!app_) return;
        app_->SetHintPause(app_->HintPause() / 3);
        app_->SetHintShortPause(app_->HintShortPause() / 3);
        app_->SetHintHidePause(app_->HintHidePause() / 4);
    }
    THintDelays(const THintDelays&) = delete;
    THintDelays& operator=(const THintDelays&) = delete;

private:
    TApp* app_;
};

}  // namespace

const TClassInfo& TSpellcheckForm::StaticClass() {
    static const TClassInfo info(
        "TSpellcheckForm", &TFormEx::StaticClass(), FormCreator<TSpellcheckForm>(), {},
        {PublishField<&TSpellcheckForm::MisspeltWordLbl>("MisspeltWordLbl"),
         PublishField<&TSpellcheckForm::MisspeltWordEdt>("MisspeltWordEdt"), PublishField<&TSpellcheckForm::A>("A"),
         PublishField<&TSpellcheckForm::RplcWithEdt>("RplcWithEdt"),
         PublishField<&TSpellcheckForm::SuggestLstBx>("SuggestLstBx"),
         PublishField<&TSpellcheckForm::ChangeBtn>("ChangeBtn"),
         PublishField<&TSpellcheckForm::ChangeAllBtn>("ChangeAllBtn"),
         PublishField<&TSpellcheckForm::IgnoreBtn>("IgnoreBtn"),
         PublishField<&TSpellcheckForm::IgnoreAllBtn>("IgnoreAllBtn"),
         PublishField<&TSpellcheckForm::AddToLexBtn>("AddToLexBtn"),
         PublishField<&TSpellcheckForm::AddReplacementToLexBtn>("AddReplacementToLexBtn"),
         PublishField<&TSpellcheckForm::LexCmbBx>("LexCmbBx"), PublishField<&TSpellcheckForm::EditLexBtn>("EditLexBtn"),
         PublishField<&TSpellcheckForm::CancelBtn>("CancelBtn")});
    return info;
}

TSpellcheckForm::TSpellcheckForm(TComponent* owner) : TFormEx(owner) {}

std::string TSpellcheckForm::Word() const {
    return WideToCodePage(MisspeltWordEdt->GetTextW(), request_->spellchecker->CodePage());
}

std::string TSpellcheckForm::Replacement() const {
    return WideToCodePage(RplcWithEdt->GetTextW(), request_->spellchecker->CodePage());
}

void TSpellcheckForm::Prepare(TSpellcheckDialogRequest& request) {
    request_ = &request;
    createDictionary_ = false;
    ReplaceWord = 0;
    TSpellchecker& s = *request.spellchecker;
    const uint32_t cp = s.CodePage();
    TButton* buttons[] = {ChangeBtn, ChangeAllBtn, IgnoreBtn, IgnoreAllBtn, AddToLexBtn, AddReplacementToLexBtn,
                          EditLexBtn, CancelBtn};
    for (int32_t tag = 0; tag < 8; ++tag) {
        buttons[tag]->SetTag(tag);
        buttons[tag]->OnClick = [this](TObject* sender) { ButtonClick(sender); };
    }
    SuggestLstBx->OnClick = [this](TObject* sender) { SuggestionClick(sender); };
    // The suggestions are the language's bytes, drawn in its character set; greyed while there are none.
    if (SuggestLstBx->Style() != lbOwnerDrawFixed) SuggestLstBx->SetStyle(lbOwnerDrawFixed);
    SuggestLstBx->OnDrawItem = [this](TObject*, int32_t index, const TRect& rect, TOwnerDrawState) {
        TCanvas& c = SuggestLstBx->Canvas();
        c.FillRect(rect);
        if (index < 0 || index >= SuggestLstBx->Items().GetCount()) return;
        if (!SuggestLstBx->Enabled()) c.Font().SetColor(SystemColor(COLOR_GRAYTEXT));
        c.TextOut(rect.left + 2, rect.top, SuggestLstBx->Items().Get(index));
    };
    SuggestLstBx->Font().SetCharset(GetLocaleCharset(static_cast<LCID32>(request.language), true));
    SuggestLstBx->OnDblClick = [this](TObject*) { ButtonClick(ChangeBtn); };
    RplcWithEdt->OnChange = [this](TObject*) { UpdateHints(); };
    LexCmbBx->OnChange = [this](TObject*) { UpdateHints(); };

    SetCaption("Spellcheck - " + LangManager().GetLanguageName(request.language));
    MisspeltWordLbl->SetCaption(request.doubled ? "&Doubled words:" : "&Missing from the dictionary:");
    MisspeltWordEdt->SetTextW(CodePageToWide(request.word, cp));
    RplcWithEdt->SetTextW(CodePageToWide(request.replacement, cp));
    SuggestLstBx->Items().Clear();
    if (request.doubled) {
        SuggestLstBx->Items().Add(request.replacement);
    } else {
        for (const std::string& suggestion : request.suggestions) SuggestLstBx->Items().Add(suggestion);
    }
    const bool any = SuggestLstBx->Items().GetCount() > 0;
    if (!any) SuggestLstBx->Items().Add("(no suggestions)");
    SuggestLstBx->SetEnabled(any);
    SuggestLstBx->SetItemIndex(-1);
    for (int i = 0; any && i < SuggestLstBx->Items().GetCount(); ++i)
        if (SuggestLstBx->Items().Get(i) == request.replacement) SuggestLstBx->SetItemIndex(i);
    IgnoreBtn->SetEnabled(!request.caretWordOnly);
    const TStringList& dictionaries = s.EditableLexicons();
    LexCmbBx->Items().Clear();
    for (int i = 0; i < dictionaries.Count(); ++i) LexCmbBx->Items().Add(FileTitle(dictionaries[i]));
    const bool has = dictionaries.Count() > 0;
    LexCmbBx->SetEnabled(has);
    EditLexBtn->SetEnabled(has);
    if (has) LexCmbBx->SetItemIndex(std::clamp(s.LastUserDictionary(), 0, dictionaries.Count() - 1));
    SetActiveControl(RplcWithEdt);
    RplcWithEdt->SelectAll();
    UpdateHints();
}

int TSpellcheckForm::Answer(int modalResult) {
    if (request_ && request_->spellchecker->EditableLexicons().Count() > 0 && LexCmbBx->GetItemIndex() >= 0)
        request_->spellchecker->SetLastUserDictionary(LexCmbBx->GetItemIndex());
    if (modalResult == mrCancel || modalResult == mrNone) return saStop;
    if (ReplaceWord == 1) {
        request_->replacement = Replacement();
        return saReplace;
    }
    return saLeave;
}

void TSpellcheckForm::Finish(uint8_t replace) {
    ReplaceWord = replace;
    SetModalResult(mrOK);
}

void TSpellcheckForm::ButtonClick(TObject* sender) {
    auto* button = dynamic_cast<TComponent*>(sender);
    if (!button || !request_) return;
    TSpellchecker& s = *request_->spellchecker;
    switch (button->Tag()) {
        case sbChange: Finish(1); break;
        case sbChangeAll:
            if (request_->caretWordOnly) {
                if (MsgBox("This function requires spellchecking of the entire document.\r\rDo you want Velmoran to "
                           "start spellchecking the whole document?",
                           mkConfirmation, mbYes | mbNo) == mrYes) {
                    request_->wholeDocumentAsked = true;
                    SetModalResult(mrCancel);
                }
                break;
            }
        {
            // Lookups spell out English and French ligatures first, so the remembered word must be spelt out too:
            // else "cœur" would never be met again.
            std::string word = Word();
            SpellOutLigatures(word, s.Language());
            s.AddChangeAll(word, Replacement());
            // The user asked AutoCorrect to learn the pairs Change All makes, so typing the word fixes it too.
            if ((Options().misc.autocorrectFlags & acChangeAllAddsPairs) && AutocorrectManager())
                AutocorrectManager()->GetLangOptions(request_->language).AddReplacement(word, Replacement());
            Finish(1);
            break;
        }
        case sbIgnore: Finish(0); break;
        case sbIgnoreAll:
            s.AddToIgnoreList(Word());
            Finish(0);
            break;
        case sbAddWord:
            if (EnsureUserDictionary() && s.AddUserWord(Word(), createDictionary_ ? -1 : LexCmbBx->GetItemIndex()))
                Finish(0);
            break;
        case sbAddReplacement:
            if (RplcWithEdt->GetTextW().empty()) {
                RplcWithEdt->SetFocus();
                MsgBox("Please specify the word you want added to the dictionary.", mkInformation, mbOK);
                break;
            }
            if (EnsureUserDictionary() &&
                s.AddUserWord(Replacement(), createDictionary_ ? -1 : LexCmbBx->GetItemIndex()))
                ButtonClick(ChangeBtn);
            break;
        case sbEdit:
            // The dialog stays open on the same word; the editor offers it and its changes reach every check.
            if (LexCmbBx->GetItemIndex() >= 0) {
                SetDictionaryEditorWord(Word());
                s.EditUserDictionary(LexCmbBx->GetItemIndex());
                TakeDictionaryEditorWord();
            }
            break;
        case sbCancel: SetModalResult(mrCancel); break;
        default: break;
    }
}

void TSpellcheckForm::SuggestionClick(TObject*) {
    if (!SuggestLstBx->Enabled() || SuggestLstBx->GetItemIndex() < 0) return;
    RplcWithEdt->SetTextW(CodePageToWide(SuggestLstBx->Items().Get(SuggestLstBx->GetItemIndex()),
                                         request_->spellchecker->CodePage()));
}

bool TSpellcheckForm::EnsureUserDictionary() {
    if (request_->spellchecker->EditableLexicons().Count() > 0 || createDictionary_) return true;
    const std::string question = Printf(
        "No custom dictionary is currently available for this language (%s). Would you like to create one?",
        LangManager().GetLanguageName(request_->language));
    createDictionary_ = MsgBox(question, mkConfirmation, mbYes | mbNo) == mrYes;
    return createDictionary_;
}

void TSpellcheckForm::UpdateHints() {
    if (!request_) return;
    const std::string w = Word(), r = Replacement();
    ChangeBtn->SetHint(Printf("Replace current document occurrence of \"%s\" with \"%s\"", w, r));
    ChangeAllBtn->SetHint(Printf("Replace all document occurrences of \"%s\" with \"%s\"", w, r));
    IgnoreBtn->SetHint(Printf("Ignore current document occurrence of \"%s\"", w));
    IgnoreAllBtn->SetHint(Printf("Ignore all document occurrences of \"%s\"", w));
    if (LexCmbBx->GetItemIndex() < 0) {
        AddToLexBtn->SetHint("");
        AddReplacementToLexBtn->SetHint("");
        return;
    }
    AddToLexBtn->SetHint(Printf("Add document word \"%s\" to current user dictionary", w));
    AddReplacementToLexBtn->SetHint(
        r.empty() ? std::string()
                  : Printf("Suggested replacement \"%s\"\ris added to the current user dictionary\rand substitutes "
                           "for the document word",
                           r));
}

TSpellcheckForm* SpellcheckFormInstance() { return FormSlot().get(); }

void FreeSpellcheckForm() { FormSlot().reset(); }

int ShowSpellcheckDialog(TSpellcheckDialogRequest& request) {
    if (!request.spellchecker) return saStop;
    std::unique_ptr<TSpellcheckForm>& form = FormSlot();
    if (!form) {
        RegisterClassList({&TSpellcheckForm::StaticClass(), &TLabel::StaticClass(), &TEditW::StaticClass(),
                           &TListBox::StaticClass(), &TButton::StaticClass(), &TComboBox::StaticClass()});
        form.reset(NewForm<TSpellcheckForm>(nullptr));
    }
    form->Prepare(request);
    const THintDelays longer;
    // Over the bottom of the main window, so that the word the document shows above stays in sight.
    if (TForm* main = Application() ? Application()->MainForm() : nullptr) {
        RECT r{};
        if (main->Handle() && GetWindowRect(main->Handle(), &r)) {
            constexpr int32_t kStatusBarRoom = 28;
            form->SetLeft(r.left + (r.right - r.left - form->Width()) / 2);
            form->SetTop(r.bottom - form->Height() - kStatusBarRoom);
        }
    }
    return form->Answer(form->ShowModal());
}
