// The customize dialog works on its own copies; the caller takes them on OK. Words compare ignoring case, so
// "Combination" finds "com-bi-na-tion".
#include "dialogs/hyphenation/CustomizeHyphForm.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "dialogs/ListFiles.h"
#include "dialogs/LocaleCharset.h"
#include "dialogs/hyphenation/HyphOptForm.h"
#include "dialogs/hyphenation/HyphenationFormClasses.h"
#include "foundation/files/Files.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Edit.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "tools/LanguageManager.h"

namespace {

constexpr int32_t kHelpCustomizeHyphenation = 37500;

// Works byte by byte. The cast to unsigned char is needed because tolower is undefined for the
// negative values that accented letters can have as plain char.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string WithoutHyphens(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != '-') out += c;
    return out;
}

// Replaces the first "%s" only and returns a text without one unchanged; a "%s" inside the value
// is not expanded.
std::string FilledIn(std::string text, const std::string& value) {
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

// Where w belongs among the sorted words.
size_t SortedPlace(const std::vector<std::string>& words, const std::string& w) {
    // Needs words already sorted by their lower-case form. Among "apple" and "Table",
    // "Combination" gets place 1. An equal word is found at its first occurrence, so a duplicate
    // is inserted in front of it.
    const std::string key = Lower(w);
    return static_cast<size_t>(
        std::lower_bound(words.begin(), words.end(), key,
                         [](const std::string& item, const std::string& k) { return Lower(item) < k; }) -
        words.begin());
}

}  // namespace

std::string ProposedPatternsFileName(const std::string& folder) {
    // Takes the first free number: with 1 and 3 present the name gets 2. The folder is joined as
    // it is and must end with its separator.
    for (int n = 1;; ++n) {
        const std::string name = folder + "Hyphenation Patterns " + std::to_string(n) + ".txt";
        if (!FileExists(name)) return name;
    }
}

const TClassInfo& TCustomizeHyphForm::StaticClass() {
    using F = TCustomizeHyphForm;
    // In &F::F the first F is the alias above, the second the form's own member of that name.
    static const TClassInfo info(
        "TCustomizeHyphForm", &TFormEx::StaticClass(), FormCreator<F>(), {},
        {PublishField<&F::InfoLbl>("InfoLbl"), PublishField<&F::PatternLbl>("PatternLbl"),
         PublishField<&F::ExampleLbl>("ExampleLbl"), PublishField<&F::PatternEdt>("PatternEdt"),
         PublishField<&F::AddBtn>("AddBtn"), PublishField<&F::PatternLstBx>("PatternLstBx"),
         PublishField<&F::DelBtn>("DelBtn"), PublishField<&F::D>("D"), PublishField<&F::E>("E"),
         PublishField<&F::F>("F"), PublishField<&F::G>("G")});
    return info;
}

TCustomizeHyphForm::TCustomizeHyphForm(TComponent* owner) : TFormEx(owner) {}

// The base class comes first, then the handlers: D loads a list, E saves it and F confirms the
// dialog.
void TCustomizeHyphForm::AfterFormLoad() {
    TFormEx::AfterFormLoad();
    SetHelpContext(kHelpCustomizeHyphenation);
    PatternEdt->OnChange = [this](TObject*) { UpdateControls(); };
    AddBtn->OnClick = [this](TObject*) { AddBtnClick(); };
    DelBtn->OnClick = [this](TObject*) { DelBtnClick(); };
    PatternLstBx->OnClick = [this](TObject*) { PatternLstBxClick(); };
    D->OnClick = [this](TObject*) { LoadBtnClick(); };
    E->OnClick = [this](TObject*) { SaveBtnClick(); };
    F->OnClick = [this](TObject*) { OKBtnClick(); };
}

void TCustomizeHyphForm::Open(const std::vector<std::string>& words, const std::vector<std::string>& patterns,
                              int32_t language, const std::string& text) {
    // The caption's "%s" is used up here, so a form can show the name of one language only; the
    // function that runs the dialog creates a new form each time.
    SetText(FilledIn(GetCaption(), LangManager().GetLanguageName(language)));
    SetControlCharsetForLocale(*PatternEdt, language);
    SetControlCharsetForLocale(*PatternLstBx, language);
    // Words and the list box run in parallel: Words[i] is the word without hyphens for row i.
    // Whatever inserts, replaces or deletes an entry must do so in both at the same index.
    Words.clear();
    PatternLstBx->Items().Clear();
    for (size_t i = 0; i < patterns.size(); ++i) {
        // A pattern without a matching word gets one made from itself: "com-bi-na-tion" gives
        // "combination". Surplus words are ignored.
        const std::string word = i < words.size() ? words[i] : WithoutHyphens(patterns[i]);
        // Each pair is inserted at its sorted place, so the caller's lists may come in any order.
        const size_t at = SortedPlace(Words, word);
        Words.insert(Words.begin() + static_cast<std::ptrdiff_t>(at), word);
        PatternLstBx->Items().Insert(static_cast<int>(at), patterns[i]);
    }
    // Set after the lists are filled, so that UpdateControls can find and select the word it
    // matches.
    PatternEdt->SetText(text);
    UpdateControls();
}

// Drops spaces and leading, doubled and trailing hyphens: " -com--bi na-" becomes "com-bina". A
// box with only spaces and hyphens gives an empty pattern, which cannot be added.
std::string TCustomizeHyphForm::NormalizePattern() const {
    std::string out;
    for (char c : const_cast<TEdit*>(PatternEdt)->GetCaption()) {
        if (c == ' ') continue;
        if (c == '-' && (out.empty() || out.back() == '-')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == '-') out.pop_back();
    return out;
}

std::vector<std::string> TCustomizeHyphForm::Patterns() const {
    std::vector<std::string> out;
    for (int i = 0; i < PatternLstBx->Items().GetCount(); ++i) out.push_back(PatternLstBx->Items().Get(i));
    return out;
}

int32_t TCustomizeHyphForm::SelectedIndex() {
    return PatternLstBx->GetItemIndex();
}

void TCustomizeHyphForm::UpdateControls() {
    // While Ready is false PatternLstBxClick returns at once, so a selection made here cannot
    // write back into the edit box.
    Ready = false;
    const std::string p = NormalizePattern();
    const std::string w = WithoutHyphens(p);
    // With an empty box the selection is left as it is.
    if (!w.empty()) {
        const size_t at = SortedPlace(Words, w);
        // Only the beginning has to match, so typing "comb" already selects "combination"; the
        // sorted place is the first word that could start that way.
        if (at < Words.size() && Lower(Words[at]).compare(0, w.size(), Lower(w)) == 0) {
            // After a click in the list it is not scrolled, or the clicked row would jump away
            // under the mouse.
            if (!FromListClick) PatternLstBx->SetTopIndex(static_cast<int32_t>(at));
            PatternLstBx->SetItemIndex(static_cast<int32_t>(at));
        } else {
            PatternLstBx->SetItemIndex(-1);
        }
    }
    const int32_t selected = SelectedIndex();
    const std::vector<std::string> patterns = Patterns();
    // The pattern itself is compared exactly, including case and hyphens, unlike the words.
    const bool listed = std::find(patterns.begin(), patterns.end(), p) != patterns.end();
    AddBtn->SetEnabled(!p.empty() && !listed);
    // Replacing needs the whole word, not just its beginning: "com-bination" replaces
    // "com-bi-na-tion", while "comb" is added as a new entry.
    const bool replaces = selected >= 0 && static_cast<size_t>(selected) < Words.size() &&
                          Lower(Words[static_cast<size_t>(selected)]) == Lower(w);
    AddBtn->SetCaption(replaces ? "&Replace" : "&Add");
    DelBtn->SetEnabled(selected >= 0);
    Ready = true;
}

void TCustomizeHyphForm::AddBtnClick() {
    const std::string p = NormalizePattern();
    if (p.empty()) return;
    const std::string w = WithoutHyphens(p);
    const int32_t selected = SelectedIndex();
    // The same test as in UpdateControls, so the action agrees with the button's caption.
    if (selected >= 0 && static_cast<size_t>(selected) < Words.size() &&
        Lower(Words[static_cast<size_t>(selected)]) == Lower(w)) {
        // The new word equals the old one but for case, so the order holds and the entry can stay
        // in its row.
        PatternLstBx->Items().Put(selected, p);
        Words[static_cast<size_t>(selected)] = w;
    } else {
        const size_t at = SortedPlace(Words, w);
        Words.insert(Words.begin() + static_cast<std::ptrdiff_t>(at), w);
        PatternLstBx->Items().Insert(static_cast<int>(at), p);
    }
    UpdateControls();
}

void TCustomizeHyphForm::PatternLstBxClick() {
    if (!Ready) return;
    const int32_t selected = SelectedIndex();
    if (selected < 0) return;
    // Stays set over SetText as well, since the edit box's change handler may itself run
    // UpdateControls.
    FromListClick = true;
    PatternEdt->SetText(PatternLstBx->Items().Get(selected));
    UpdateControls();
    FromListClick = false;
}

void TCustomizeHyphForm::DelBtnClick() {
    const int32_t selected = SelectedIndex();
    if (selected < 0 || static_cast<size_t>(selected) >= Words.size()) return;
    Words.erase(Words.begin() + selected);
    PatternLstBx->Items().Delete(selected);
    const int32_t count = PatternLstBx->Items().GetCount();
    if (count > 0) {
        // The row that moved up is selected next, or the last one if the end was deleted: removing
        // row 4 of 5 rows, counted from 0, selects row 3.
        const int32_t next = std::min(selected, count - 1);
        PatternLstBx->SetItemIndex(next);
        FromListClick = true;
        // The box has to show the newly selected pattern, because UpdateControls derives the
        // selection from its text.
        PatternEdt->SetText(PatternLstBx->Items().Get(next));
        FromListClick = false;
    } else {
        PatternEdt->SetText("");
    }
    UpdateControls();
}

// Ends each pattern with CR LF, the last one too; LoadText reads this form back.
std::string TCustomizeHyphForm::ListText() const {
    std::string out;
    for (const std::string& line : Patterns()) out += line + "\r\n";
    return out;
}

void TCustomizeHyphForm::LoadText(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        // The end of the text counts as a line break, so a last line without one is kept. Empty
        // pieces are dropped, which makes CR LF a single break: "a-b\r\nc" gives "a-b" and "c".
        if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
            if (i > start) lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    // The loaded list replaces the present one instead of being merged with it.
    Words.clear();
    PatternLstBx->Items().Clear();
    for (const std::string& line : lines) {
        // Lines are listed as they stand in the file, without NormalizePattern; they need not be
        // sorted there.
        const std::string w = WithoutHyphens(line);
        const size_t at = SortedPlace(Words, w);
        Words.insert(Words.begin() + static_cast<std::ptrdiff_t>(at), w);
        PatternLstBx->Items().Insert(static_cast<int>(at), line);
    }
    PatternEdt->SetText("");
    UpdateControls();
}

void TCustomizeHyphForm::LoadBtnClick() {
    const std::string name =
        ChooseListFileToLoad(this, "Load Hyphenation Patterns", "Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
    if (name.empty()) return;
    std::string bytes;
    // The list is replaced only after the file was read, so a failed read leaves it unchanged.
    if (ReadListFile(name, bytes)) LoadText(bytes);
}

// The name proposed is free in the folder the dialog opens in: the document folder.
void TCustomizeHyphForm::SaveBtnClick() {
    std::string folder = GetDocumentFolder();
    // ProposedPatternsFileName adds no separator of its own. An empty folder stays empty and
    // yields a bare file name.
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    const std::string name = ChooseListFileToSaveAs(this, ProposedPatternsFileName(folder),
                                                    "Save Hyphenation Patterns", "Text Files (*.txt)|*.txt");
    if (!name.empty()) WriteListFile(name, ListText());
}

void TCustomizeHyphForm::OKBtnClick() {
    // An enabled Add button means that the box holds a pattern not yet in the list. Any answer but
    // Yes keeps the dialog open.
    if (AddBtn->Enabled()) {
        const std::string question =
            FilledIn("Are you sure that you want to close this dialog without adding the \"%s\" pattern?",
                     NormalizePattern());
        if (MsgBox(question, mkConfirmation, mbYes | mbNo) != mrYes) return;
    }
    SetModalResult(mrOK);
}

// The caller's lists are replaced only on OK, and both together, so they come back parallel and
// sorted by word.
bool ShowCustomizeHyphenationDialog(std::vector<std::string>& words, std::vector<std::string>& patterns,
                                    int32_t language, const std::string& text) {
    RegisterHyphenationFormClasses();
    std::unique_ptr<TCustomizeHyphForm> form(NewForm<TCustomizeHyphForm>(nullptr));
    form->Open(words, patterns, language, text);
    if (form->ShowModal() != mrOK) return false;
    words = form->Words;
    patterns = form->Patterns();
    return true;
}
