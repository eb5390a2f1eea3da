// The options dialog. Every change goes into the live options at once, so the typing rules see it as soon as
// the dialog closes; the copies kept by ShowAutocorrectOptionsDialog undo it all on Cancel.
#include "dialogs/autocorrect/AutocorrectOptionsForm.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "dialogs/ListFiles.h"
#include "dialogs/LocaleCharset.h"
#include "dialogs/StrLstEditForm.h"
#include "dialogs/autocorrect/AutocorrectRulesForm.h"
#include "dialogs/autocorrect/LangSpecificFlagsForm.h"
#include "dialogs/bars/CommandBar.h"
#include "dialogs/bars/ToolbarImages.h"
#include "editing/autocorrect/AutocorrectLangOptions.h"
#include "editing/autocorrect/AutocorrectManager.h"
#include "editing/autocorrect/ReplacementEdits.h"
#include "foundation/CommandIds.h"
#include "foundation/Constants.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/OptionGroups.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CodePages.h"
#include "framework/base/ControlCanvas.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/Utf16Controls.h"
#include "framework/msgbox/MessageBox.h"
#include "framework/themes/ToolbarLook.h"
#include "graphics/Font.h"
#include "tools/LanguageManager.h"
#include "tools/spelling/SpellcheckManager.h"

namespace {

constexpr int32_t kHelpAutocorrectOptions = 20150;
constexpr int32_t kHelpAutocorrectOrdinals = 20200;
constexpr int32_t kMaxReplaceLength = 32;
// The same number fetches the message text and is handed to MsgBoxOptional.
constexpr uint8_t kPairNotAddedMessage = 42;
// Used in drawing only; the stored pair keeps its "^s^".
constexpr wchar_t kNoBreakSpaceShown = L'\x00B0';

// Only the first "%s" is filled in, and a text without one comes back unchanged.
std::string FilledIn(std::string text, const std::string& value) {
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

// The face the system draws the font with: a substitute name ("MS Shell Dlg 2") is no font the symbols window
// lists.
std::string ShownFaceName(TFont& font) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font.RequireHandle());
    char face[LF_FACESIZE] = {};
    const int n = GetTextFaceA(dc, LF_FACESIZE, face);
    // The old font goes back into the device context before its release. If no face name could be
    // read, the font's own name is used.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return n > 0 ? std::string(face) : font.GetName();
}

}  // namespace

// The entry needs at least two characters and must end in a full stop, exclamation mark or
// question mark, so "etc" and "." are both refused. The loop stops before the last character,
// which has been tested already. Hyphens and full stops are allowed inside, as in "e.g.", even if
// they count as word separators.
bool IsCapSentExceptionEntry(const std::string& text) {
    if (text.size() < 2) return false;
    const char last = text.back();
    if (last != '.' && last != '!' && last != '?') return false;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        // The cast keeps bytes above 127 from becoming negative indexes into the table.
        const auto c = static_cast<uint8_t>(text[i]);
        if (WordSeparators[c] && c != '-' && c != '.') return false;
    }
    return true;
}

// Extensions are entered without their dot: "txt" is accepted, ".txt" and an empty entry are not.
bool IsFileExtEntry(const std::string& text) {
    return !text.empty() && text[0] != '.';
}

const TClassInfo& TAutocorrectOptionsForm::StaticClass() {
    using F = TAutocorrectOptionsForm;
    static const TClassInfo info(
        "TAutocorrectOptionsForm", &TFormatDlgForm::StaticClass(), FormCreator<F>(), {},
        {PublishField<&F::AsYouTypeChkBx>("AsYouTypeChkBx"), PublishField<&F::InitCapsChkBx>("InitCapsChkBx"),
         PublishField<&F::CapSentChkBx>("CapSentChkBx"), PublishField<&F::CapSentExceptBtn>("CapSentExceptBtn"),
         PublishField<&F::CapsLockChkBx>("CapsLockChkBx"), PublishField<&F::RmvSpacesChkBx>("RmvSpacesChkBx"),
         PublishField<&F::RulesBtn>("RulesBtn"), PublishField<&F::RplcQuotesChkBx>("RplcQuotesChkBx"),
         PublishField<&F::SmartQuotesRadBtn>("SmartQuotesRadBtn"), PublishField<&F::FrQuotesRadBtn>("FrQuotesRadBtn"),
         PublishField<&F::GerQuotesRadBtn>("GerQuotesRadBtn"),
         PublishField<&F::GerGuillQuotesRadBtn>("GerGuillQuotesRadBtn"), PublishField<&F::FmtUrlChkBx>("FmtUrlChkBx"),
         PublishField<&F::OrdinalChkBx>("OrdinalChkBx"), PublishField<&F::OrdinalBtn>("OrdinalBtn"),
         PublishField<&F::FractChkBx>("FractChkBx"), PublishField<&F::NumberingChkBx>("NumberingChkBx"),
         PublishField<&F::HRChkBx>("HRChkBx"), PublishField<&F::C>("C"), PublishField<&F::D>("D"),
         PublishField<&F::MoreOptBtn>("MoreOptBtn"), PublishField<&F::SplchkChkBx>("SplchkChkBx"),
         PublishField<&F::RplcChkBx>("RplcChkBx"), PublishField<&F::RplcGrpBx>("RplcGrpBx"),
         PublishField<&F::RplcLbl>("RplcLbl"), PublishField<&F::WithLbl>("WithLbl"), PublishField<&F::RplcEdt>("RplcEdt"),
         PublishField<&F::WithEdt>("WithEdt"), PublishField<&F::RplcLstBx>("RplcLstBx"),
         PublishField<&F::AddBtn>("AddBtn"), PublishField<&F::RplcBtn>("RplcBtn"), PublishField<&F::DelBtn>("DelBtn"),
         PublishField<&F::G>("G"), PublishField<&F::H>("H"), PublishField<&F::I>("I")});
    return info;
}

TAutocorrectOptionsForm::TAutocorrectOptionsForm(TComponent* owner) : TFormatDlgForm(owner) {}

// The one place that ties a flag bit to its check box. AfterFormLoad, UpdateControls and
// ControlChange walk the bits from 1 up to acHorizontalLines and skip those that give null here. A
// new flag with a box needs a case here, and a bit above acHorizontalLines would not be reached by
// those loops.
TCheckBox* TAutocorrectOptionsForm::FlagBox(uint32_t bit) const {
    switch (bit) {
        case acAsYouType: return AsYouTypeChkBx;
        case acTwoInitialCaps: return InitCapsChkBx;
        case acSentenceCapitals: return CapSentChkBx;
        case acCapsLock: return CapsLockChkBx;
        case acSmartSpaces: return RmvSpacesChkBx;
        case acReplaceText: return RplcChkBx;
        case acOrdinals: return OrdinalChkBx;
        case acFractions: return FractChkBx;
        case acHyperlinks: return FmtUrlChkBx;
        case acAutomaticLists: return NumberingChkBx;
        case acChangeAllAddsPairs: return SplchkChkBx;
        case acHorizontalLines: return HRChkBx;
        default: return nullptr;
    }
}

void TAutocorrectOptionsForm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    // One handler serves the check boxes, the radio buttons and both edit boxes. It reads the
    // state of all of them, and uses the sender only to tell whether the With box was typed in.
    const auto change = [this](TObject* sender) { ControlChange(sender); };
    for (uint32_t bit = 1; bit <= acHorizontalLines; bit <<= 1) {
        if (TCheckBox* box = FlagBox(bit)) box->OnClick = change;
    }
    RplcQuotesChkBx->OnClick = change;
    for (TRadioButton* radio : {SmartQuotesRadBtn, FrQuotesRadBtn, GerQuotesRadBtn, GerGuillQuotesRadBtn})
        radio->OnClick = change;
    RplcEdt->OnChange = change;
    WithEdt->OnChange = change;
    RplcEdt->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) { RplcEdtKeyDown(key); };
    RplcLstBx->SetStyle(lbOwnerDrawFixed);
    // The list items hold just the replaced text; both columns are drawn from LangOptions by
    // index. The items must therefore stay in the same order as RplcTxt.
    RplcLstBx->OnDrawItem = [this](TObject*, int32_t index, const TRect& rect, TOwnerDrawState state) {
        RplcLstBxDrawItem(index, rect, state);
    };
    RplcLstBx->OnClick = [this](TObject*) { RplcLstBxClick(); };
    AddBtn->OnClick = [this](TObject*) { AddBtnClick(); };
    RplcBtn->OnClick = [this](TObject*) { RplcBtnClick(); };
    DelBtn->OnClick = [this](TObject*) { DelBtnClick(); };
    G->OnClick = [this](TObject*) { LoadBtnClick(); };
    H->OnClick = [this](TObject*) { SaveBtnClick(); };
    I->OnClick = [this](TObject*) { RestoreBtnClick(); };
    CapSentExceptBtn->OnClick = [this](TObject*) { CapSentExceptClick(); };
    OrdinalBtn->OnClick = [this](TObject*) { OrdinalClick(); };
    C->OnClick = [this](TObject*) { FileExtsClick(); };
    D->OnClick = [this](TObject*) { OtherExceptClick(); };
    RplcLbl->SetFocusControl(RplcEdt);
    WithLbl->SetFocusControl(WithEdt);
    // LangOptions is read when the button is clicked, not here, since Init sets it only after the
    // form has been loaded.
    RulesBtn->OnClick = [this](TObject*) { ShowSmartSpaceDialog(*LangOptions); };
    MoreOptBtn->OnClick = [this](TObject*) {
        ShowLangSpecificFlagsDialog("AutoCorrect - Additional Options", LangOptions->ExtraOptionsIndex,
                                    LangOptions->Flags);
    };
}

// Must be called before the dialog is shown, because the handlers use LangOptions without testing
// it. The pointer refers to the manager's own object, so edits take effect at once.
void TAutocorrectOptionsForm::Init(int32_t language) {
    language_ = language;
    SetHelpContext(kHelpAutocorrectOptions);
    SetText(FilledIn(GetCaption(), LangManager().GetLanguageName(language)));
    RplcEdt->SetMaxLength(kMaxReplaceLength);
    LangOptions = &AutocorrectManager()->GetLangOptions(language);
    RplcEdt->SetCompanionList(RplcLstBx);
    SetControlCharsetForLocale(*RplcEdt, language);
    SetControlCharsetForLocale(*RplcLstBx, language);
    // The button is made only when a symbol service is registered, and only once.
    if (Answers<TAutocorrectSymbolServices>().chooseSymbol && !CharMapBtn) {
        // A square picture button inside the group, its right edge on the list's, level with the With box, which
        // ends 3 pixels before it.
        CharMapBtn = new TCommandBarButton(this);
        CharMapBtn->SetParent(RplcGrpBx);
        CharMapBtn->ImageIndex = ImageIndexOfCommand(kCmdInsertSymbol);
        CharMapBtn->Caption = "Character map";
        CharMapBtn->Framed = true;
        CharMapBtn->SetHint("Character map");
        int32_t side = WithEdt->Height() + 2;
        // The side gets the same parity as the toolbar image, so that the margin divides evenly. A
        // With box 21 high gives a side of 23; for an image of 16 it becomes 24, leaving 4 pixels
        // on each side.
        if ((side & 1) != (ToolbarImageSize() & 1)) ++side;
        const int32_t right = RplcLstBx->Left() + RplcLstBx->Width();
        CharMapBtn->SetBounds(right - side, WithEdt->Top() + (WithEdt->Height() - side) / 2, side, side);
        // The With box gives up width so that it ends just before the new button.
        WithEdt->SetWidth(right - side - ScaleForLargeFont(3) - WithEdt->Left());
        CharMapBtn->OnClick = [this](TObject*) { CharMapClick(); };
    }
    FillList();
    UpdateControls();
    // The dialog starts with no pair selected and both boxes empty. This has to follow
    // UpdateControls, which sets Ready; without it RplcLstBxClick would return at once.
    if (!LangOptions->RplcTxt.empty()) {
        RplcLstBx->SetItemIndex(-1);
        RplcLstBxClick();
    }
}

// The items are added in the order of RplcTxt, so one index serves for both. The other methods
// depend on this when they pass a list index to LangOptions.
void TAutocorrectOptionsForm::FillList() {
    TStrings& items = RplcLstBx->Items();
    items.SetUpdateState(true);
    items.Clear();
    for (int32_t i = 0; i < static_cast<int32_t>(LangOptions->RplcTxt.size()); ++i)
        items.Add(LangOptions->GetReplacePair(i).replace);
    items.SetUpdateState(false);
}

// Brings the controls in line with the options and the typed pair. Ready is false meanwhile, so a
// change event raised by setting a box is ignored by ControlChange and cannot write half-updated
// controls back into the options. It leaves Ready true, whatever it was before.
void TAutocorrectOptionsForm::UpdateControls() {
    Ready = false;
    const uint32_t flags = Options().misc.autocorrectFlags;
    for (uint32_t bit = 1; bit <= acHorizontalLines; bit <<= 1) {
        if (TCheckBox* box = FlagBox(bit)) box->SetChecked((flags & bit) != 0);
    }
    CapSentExceptBtn->SetEnabled((flags & acSentenceCapitals) != 0);
    RulesBtn->SetEnabled((flags & acSmartSpaces) != 0);
    RplcQuotesChkBx->SetChecked(LangOptions->AllowQuotes);
    // The position in this array is the value of Quotes, 0 to 3; ControlChange maps the buttons
    // back in the same order.
    TRadioButton* radios[] = {SmartQuotesRadBtn, FrQuotesRadBtn, GerQuotesRadBtn, GerGuillQuotesRadBtn};
    for (int i = 0; i < 4; ++i) {
        radios[i]->SetChecked(LangOptions->Quotes == i);
        radios[i]->SetEnabled(LangOptions->AllowQuotes);
    }
    OrdinalChkBx->SetEnabled(!LangOptions->Ordinals.empty());
    OrdinalBtn->SetVisible(LangOptions->OrdinalsCustom);
    MoreOptBtn->SetVisible(LangOptions->ExtraOptionsIndex != -1);
    // While a list click fills the two boxes, one may hold the new pair and the other still the
    // old one. The list is not scrolled for such a mixed state.
    if (!FromListClick) SyncList();
    const std::string replace = RplcEdt->GetCaption();
    const int32_t found = replace.empty() ? -1 : LangOptions->FindReplacement(replace);
    // Add is for a replaced text not yet in the list, Replace for one that is there with a
    // different replacement, so the two are not enabled together. When the exact line exists
    // already, both are disabled.
    AddBtn->SetEnabled(!replace.empty() && found < 0);
    const std::string line = ReplacementLine(replace, WithEdt->GetTextW());
    RplcBtn->SetEnabled(found >= 0 && std::find(LangOptions->RplcTxt.begin(), LangOptions->RplcTxt.end(), line) ==
                                          LangOptions->RplcTxt.end());
    // Delete goes by the selected item, not by the typed text.
    DelBtn->SetEnabled(RplcLstBx->GetItemIndex() >= 0);
    Ready = true;
}

// The pair the user is typing scrolls to the top of the list; the selection stays.
void TAutocorrectOptionsForm::SyncList() {
    const auto& lines = LangOptions->RplcTxt;
    int32_t found = -1;
    if (SearchByWith) {
        const std::wstring with = WithEdt->GetTextW();
        // Looks for the replacement that shares the longest start with the typed text, compared
        // over the shorter of the two lengths. With "abc" typed, "abcd" matches over 3 characters
        // and beats "ab" with 2. The loop runs backwards and accepts equal lengths, so of several
        // equally good pairs the topmost wins.
        size_t best = 0;
        for (int32_t i = static_cast<int32_t>(lines.size()) - 1; i >= 0; --i) {
            const std::wstring other = LangOptions->GetReplacePair(i).withW;
            const size_t common = std::min(with.size(), other.size());
            if (common == 0 || common < best) continue;
            if (CompareStringW(LOCALE_SYSTEM_DEFAULT, SORT_STRINGSORT, with.data(), static_cast<int>(common),
                               other.data(), static_cast<int>(common)) == CSTR_EQUAL) {
                best = common;
                found = i;
            }
        }
    } else {
        const std::string typed = RplcEdt->GetCaption();
        if (!typed.empty()) {
            // An exact-case match anywhere in the list is preferred to one that differs in case.
            // With "Te" typed, "Tea" is found even if "team" stands above it; "team" is taken only
            // when the first pass finds nothing.
            for (bool ignoreCase : {false, true}) {
                for (int32_t i = 0; i < static_cast<int32_t>(lines.size()) && found < 0; ++i) {
                    const std::string replace = LangOptions->GetReplacePair(i).replace;
                    // A shorter entry cannot start with the typed text, and skipping it keeps the
                    // comparison below within its length.
                    if (replace.size() < typed.size()) continue;
                    if (ignoreCase ? CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, replace.data(),
                                                    static_cast<int>(typed.size()), typed.data(),
                                                    static_cast<int>(typed.size())) == CSTR_EQUAL
                                   : replace.compare(0, typed.size(), typed) == 0)
                        found = i;
                }
                if (found >= 0) break;
            }
        }
    }
    if (found >= 0) RplcLstBx->SetTopIndex(found);
}

// Writes the state of the controls into the live options, then refreshes the dialog from them.
void TAutocorrectOptionsForm::ControlChange(TObject* sender) {
    if (!Ready) return;
    // The bits in the mask survive as they were; the others are rebuilt from the boxes. A bit that
    // has a box must stay out of the mask, or clearing the box would not clear the bit.
    uint32_t flags = Options().misc.autocorrectFlags & kAutocorrectFlagsKept;
    for (uint32_t bit = 1; bit <= acHorizontalLines; bit <<= 1) {
        if (TCheckBox* box = FlagBox(bit); box && box->Checked()) flags |= bit;
    }
    Options().misc.autocorrectFlags = flags;
    LangOptions->AllowQuotes = RplcQuotesChkBx->Checked();
    LangOptions->Quotes = SmartQuotesRadBtn->Checked() ? 0 : FrQuotesRadBtn->Checked() ? 1 : GerQuotesRadBtn->Checked() ? 2 : 3;
    // The list is searched by replacement only while the user types in the With box and the
    // Replace box is empty. The flag is reset after the refresh, so that later refreshes search by
    // the replaced text again.
    SearchByWith = sender == WithEdt && RplcEdt->GetCaption().empty() && !WithEdt->GetTextW().empty();
    UpdateControls();
    SearchByWith = false;
}

// The first arrow or page key after typing a known text selects its pair in the list, and is used
// up by that. If the pair is already selected, or the text is unknown, the key keeps its normal
// effect.
void TAutocorrectOptionsForm::RplcEdtKeyDown(uint16_t& key) {
    if (key != VK_PRIOR && key != VK_NEXT && key != VK_UP && key != VK_DOWN) return;
    const int32_t found = LangOptions->FindReplacement(RplcEdt->GetCaption());
    if (found < 0 || found == RplcLstBx->GetItemIndex()) return;
    RplcLstBx->SetItemIndex(found);
    key = 0;
    UpdateControls();  // Delete now has a pair to take
}

// The replaced text on the left, the replacement from the middle: a no-break space shows as its mark, and a text
// after "^^" (a superscript) follows one point smaller and two pixels higher.
void TAutocorrectOptionsForm::RplcLstBxDrawItem(int32_t index, const TRect& rect, uint32_t) {
    TControlCanvas& canvas = RplcLstBx->Canvas();
    canvas.FillRect(rect);
    // The list can be one item longer than RplcTxt for a moment, as in DelBtnClick, where the pair
    // goes before its item. Such a row stays blank.
    if (index < 0 || index >= static_cast<int32_t>(LangOptions->RplcTxt.size())) return;
    const TReplaceText_Pair pair = LangOptions->GetReplacePair(index);
    canvas.TextOut(rect.left + 1, rect.top, pair.replace);
    std::wstring with = pair.withW;
    // The no-break spaces are replaced before "^^" is looked for, because the closing caret of
    // "^s^" may touch it. In "a^s^^^2" this gives "a°^^2", drawn as "a°" with a raised "2";
    // searching first would split the text one character too early. Each pass shortens the text,
    // so the loop ends.
    for (size_t at; (at = with.find(L"^s^")) != std::wstring::npos;) with.replace(at, 3, 1, kNoBreakSpaceShown);
    const int32_t middle = (rect.left + rect.right) / 2;
    const size_t raise = with.find(L"^^");
    if (raise == std::wstring::npos) {
        canvas.TextOutW(middle, rect.top, with);
        return;
    }
    const std::wstring before = with.substr(0, raise);
    canvas.TextOutW(middle, rect.top, before);
    const int32_t x = middle + canvas.TextWidthW(before) + 1;
    const int size = canvas.Font().GetSize();
    canvas.Font().SetSize(size - 1);
    // The raised text starts two pixels above its row, and an opaque background would cover part
    // of the row above. Mode and font size are put back afterwards, as the canvas goes on to draw
    // other rows.
    const int mode = SetBkMode(canvas.Handle(), TRANSPARENT);
    canvas.TextOutW(x, rect.top - 2, with.substr(raise + 2));
    SetBkMode(canvas.Handle(), mode);
    canvas.Font().SetSize(size);
}

// Copies the selected pair into the two boxes, or empties them when nothing is selected. It does
// nothing while Ready is false, so the methods that call it after changing the list set Ready
// first.
void TAutocorrectOptionsForm::RplcLstBxClick() {
    if (!Ready) return;
    FromListClick = true;
    const int32_t index = RplcLstBx->GetItemIndex();
    if (index < 0) {
        RplcEdt->SetText("");
        WithEdt->SetTextW(L"");
    } else {
        const TReplaceText_Pair pair = LangOptions->GetReplacePair(index);
        RplcEdt->SetText(pair.replace);
        WithEdt->SetTextW(pair.withW);
    }
    // Focus can be taken only once the dialog is showing, and Init calls this earlier. Selecting
    // the whole text lets the next typing replace it.
    if (Showing() && RplcEdt->CanFocus()) RplcEdt->SetFocus();
    RplcEdt->SelectAll();
    FromListClick = false;
    UpdateControls();
}

// Relies on Add being enabled only for a new, non-empty text. The item goes in at the index where
// the line was inserted, which keeps list and RplcTxt in step. Ready is false during the
// insertion, so a click event from the selection is ignored, and the boxes are filled once
// afterwards.
void TAutocorrectOptionsForm::AddBtnClick() {
    const int32_t index = InsertReplacementLine(*LangOptions, ReplacementLine(RplcEdt->GetCaption(), WithEdt->GetTextW()));
    Ready = false;
    RplcLstBx->Items().Insert(index, LangOptions->GetReplacePair(index).replace);
    RplcLstBx->SetItemIndex(index);
    Ready = true;
    RplcLstBxClick();
    UpdateControls();
}

// The changed line may land at another index than the one it had, so the list is refilled and the
// returned index selected. A negative index means there is nothing to show, and the dialog stays
// as it was.
void TAutocorrectOptionsForm::RplcBtnClick() {
    const int32_t index = ChangeReplacementLine(*LangOptions, LangOptions->FindReplacement(RplcEdt->GetCaption()),
                                                ReplacementLine(RplcEdt->GetCaption(), WithEdt->GetTextW()));
    if (index < 0) return;
    Ready = false;
    FillList();
    RplcLstBx->SetItemIndex(index);
    Ready = true;
    RplcLstBxClick();
    // The replacement is not part of the items, so a change of it alone has to be repainted
    // explicitly.
    RplcLstBx->Invalidate();
    UpdateControls();
}

void TAutocorrectOptionsForm::DelBtnClick() {
    const int32_t index = RplcLstBx->GetItemIndex();
    if (index < 0) return;
    DeleteReplacementLine(*LangOptions, index);
    Ready = false;
    RplcLstBx->Items().Delete(index);
    const int32_t count = static_cast<int32_t>(LangOptions->RplcTxt.size());
    // The pair that moves up into the gap is selected, or the new last one. Deleting index 4 of 5
    // pairs leaves 4 and selects min(4, 3) = 3; deleting the only pair gives -1 and empties the
    // boxes.
    RplcLstBx->SetItemIndex(count == 0 ? -1 : std::min(index, count - 1));
    Ready = true;
    RplcLstBxClick();
    UpdateControls();
}

// After the whole list changed.
void TAutocorrectOptionsForm::ListChanged() {
    // UpdateControls must come before RplcLstBxClick, since it sets Ready. If the list is now
    // empty, the typed texts stay in the boxes and can be added as the first pair.
    FillList();
    UpdateControls();
    if (!LangOptions->RplcTxt.empty()) {
        RplcLstBx->SetItemIndex(-1);
        RplcLstBxClick();
    }
}

void TAutocorrectOptionsForm::LoadBtnClick() {
    const std::string name = ChooseListFileToLoad(this);
    std::string bytes;
    // A cancelled choice or a failed read returns before the pairs are touched.
    if (name.empty() || !ReadListFile(name, bytes)) return;
    // The bytes of the file are read in the code page of the list's language, not that of the
    // system.
    ReplaceReplacementLines(*LangOptions,
                            ReplacementLinesFromFile(bytes, GetLocaleAnsiCodePage(LangOptions->ListLocale())));
    ListChanged();
}

void TAutocorrectOptionsForm::SaveBtnClick() {
    const std::string name = ChooseListFileToSave(this, GetCaption());
    if (!name.empty()) WriteListFile(name, ReplacementFileText(*LangOptions));
}

void TAutocorrectOptionsForm::RestoreBtnClick() {
    if (MsgBox("Do you want to restore the default \"Replace With\" pairs?", mkConfirmation, mbYes | mbNo) != mrYes)
        return;
    RestoreDefaultReplacements(*LangOptions);
    ListChanged();
}

void TAutocorrectOptionsForm::CapSentExceptClick() {
    // The list is edited in place in the live options, with IsCapSentExceptionEntry as the test
    // for its entries.
    EditStringList(LangOptions->CapSentEx, {.caption = "AutoCorrect Exceptions",
                                            .label = "Do&n't capitalize after:",
                                            .check = IsCapSentExceptionEntry,
                                            .showLoadSave = true,
                                            .language = language_});
}

void TAutocorrectOptionsForm::OrdinalClick() {
    const bool changed = EditStringList(LangOptions->Ordinals, {.caption = "AutoCorrect Ordinals",
                                                               .label = "&Superscript ordinals terminated with:",
                                                               .showLoadSave = true,
                                                               .helpContext = kHelpAutocorrectOrdinals,
                                                               .language = language_});
    if (!changed) return;
    // The edited entries may be in any order, so the list no longer counts as sorted. The refresh
    // is needed because an emptied list disables the ordinals check box.
    LangOptions->OrdinalsSorted = false;
    UpdateControls();
}

// The extensions belong to the program's options, not to one language. That is why the user's
// default language is passed here, and why ShowAutocorrectOptionsDialog keeps a separate copy of
// them.
void TAutocorrectOptionsForm::FileExtsClick() {
    EditStringList(Options().knownFileExtensions, {.caption = "Supported File Extensions",
                                                   .label = "File e&xtensions:",
                                                   .check = IsFileExtEntry,
                                                   .showLoadSave = true,
                                                   .language = static_cast<int32_t>(GetUserDefaultLangID())});
}

// This is the list that the question pop-up adds to with its plus button. That insertion is a
// binary search and counts on the CompareListText order.
void TAutocorrectOptionsForm::OtherExceptClick() {
    EditStringList(LangOptions->OtherEx, {.caption = "AutoCorrect Exceptions",
                                          .label = "Do&n't correct:",
                                          .showLoadSave = true,
                                          .language = language_});
}

// The symbols window in the dialog's own font; the chosen character goes into the With box at its caret.
void TAutocorrectOptionsForm::CharMapClick() {
    const auto choose = Answers<TAutocorrectSymbolServices>().chooseSymbol;
    // The service is asked for again on each click, as it may be gone since Init made the button.
    if (!choose) return;
    std::wstring font = CodePageNameToWide(ShownFaceName(WithEdt->Font()), kNoCodePage);
    const int32_t code = choose(font, 0, {}, 1);
    // Zero or less means no character was chosen. Codes above 0xFFFF would need two UTF-16 units,
    // and just one is inserted.
    if (code <= 0 || code > 0xFFFF) return;
    if (WithEdt->CanFocus()) WithEdt->SetFocus();
    WithEdt->SetSelTextW(std::wstring(1, static_cast<wchar_t>(code)));
}

// An enabled Add button means that the typed pair is not in the list yet. Answering No keeps the
// dialog open with the focus in the Replace box; any other answer lets it close without adding the
// pair.
bool TAutocorrectOptionsForm::ValidateInputs() {
    if (!TFormatDlgForm::ValidateInputs()) return false;
    if (!AddBtn->Enabled()) return true;
    const std::string text =
        FilledIn(OptionalMessage(kPairNotAddedMessage).text, RplcEdt->GetCaption());
    if (MsgBoxOptional(text, mkConfirmation, kPairNotAddedMessage) != mrNo) return true;
    RplcEdt->SetFocus();
    return false;
}

// Returns true on OK, and false on Cancel or when there is no manager. A non-empty text is put
// into the Replace box, with the focus on the With box, ready for its replacement.
bool ShowAutocorrectOptionsDialog(int32_t language, const std::string& text) {
    if (!AutocorrectManager()) return false;
    // The classes are registered before the form is made, because its controls are created from
    // the form text by class name.
    RegisterClassList({&TAutocorrectOptionsForm::StaticClass(), &TCheckBox::StaticClass(),
                       &TRadioButton::StaticClass(), &TButton::StaticClass(), &TGroupBox::StaticClass(),
                       &TLabel::StaticClass(), &TEdit::StaticClass(), &TEditW::StaticClass(),
                       &TListBox::StaticClass(), &TCommandBarButton::StaticClass()});
    std::unique_ptr<TAutocorrectOptionsForm> form(NewForm<TAutocorrectOptionsForm>(nullptr));
    form->Init(language);
    TAutocorrectLangOptions& live = *form->LangOptions;
    // The copies are taken before the user can change anything. The dialog edits three things: the
    // language's options, the flags and the file extensions. Whatever else it may come to edit
    // needs a copy here and a restore below.
    const TAutocorrectLangOptions kept = live;
    const uint32_t keptFlags = Options().misc.autocorrectFlags;
    const std::vector<std::string> keptExts = Options().knownFileExtensions;
    if (!text.empty()) {
        form->RplcEdt->SetText(text);
        form->SetActiveControl(form->WithEdt);
    }
    const bool ok = form->ShowModal() == mrOK;
    if (ok) {
        // The existence test keeps this from calling on a spelling manager that was not there
        // before.
        if (SpellcheckManagerExists()) SpellcheckManager().RecheckAll();
    } else {
        // The old values are assigned into the same object, so references to the manager's options
        // stay valid.
        live.Assign(kept);
        Options().misc.autocorrectFlags = keptFlags;
        Options().knownFileExtensions = keptExts;
    }
    return ok;
}
