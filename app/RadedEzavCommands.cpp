// The word list that Raded Ezav completes from: its editor with the feature's options, and the selection added
// to it. Both work on the spellchecker of the language at the caret.
#include "app/RadedEzavCommands.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/DocDispatcher.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/StrLstEditForm.h"
#include "document/Doc.h"
#include "document/DocPos.h"
#include "foundation/CommandIds.h"
#include "foundation/FormatRec.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CodePages.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/RangeControls.h"
#include "framework/controls/Utf16Controls.h"
#include "framework/controls/ValEdit.h"
#include "framework/dialogs/DlgButtons.h"
#include "framework/msgbox/MessageBox.h"
#include "layout/pagination/Pagination.h"
#include "tools/LanguageManager.h"
#include "tools/spelling/RadedEzav.h"
#include "tools/spelling/SpellcheckManager.h"
#include "tools/spelling/Spellchecker.h"

namespace {

constexpr int32_t kHelpRadedEzav = 20010;
constexpr int32_t kMaxEntryLength = 63;
constexpr uint32_t kRadedEzavOffWithSpelling = 0x2000;
constexpr uint8_t kOptionalRadedEzavNeedsSpelling = 39;

// The dialog's own controls while it is open, and the spellchecker whose list it edits.
struct TRadedEzavDialog {
    TSpellchecker* spellchecker = nullptr;
    TCheckBox* enable = nullptr;
    TCheckBox* collect = nullptr;
    TCheckBox* exclude = nullptr;
    TUpDownEdit* length = nullptr;
};
TRadedEzavDialog gDialog;

// The current character language; with a selection (mixed or not) that of the character it starts with.
int32_t LanguageAtCaret(TDoc& doc) {
    if (doc.HasSelection()) {
        const TDocPosRec start = doc.Selection->GetRange(0)->StartPos;
        return doc.GetLanguageAt(start.ParIndex, start.CharIndex);
    }
    const int32_t current = doc.CurCharFormat[cpLanguage];
    if (current != kUndefined && current > 0) return current;
    return doc.GetLanguageAt(doc.CaretPos.ParIndex, std::max(doc.CaretPos.CharIndex - 1, 0));
}

// The spellchecker for the language at the caret, or the reason there is none told to the user.
TSpellchecker* SpellcheckerForCaret(TDoc& doc) {
    const int32_t language = LanguageAtCaret(doc);
    TSpellchecker* s = language > 0 && language != kNoLanguage
                           ? SpellcheckManager().GetSpellchecker(static_cast<LCID32>(language), true)
                           : nullptr;
    if (s) return s;
    if (language == kNoLanguage) {
        MsgBoxInfo("Raded Ezav is not available for text fragments marked with the \"<none>\" language.");
    } else {
        const std::string name = LangManager().GetLanguageName(language);
        MsgBoxInfo("Raded Ezav is not available for the \"" + name +
                   "\" language because you do not have a spellchecker for this language. Please install a "
                   "spellchecker for \"" + name + "\" first.");
    }
    return nullptr;
}

void UpdateControls() {
    const bool on = gDialog.enable->Checked();
    gDialog.collect->SetEnabled(on);
    gDialog.length->SetEnabled(on);
    gDialog.length->PlaceArrows();
    gDialog.exclude->SetEnabled(on && gDialog.collect->Checked());
}

// Switching completion on while checking as you type is off asks to switch that on first; No leaves it off.
void EnableClick() {
    TOptions& o = Options();
    if (gDialog.enable->Checked() && !(o.spellViewFlags & svCheckWhileTyping)) {
        if (MsgBoxOptional(OptionalMessage(kOptionalRadedEzavNeedsSpelling).text, mkConfirmation,
                           kOptionalRadedEzavNeedsSpelling) == mrYes) {
            o.spellViewFlags |= svCheckWhileTyping;
            SpellcheckManager().InvalidateChecks();
            if (TDocDispatcher* d = DocDispatcher()) d->RelayoutAllDocs();
            RequestDispatcherUIUpdate();
        } else {
            gDialog.enable->SetChecked(false);
        }
    }
    o.optionFlags = gDialog.enable->Checked() ? (o.optionFlags | kRadedEzavEnabled) : (o.optionFlags & ~kRadedEzavEnabled);
    UpdateControls();
}

TCheckBox* AddCheckBox(TStrLstEditForm& editor, const std::string& caption, bool bold, bool checked) {
    auto* box = new TCheckBox(&editor);
    box->SetCaption(caption);
    if (bold) box->Font().SetStyle(fsBold);
    box->SetParent(&editor);
    box->SetChecked(checked);
    return box;
}

// The feature's options around the word list: the switch above it, what is collected, and the length a
// completion must add, below it. Each changes the option at once; the command restores them on Cancel.
void AddControls(TStrLstEditForm& editor) {
    editor.StrEdt->SetMaxLength(kMaxEntryLength);
    const TOptions& o = Options();
    const int32_t rowHeight = StdControlHeight();
    const int32_t left = editor.StrLstBx->Left();
    const int32_t width = editor.GetClientWidth() - 2 * left;
    // Below the list first: the client area grows to hold them.
    int32_t top = editor.StrLstBx->Top() + editor.StrLstBx->Height() + ScaleForLargeFont(7);
    const int32_t firstBelow = top;
    gDialog.collect = AddCheckBox(editor, "&Collect words for Raded Ezav", true, gDialog.spellchecker->CollectsWords());
    gDialog.collect->SetBounds(left, top, width, rowHeight);
    top += rowHeight + ScaleForLargeFont(1);
    gDialog.exclude =
        AddCheckBox(editor, "Exclude &password-protected documents", false, (o.optionFlags & kRadedEzavSkipEncrypted) != 0);
    gDialog.exclude->SetBounds(left + ScaleForLargeFont(20), top, width - ScaleForLargeFont(20), rowHeight);
    top += rowHeight + ScaleForLargeFont(9);
    auto* longer = new TLabel(&editor);
    longer->SetAutoSize(false);
    longer->SetParent(&editor);
    longer->SetCaption("Suggestions must be &longer\rthan the typed word by at least");
    longer->SetBounds(left, top, ScaleForLargeFont(160), ScaleForLargeFont(28));
    gDialog.length = new TUpDownEdit(&editor);
    gDialog.length->SetParent(&editor);
    gDialog.length->SetSepDigits(0);
    gDialog.length->SetMin(1);
    gDialog.length->SetMax(20);
    gDialog.length->SetIncrement(1);
    // The edit, its arrows and "character(s)" share what the label leaves of the row.
    const int32_t editLeft = left + ScaleForLargeFont(162);
    const int32_t editWidth = ScaleForLargeFont(32);
    gDialog.length->SetBounds(editLeft, top + ScaleForLargeFont(4), editWidth, rowHeight);
    gDialog.length->SetValue(std::clamp(o.edit.suggAddedLength, 1, 20));
    gDialog.length->AfterFormLoad();
    longer->SetFocusControl(gDialog.length);
    auto* unit = new TLabel(&editor);
    unit->SetParent(&editor);
    unit->SetCaption("character(s)");
    const int32_t unitLeft = editLeft + editWidth + 1 + GetSystemMetrics(SM_CXVSCROLL) + ScaleForLargeFont(3);
    unit->SetLeft(unitLeft);
    unit->SetTop(top + ScaleForLargeFont(7));
    // The dialog widens when the screen's font makes the row longer than the list editor is wide.
    const int32_t needed = unitLeft + unit->Width() + left;
    if (needed > editor.GetClientWidth()) editor.SetClientWidth(needed);
    const int32_t belowGrow = top + ScaleForLargeFont(28) - firstBelow + ScaleForLargeFont(7);
    std::vector<TControl*> added{gDialog.collect, gDialog.exclude, longer, gDialog.length, unit};
    if (gDialog.length->UpDown()) added.push_back(gDialog.length->UpDown());
    const auto isAdded = [&added](TControl* c) { return std::find(added.begin(), added.end(), c) != added.end(); };
    for (int i = 0; i < editor.ControlCount(); ++i) {
        TControl* c = editor.GetControl(i);
        if (!isAdded(c) && c->Top() >= firstBelow) c->SetTop(c->Top() + belowGrow);
    }
    editor.SetClientHeight(editor.GetClientHeight() + belowGrow);
    // Then the switch at the label's place, everything else moving down below it.
    const int32_t switchTop = editor.MainLbl->Top();
    gDialog.enable = AddCheckBox(editor, "E&nable Raded Ezav", true, (o.optionFlags & kRadedEzavEnabled) != 0);
    gDialog.enable->SetBounds(left, switchTop, width, rowHeight);
    const int32_t shift = switchTop + rowHeight;
    for (int i = 0; i < editor.ControlCount(); ++i) {
        TControl* c = editor.GetControl(i);
        if (c != gDialog.enable) c->SetTop(c->Top() + shift);
    }
    editor.SetClientHeight(editor.GetClientHeight() + shift);
    gDialog.length->PlaceArrows();
    gDialog.enable->SetTabOrder(0);
    if (TDlgButtons* row = editor.DlgButtons()) row->CreateButtons();

    gDialog.enable->OnClick = [](TObject*) { EnableClick(); };
    gDialog.collect->OnClick = [](TObject*) {
        gDialog.spellchecker->SetCollectsWords(gDialog.collect->Checked());
        UpdateControls();
    };
    gDialog.exclude->OnClick = [](TObject*) {
        TOptions& options = Options();
        options.optionFlags = gDialog.exclude->Checked() ? (options.optionFlags | kRadedEzavSkipEncrypted)
                                                         : (options.optionFlags & ~kRadedEzavSkipEncrypted);
        UpdateControls();
    };
    gDialog.length->OnValChange = [](TObject*) {
        if (gDialog.length->IsValid()) Options().edit.suggAddedLength = gDialog.length->Value();
    };
    UpdateControls();
}

// The length must be a number within its range; the edit tells what is wrong.
bool ValidateOptions() {
    return !gDialog.length || gDialog.length->CheckValue();
}

void RunEditRadedEzavWords(int32_t) {
    TDoc* doc = ActiveDoc();
    if (!doc) return;
    TSpellchecker* s = SpellcheckerForCaret(*doc);
    if (!s) return;
    TOptions& o = Options();
    const uint32_t keptFlags = o.optionFlags & (kRadedEzavEnabled | kRadedEzavSkipEncrypted);
    const int32_t keptLength = o.edit.suggAddedLength;
    const bool keptCollects = s->CollectsWords();
    const TStringList& vocabulary = s->RadedEzavDictionaryWords();
    std::vector<std::string> words;
    words.reserve(static_cast<size_t>(vocabulary.Count()));
    for (int i = 0; i < vocabulary.Count(); ++i) words.push_back(vocabulary[i]);
    TStringListEditRequest request;
    request.caption = "Raded Ezav - " + LangManager().GetLanguageName(static_cast<int32_t>(s->Language()));
    request.label = "Typed &words and phrases:";
    request.helpContext = kHelpRadedEzav;
    request.language = static_cast<int32_t>(s->Language());
    request.customise = AddControls;
    request.validateForm = ValidateOptions;
    gDialog = TRadedEzavDialog{s};
    const bool ok = EditStringList(words, request);
    gDialog = TRadedEzavDialog{};
    if (ok) {
        o.optionFlags &= ~kRadedEzavOffWithSpelling;
        s->ReplaceRadedEzavWords(words);
        return;
    }
    o.optionFlags = (o.optionFlags & ~(kRadedEzavEnabled | kRadedEzavSkipEncrypted)) | keptFlags;
    o.edit.suggAddedLength = keptLength;
    s->SetCollectsWords(keptCollects);
}

// Each range of the selection, from the last to the first, gives its text within its first paragraph.
void RunAddSelectionToRadedEzav(int32_t) {
    TDoc* doc = ActiveDoc();
    if (!doc || !doc->HasSelection()) return;
    TSpellchecker* s = SpellcheckerForCaret(*doc);
    if (!s) return;
    s->WaitForRadedEzav();
    for (int i = doc->Selection->GetCount() - 1; i >= 0; --i) {
        const TDocRangeRec& range = *doc->Selection->GetRange(i);
        const int32_t par = range.StartPos.ParIndex;
        const int32_t end = range.EndPos.ParIndex == par ? range.EndPos.CharIndex
                                                         : std::max(doc->GetParLength(par) - 1, range.StartPos.CharIndex);
        TDocRangeRec part{};
        SetDocRange(par, range.StartPos.CharIndex, par, end, part);
        std::wstring text;
        doc->GetRangeTextW(part, 0, text);
        const size_t first = text.find_first_not_of(L' ');
        text = first == std::wstring::npos ? std::wstring() : text.substr(first);
        if (static_cast<int32_t>(text.size()) > kMaxEntryLength) {
            MsgBoxInfo("The string that you want to add to Raded Ezav is overlong. The maximum allowed is " +
                       std::to_string(kMaxEntryLength) + " characters.");
            return;
        }
        if (text.empty()) continue;
        s->AddRadedEzavEntry(WideToCodePage(text, s->CodePage()));
    }
}

}  // namespace

void InstallRadedEzavCommands() {
    SetCommandHook(kCmdRadedEzav, RunEditRadedEzavWords);
    SetCommandHook(kCmdAddToRadedEzav, RunAddSelectionToRadedEzav);
}

void RemoveRadedEzavCommands() {
    if (CommandHook(kCmdRadedEzav) == RunEditRadedEzavWords) SetCommandHook(kCmdRadedEzav, nullptr);
    if (CommandHook(kCmdAddToRadedEzav) == RunAddSelectionToRadedEzav) SetCommandHook(kCmdAddToRadedEzav, nullptr);
}
