/*
 * Sets up, runs and reads out the dialog that sizes a new table or splits the selected paragraphs
 * into one. NewInsTableForm loads the form and passes the selected text to DetectSeparator, which
 * has to run before the dialog is shown because it fixes the mode and the starting values. During
 * a conversion, ControlChange works out the size again from the kept text parts when a separator
 * or the column count changes. After OK, ShowInsertTableDialog takes the result from Choice and
 * keeps an inserted table's size in two file-level variables.
 */
#include "dialogs/insert/InsTableForm.h"

#include <algorithm>
#include <memory>

#include "dialogs/insert/TableShapes.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Edit.h"
#include "framework/controls/Label.h"
#include "framework/controls/ValEdit.h"
#include "graphics/GraphicsTypes.h"

namespace {

// Rows of a conversion are as many as the text gives; the edit only shows them.
constexpr int32_t kUnboundedRows = 0x7FFFFFFF;

// Written only after an accepted insertion; a conversion leaves them alone, as its size follows
// from the text.
int32_t gLastColumns = 2, gLastRows = 2;

}  // namespace

void RememberedTableSize(int32_t& columns, int32_t& rows) {
    columns = gLastColumns;
    rows = gLastRows;
}

const TClassInfo& TInsTableForm::StaticClass() {
    static const TClassInfo info(
        "TInsTableForm", &TFormatDlgForm::StaticClass(), FormCreator<TInsTableForm>(), {},
        {PublishField<&TInsTableForm::SeparatePanel>("SeparatePanel"),
         PublishField<&TInsTableForm::ParRadBtn>("ParRadBtn"), PublishField<&TInsTableForm::TabRadBtn>("TabRadBtn"),
         PublishField<&TInsTableForm::CommaRadBtn>("CommaRadBtn"),
         PublishField<&TInsTableForm::OtherRadBtn>("OtherRadBtn"), PublishField<&TInsTableForm::OtherEdt>("OtherEdt"),
         PublishField<&TInsTableForm::SizePanel>("SizePanel"), PublishField<&TInsTableForm::ColLbl>("ColLbl"),
         PublishField<&TInsTableForm::ColEdt>("ColEdt"), PublishField<&TInsTableForm::RowLbl>("RowLbl"),
         PublishField<&TInsTableForm::RowEdt>("RowEdt")});
    return info;
}

void TInsTableForm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    for (TRadioButton* button : {ParRadBtn, TabRadBtn, CommaRadBtn, OtherRadBtn})
        button->OnClick = [this](TObject* sender) { ControlChange(sender); };
    OtherEdt->OnChange = [this](TObject* sender) { ControlChange(sender); };
    ColEdt->SetNotifyChanges(true);
    ColEdt->OnValChange = [this](TObject* sender) { ControlChange(sender); };
}

// changing_ stays set while the controls get their values, so that ControlChange does not
// calculate from a half-filled dialog.
void TInsTableForm::DetectSeparator(const std::vector<std::string>& parts, bool convert) {
    parts_ = parts;
    convert_ = convert;
    changing_ = true;
    SetCaption(convert ? "Convert Text to Table" : "Insert Table");
    SeparatePanel->SetVisible(convert);
    // With the separator box at 10 and the size box at 110, 60 high, the room runs from 10 to 170
    // and the size box moves to 90 - 30 = 60.
    if (!convert) {
        // The size alone, centred in the room above the buttons.
        SizePanel->SetTop(std::max(8, (SeparatePanel->Top() + SizePanel->Top() + SizePanel->Height()) / 2 -
                                           SizePanel->Height() / 2));
        RowEdt->SetMax(kMaxNewTableRows);
        ColEdt->SetValue(gLastColumns);
        RowEdt->SetValue(gLastRows);
        changing_ = false;
        return;
    }
    SizePanel->SetTop(SeparatePanel->Top() + SeparatePanel->Height() + 8);
    RowEdt->SetMax(kUnboundedRows);
    // The user cannot set the rows of a conversion; ControlChange writes them from the proposed
    // shape.
    RowEdt->SetEnabled(false);
    RowEdt->SetColor(kColorBtnFace);
    const uint8_t separator = DetectTableSeparator(parts);
    ParRadBtn->SetChecked(separator == kSeparatePars);
    TabRadBtn->SetChecked(separator == kSeparateTabs);
    CommaRadBtn->SetChecked(separator == kSeparateCommas);
    OtherRadBtn->SetChecked(separator == '-');
    if (separator == '-') OtherEdt->SetText("-");
    changing_ = false;
    // A null sender matches no control, so the proposed column count is written and the focus
    // stays where it is.
    ControlChange(nullptr);
}

// With no button checked, or "Other" checked and its edit empty, the answer is paragraph marks.
// The typed byte goes through uint8_t so that it is not sign-extended: 0xE9 becomes 0x00E9, not
// 0xFFE9.
uint8_t TInsTableForm::ChosenSeparator() const {
    if (TabRadBtn->Checked()) return kSeparateTabs;
    if (CommaRadBtn->Checked()) return kSeparateCommas;
    if (OtherRadBtn->Checked()) {
        const std::string typed = OtherEdt->GetCaption();
        return typed.empty() ? kSeparatePars : OtherTableSeparator(static_cast<wchar_t>(static_cast<uint8_t>(typed[0])));
    }
    return kSeparatePars;
}

void TInsTableForm::ControlChange(TObject* sender) {
    if (!convert_ || changing_) return;
    // A column count that is not valid yet leaves the last proposal standing.
    if (sender == ColEdt && !ColEdt->IsValid()) return;
    changing_ = true;
    const bool other = OtherRadBtn->Checked();
    OtherEdt->SetEnabled(other);
    OtherEdt->SetColor(other ? kColorWindow : kColorBtnFace);
    if (other && sender == OtherRadBtn && OtherEdt->CanFocus()) OtherEdt->SetFocus();
    const uint8_t separator = ChosenSeparator();
    // Only a count typed by the user is passed on; for other senders it is 0 and the proposal's
    // own column count is shown.
    const int32_t typed = sender == ColEdt ? ColEdt->Value() : 0;
    const TTableShape shape = ProposeTableShape(parts_, separator, typed);
    if (sender != ColEdt) ColEdt->SetValue(shape.Columns);
    RowEdt->SetValue(shape.Rows);
    changing_ = false;
}

bool TInsTableForm::ValidateInputs() {
    if (!TFormatDlgForm::ValidateInputs()) return false;
    return !convert_ || OtherSeparatorTyped(OtherRadBtn->Checked(), *OtherEdt);
}

TInsertTableChoice TInsTableForm::Choice() const {
    TInsertTableChoice choice;
    choice.convert = convert_;
    choice.columns = ColEdt->Value();
    choice.rows = RowEdt->Value();
    choice.separator = convert_ ? ChosenSeparator() : kSeparatePars;
    return choice;
}

std::vector<std::string> SelectedParagraphParts(TDoc& doc) {
    std::vector<std::string> parts;
    if (!doc.HasSelection()) return parts;
    TDocRangeRec span{};
    doc.Selection->GetSpan(span);
    int32_t last = std::min(span.EndPos.ParIndex, doc.GetParCount() - 1);
    // A selection from paragraph 2 to the start of paragraph 5 covers 2 to 4; one that starts and
    // ends in the same paragraph keeps it.
    if (span.EndPos.CharIndex == 0 && last > span.StartPos.ParIndex) --last;
    for (int32_t par = std::max(span.StartPos.ParIndex, 0); par <= last; ++par) {
        const TPar* p = doc.GetPar(par);
        const int32_t marked = p->GetCharCount() - 1;  // the mark is no text
        // Both ends are limited to the mark's position: "abc" has 4 characters with its mark, so
        // neither goes beyond 3. A paragraph without selected text still gives an empty part.
        const int32_t from = par == span.StartPos.ParIndex ? std::min(span.StartPos.CharIndex, marked) : 0;
        const int32_t to = par == span.EndPos.ParIndex ? std::min(span.EndPos.CharIndex, marked) : marked;
        std::string part;
        for (int32_t c = from; c < to; ++c) part += static_cast<char>(p->GetCharClass(c));
        parts.push_back(std::move(part));
    }
    return parts;
}

TInsTableForm* NewInsTableForm(TDoc& doc) {
    RegisterClassList({&TInsTableForm::StaticClass(), &TGroupBox::StaticClass(), &TRadioButton::StaticClass(),
                       &TEdit::StaticClass(), &TLabel::StaticClass(), &TUpDownEdit::StaticClass()});
    TInsTableForm* form = NewForm<TInsTableForm>(nullptr);
    const bool convert = doc.HasSelection();
    form->DetectSeparator(convert ? SelectedParagraphParts(doc) : std::vector<std::string>{}, convert);
    return form;
}

// On Cancel the caller's choice is left untouched.
bool ShowInsertTableDialog(TDoc& doc, TInsertTableChoice& choice) {
    std::unique_ptr<TInsTableForm> form(NewInsTableForm(doc));
    if (form->ShowModal() != mrOK) return false;
    choice = form->Choice();
    if (!choice.convert) {
        gLastColumns = choice.columns;
        gLastRows = choice.rows;
    }
    return true;
}
