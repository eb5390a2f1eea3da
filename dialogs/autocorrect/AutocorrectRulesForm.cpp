/*
 * Turns a language's two spacing tables, SepR and SepL, into editable rows of characters and back,
 * and runs the dialog around them. A nonzero table entry means "no space" while a character in a
 * row means "space", so each direction inverts the value. ShowSmartSpaceDialog fills the rows from
 * the tables and, after OK, has TakeSpacingRows rewrite the tables from the text. In between,
 * CharMapClick can add a character through RowWithChar. The tables are indexed by internal code
 * and the rows hold shown bytes, with EncodeDashChar and DecodeDashChar translating between them.
 */
#include "dialogs/autocorrect/AutocorrectRulesForm.h"

#include <memory>

#include "dialogs/LocaleCharset.h"
#include "dialogs/autocorrect/AutocorrectOptionsForm.h"
#include "dialogs/bars/CommandBar.h"
#include "dialogs/bars/ToolbarImages.h"
#include "editing/autocorrect/AutocorrectLangOptions.h"
#include "foundation/CommandIds.h"
#include "foundation/numbers/Units.h"
#include "foundation/strings/CharTables.h"
#include "foundation/strings/CodePages.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Edit.h"
#include "framework/controls/Label.h"
#include "framework/themes/ToolbarLook.h"

namespace {

constexpr int32_t kHelpSmartSpaces = 20175;
constexpr uint32_t kWesternCodePage = 1252;

std::string Row(const uint8_t* set) {
    std::string row;
    for (int i = 0; i < 256; ++i) {
        const uint8_t shown = EncodeDashChar(i);
        // Leaves out codes with no shown form, codes that do not separate words and those marked
        // "no space". If only "(" and "[" remain, the row reads "( [".
        if (!shown || !WordDelimiterTable[i] || set[i]) continue;
        if (!row.empty()) row += ' ';
        row += static_cast<char>(shown);
    }
    return row;
}

}  // namespace

std::string SpaceBeforeRow(const TAutocorrectLangOptions& options) {
    return Row(options.SepR);
}

std::string SpaceAfterRow(const TAutocorrectLangOptions& options) {
    return Row(options.SepL);
}

void TakeSpacingRows(TAutocorrectLangOptions& options, const std::string& before, const std::string& after) {
    // Starts above the blank, so the blanks between the characters are not taken for entries. The
    // row is searched for the shown byte b, but the tables are written at the code it stands for.
    for (int b = 33; b <= 255; ++b) {
        const uint8_t code = DecodeDashChar(static_cast<uint8_t>(b));
        const char c = static_cast<char>(b);
        if (WordDelimiterTable[code]) {
            // Only presence counts, so order and duplicates in the row make no difference. An
            // empty row marks each separator reached here as "no space".
            options.SepR[code] = before.find(c) == std::string::npos;
            options.SepL[code] = after.find(c) == std::string::npos;
        } else {
            options.SepR[code] = 0;
            options.SepL[code] = 0;
        }
    }
}

TRowWithChar RowWithChar(const std::string& row, char c) {
    // The cast matters where char is signed: a byte such as 0xE9 would be negative there and be
    // refused as below "!".
    if (static_cast<uint8_t>(c) < '!') return {row, std::string::npos};
    const size_t at = row.find(c);
    if (at != std::string::npos) return {row, at};
    std::string added = row;
    // Adding "{" to "( [" gives "( [ {" with at 4; adding it to an empty row gives "{" with at 0.
    if (!added.empty() && added.front() != ' ') added += ' ';
    added += c;
    return {added, added.size() - 1};
}

std::vector<uint16_t> SpacingSymbolChoices() {
    std::vector<uint16_t> choices;
    for (int i = 1; i < 256; ++i) {
        const uint8_t shown = EncodeDashChar(i);
        if (!shown || !WordDelimiterTable[i]) continue;
        const std::wstring wide = CodePageToWide(std::string(1, static_cast<char>(shown)), kWesternCodePage);
        if (wide.size() == 1) choices.push_back(static_cast<uint16_t>(wide[0]));
    }
    return choices;
}

const TClassInfo& TAutocorrectRulesForm::StaticClass() {
    using F = TAutocorrectRulesForm;
    // The two character map buttons are not published, because AddCharMapButtons creates them in
    // code.
    static const TClassInfo info(
        "TAutocorrectRulesForm", &TFormatDlgForm::StaticClass(), FormCreator<F>(), {},
        {PublishField<&F::RightAdjLbl>("RightAdjLbl"), PublishField<&F::RightAdjEdt>("RightAdjEdt"),
         PublishField<&F::LeftAdjLbl>("LeftAdjLbl"), PublishField<&F::LeftAdjEdt>("LeftAdjEdt"),
         PublishField<&F::TwoSpacesChkBx>("TwoSpacesChkBx"), PublishField<&F::NonbrSpcsChkBx>("NonbrSpcsChkBx")});
    return info;
}

TAutocorrectRulesForm::TAutocorrectRulesForm(TComponent* owner) : TFormatDlgForm(owner) {}

// A square picture button 3 pixels right of each row, level with it.
void TAutocorrectRulesForm::AddCharMapButtons() {
    // The second test keeps a repeated call from making another pair of buttons.
    if (!Answers<TAutocorrectSymbolServices>().chooseSymbol || RightCharMapBtn) return;
    const auto make = [this](TEdit* row) {
        auto* button = new TCommandBarButton(this);
        button->SetParent(row->Parent());
        button->ImageIndex = ImageIndexOfCommand(kCmdInsertSymbol);
        button->Caption = "Character map";
        button->Framed = true;
        button->SetHint("Character map");
        int32_t side = row->Height() + 2;
        // Gives the side the same parity as the picture, so that the margins around it can be
        // equal: a row 21 high gives 23, which becomes 24 for a picture of 16.
        if ((side & 1) != (ToolbarImageSize() & 1)) ++side;
        button->SetBounds(row->Left() + row->Width() + ScaleForLargeFont(3), row->Top() + (row->Height() - side) / 2,
                          side, side);
        button->OnClick = [this, row](TObject*) { CharMapClick(*row); };
        return button;
    };
    RightCharMapBtn = make(RightAdjEdt);
    LeftCharMapBtn = make(LeftAdjEdt);
}

// The symbols window in Times New Roman, offering only the separators; the chosen one joins the row once and is
// selected there.
void TAutocorrectRulesForm::CharMapClick(TEdit& row) {
    const auto choose = Answers<TAutocorrectSymbolServices>().chooseSymbol;
    if (!choose) return;
    std::wstring font = L"Times New Roman";
    const int32_t code = choose(font, 0, SpacingSymbolChoices(), 2);
    if (code <= 0 || code > 0xFFFF) return;
    const std::string chosen = WideToCodePage(std::wstring(1, static_cast<wchar_t>(code)), kWesternCodePage);
    // The rows hold one byte per character, so a choice that does not convert to exactly one byte
    // is dropped.
    if (chosen.size() != 1) return;
    const TRowWithChar added = RowWithChar(row.GetCaption(), chosen[0]);
    if (added.at == std::string::npos) return;
    row.SetText(added.row);
    if (row.CanFocus()) row.SetFocus();
    row.SetSelStart(static_cast<int32_t>(added.at));
    row.SetSelLength(1);
}

bool ShowSmartSpaceDialog(TAutocorrectLangOptions& options) {
    RegisterClassList({&TAutocorrectRulesForm::StaticClass(), &TLabel::StaticClass(), &TEdit::StaticClass(),
                       &TCheckBox::StaticClass(), &TCommandBarButton::StaticClass()});
    std::unique_ptr<TAutocorrectRulesForm> form(NewForm<TAutocorrectRulesForm>(nullptr));
    form->SetHelpContext(kHelpSmartSpaces);
    form->AddCharMapButtons();
    SetControlCharsetForLocale(*form->RightAdjEdt, static_cast<int32_t>(options.ListLocale()));
    SetControlCharsetForLocale(*form->LeftAdjEdt, static_cast<int32_t>(options.ListLocale()));
    form->RightAdjLbl->SetFocusControl(form->RightAdjEdt);
    form->LeftAdjLbl->SetFocusControl(form->LeftAdjEdt);
    form->RightAdjEdt->SetText(SpaceBeforeRow(options));
    form->LeftAdjEdt->SetText(SpaceAfterRow(options));
    form->TwoSpacesChkBx->SetChecked(options.TwoSentSpcs);
    form->NonbrSpcsChkBx->SetChecked(options.NonbrSpcs);
    // Nothing has been written to options up to here, so cancelling needs no undoing.
    if (form->ShowModal() != mrOK) return false;
    TakeSpacingRows(options, form->RightAdjEdt->GetCaption(), form->LeftAdjEdt->GetCaption());
    options.TwoSentSpcs = form->TwoSpacesChkBx->Checked();
    options.NonbrSpcs = form->NonbrSpcsChkBx->Checked();
    return true;
}
