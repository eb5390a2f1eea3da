// The horizontal line dialog. The width edit shows hundredths of a percent in percent mode and the current
// unit otherwise; switching the measure converts the width through the text width the caller gave.
#include "dialogs/format/HorizontalLineForm.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>

#include "dialogs/colors/ColorPal.h"
#include "dialogs/format/FormatFormClasses.h"
#include "dialogs/format/UndefinedValues.h"
#include "dialogs/tables/TablePropsForm.h"
#include "document/shapes/Shape.h"
#include "foundation/Constants.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Label.h"
#include "framework/controls/ValEdit.h"

namespace {

// WCmbBx's first entry. AfterFormLoad adds "Percent" first and the unit second, and ShowWidth and
// SwitchMeasure select the unit as plain index 1, so the order of the two Add calls matters.
constexpr int kPercentItem = 0;
// Tenths of a percent, as spPctHR holds them: 10 is 1%, 1000 is 100%. WEdt counts in hundredths,
// so ShowWidth multiplies by 10 and the edit's handler divides by 10.
constexpr int32_t kMinPercentTenths = 10, kMaxPercentTenths = 1000;
// Twips. A width from 1 up is accepted on opening, while 316 is only the lower limit for what is
// typed; ShowUnchecked bridges the two.
constexpr int32_t kMinWidth = 1, kMinShownWidth = 316, kMaxLineLength = 31680;
constexpr int32_t kMinHeight = 2, kDefaultHeight = 30;

const char* const kOmitMessage =
    "From now on Velmoran will not display dialogs when creating horizontal lines. The current default formatting "
    "will automatically be used to create horizontal lines.\r\rTo re-enable the dialog displayed to create "
    "horizontal lines, double-click any horizontal line in a document, then uncheck the relevant option in the "
    "\"Horizontal Line\" dialog.";
const char* const kDefaultQuestion = "Do you want the current horizontal line formatting to become default?";

// The undefined value is tested by itself, so a property without a value is out of range whatever
// the limits are.
bool InRange(int32_t v, int32_t low, int32_t high) { return v != kUndefinedValue && v >= low && v <= high; }

// Shows a value the range would refuse (a width narrower than the smallest one may type): only what the user
// types is checked.
void ShowUnchecked(TUpDownEdit* edit, int32_t value) {
    // The check is off for this one assignment only, so what the user types afterwards is held to
    // the limits again.
    edit->SetRangeCheck(false);
    edit->SetValue(value);
    edit->SetRangeCheck(true);
}

}  // namespace

const TClassInfo& THRForm::StaticClass() {
    using F = THRForm;
    static const TClassInfo info(
        "THRForm", &TFormatDlgForm::StaticClass(), FormCreator<F>(), {},
        {PublishField<&F::WLbl>("WLbl"), PublishField<&F::WEdt>("WEdt"), PublishField<&F::WCmbLbl>("WCmbLbl"),
         PublishField<&F::WCmbBx>("WCmbBx"), PublishField<&F::HLbl>("HLbl"), PublishField<&F::HEdt>("HEdt"),
         PublishField<&F::ColorLbl>("ColorLbl"), PublishField<&F::ColorBox>("ColorBox"),
         PublishField<&F::LBtn>("LBtn"), PublishField<&F::CBtn>("CBtn"), PublishField<&F::RBtn>("RBtn"),
         PublishField<&F::OmitBox>("OmitBox"), PublishField<&F::DefBtn>("DefBtn")});
    return info;
}

THRForm::THRForm(TComponent* owner) : TFormatDlgForm(owner) {}

// Wires the controls to the properties. Apart from the default button's, the handlers do nothing
// until Open has set ready_, since props_ is null before that; afterwards each writes straight
// into the caller's properties.
void THRForm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    WCmbBx->Items().Clear();
    WCmbBx->Items().Add("Percent");
    WCmbBx->Items().Add(UnitName(MeasurementUnit()));
    ColorBox->Palette()->ShowSpecial1 = false;  // a line has no automatic colour
    // The values spAlignHR takes. Each is kept as its button's tag, so one handler body serves all
    // three buttons.
    const struct {
        TRadioButton* button;
        int32_t align;
    } aligns[] = {{LBtn, 0}, {CBtn, 1}, {RBtn, 2}};
    for (const auto& a : aligns) {
        a.button->SetTag(a.align);
        // The handler outlives this loop and the local table, so it captures a copy of the pointer
        // and not a reference into the table.
        TRadioButton* button = a.button;
        button->OnClick = [this, button](TObject*) {
            if (ready_ && button->Checked()) props_->SetProp(spAlignHR, button->Tag());
        };
    }
    // Empty or invalid text leaves the last good width in the properties. In percent mode the last
    // digit is cut off: 12.34% is 1234 in the edit and is stored as 123, that is 12.3%.
    WEdt->OnValChange = [this](TObject*) {
        if (!ready_ || WEdt->Empty() || !WEdt->IsValid()) return;
        if (PercentMode())
            props_->SetProp(spPctHR, WEdt->Value() / 10);
        else
            props_->SetProp(spWidthHR, WEdt->GetUnitValue());
    };
    HEdt->OnValChange = [this](TObject*) {
        if (ready_ && !HEdt->Empty() && HEdt->IsValid())
            props_->SetProp(spHeightHR, HundredthsPtToTwips(HEdt->Value()));
    };
    WCmbBx->OnChange = [this](TObject*) {
        if (ready_) SwitchMeasure();
    };
    ColorBox->OnChange = [this](TObject*) {
        if (ready_) props_->SetProp(spFillColor, static_cast<int32_t>(ColorBox->Color()));
    };
    // The ready_ test keeps Fill's setting of the box from changing the option or bringing up the
    // message.
    OmitBox->OnClick = [this](TObject*) {
        if (ready_) OmitClick();
    };
    DefBtn->OnClick = [this](TObject*) { DefaultClick(); };
}

// False until Open has set props_. The property decides, not the combo box: a nonzero spPctHR
// means percent, so going over to a length takes writing 0 there as well as setting the width.
bool THRForm::PercentMode() const { return props_ && props_->GetProp(spPctHR) != 0; }

// Brings the caller's properties into range before anything is shown, so the controls start from
// values they can hold. The object is borrowed and must outlive the form's use of it.
void THRForm::Open(TShapeProps& props, int32_t availableWidth) {
    props_ = &props;
    available_ = availableWidth;
    // A valid percentage wins over any width. Otherwise a valid width is used, and with neither
    // the line gets 100%.
    if (!InRange(props.GetProp(spPctHR), kMinPercentTenths, kMaxPercentTenths)) {
        const int32_t width = props.GetProp(spWidthHR);
        if (!InRange(width, kMinWidth, kMaxLineLength)) {
            props.SetProp(spPctHR, kMaxPercentTenths);
        } else {
            // The percentage may have been out of range but not 0, say 1500, which PercentMode
            // would still take for percent mode.
            props.SetProp(spPctHR, 0);
            // A line is not opened wider than the text: 12000 twips in a text width of 9360
            // becomes 9360. An unknown text width sets no such limit.
            if (available_ > 0) props.SetProp(spWidthHR, std::min(width, available_));
        }
    }
    if (!InRange(props.GetProp(spHeightHR), kMinHeight, kMaxLineLength)) props.SetProp(spHeightHR, kDefaultHeight);
    Fill();
    ready_ = true;
}

// Sets the width edit up for the current mode, with the limits put in before the value. Both
// callers hold a ready guard, so nothing set here is written back to the properties.
void THRForm::ShowWidth() {
    if (PercentMode()) {
        WEdt->SetTailString("%");
        WEdt->SetMin(kMinPercentTenths * 10);
        WEdt->SetMax(kMaxPercentTenths * 10);
        WEdt->SetIncrement(100);
        // Tenths to hundredths of a percent: 500 is shown from 5000, that is 50%.
        WEdt->SetValue(props_->GetProp(spPctHR) * 10);
    } else {
        WEdt->SetTailString(GetUnitSuffix());
        WEdt->SetMin(TwipsToCurrentUnit(kMinShownWidth));
        // The larger of the two keeps the upper limit from falling below the lower one: for a text
        // width of 200 twips both are 316.
        WEdt->SetMax(TwipsToCurrentUnit(available_ > 0 ? std::max(available_, kMinShownWidth) : kMaxLineLength));
        WEdt->SetIncrement(10);
        ShowUnchecked(WEdt, TwipsToCurrentUnit(props_->GetProp(spWidthHR)));
    }
    WCmbBx->SetItemIndex(PercentMode() ? kPercentItem : 1);
}

// Shows the properties without changing them; the guard keeps the handlers quiet meanwhile. An
// undefined colour or alignment is shown as a default but stays undefined in the properties until
// the user picks one.
void THRForm::Fill() {
    TReadyGuard guard(ready_);
    ShowWidth();
    // The height is edited in points whatever the current unit is: 30 twips are 1.5 pt, shown from
    // 150 hundredths.
    HEdt->SetValue(TwipsToHundredthsPt(props_->GetProp(spHeightHR)));
    const int32_t color = props_->GetProp(spFillColor);
    ColorBox->SetColor(static_cast<uint32_t>(color == kUndefinedValue ? 0 : color));
    const int32_t align = props_->GetProp(spAlignHR);
    // Undefined and unknown alignments fall to LBtn, so one button is checked in any case.
    LBtn->SetChecked(align != 1 && align != 2);
    CBtn->SetChecked(align == 1);
    RBtn->SetChecked(align == 2);
    OmitBox->SetChecked((Options().internal.flags & kNoHorizontalLineDialogFlag) != 0);
}

// To the unit: the percentage of the text width; to "Percent": the width's share of the text width, held to
// it. Without a text width there is nothing to divide by, and the line keeps its absolute width.
void THRForm::SwitchMeasure() {
    const bool toPercent = WCmbBx->GetItemIndex() == kPercentItem;
    // Choosing the measure already in use must not convert the width again, as that could round
    // it.
    if (toPercent == PercentMode()) return;
    if (toPercent && available_ <= 0) {
        TReadyGuard guard(ready_);
        // Puts the combo box back on the unit, since the properties still hold a length.
        WCmbBx->SetItemIndex(1);
        return;
    }
    if (toPercent) {
        const int32_t width = std::min(props_->GetProp(spWidthHR), available_);
        // The width's share in tenths of a percent: 4680 of 9360 twips gives 500, that is 50%. The
        // product is formed in 64 bits so that it cannot overflow.
        const int32_t tenths = static_cast<int32_t>(static_cast<int64_t>(width) * 1000 / available_);
        // A very short line is raised to 1%: 50 of 9360 twips gives 5 tenths, which becomes 10. A
        // result of 0 would otherwise read as "not percent".
        props_->SetProp(spPctHR, std::clamp(tenths, kMinPercentTenths, kMaxPercentTenths));
    } else {
        const int32_t width =
            static_cast<int32_t>(static_cast<int64_t>(std::max(available_, 0)) * props_->GetProp(spPctHR) / 1000);
        props_->SetProp(spWidthHR, std::clamp(width, kMinWidth, kMaxLineLength));
        // Cleared last, because the width above is worked out from the old percentage.
        props_->SetProp(spPctHR, 0);
    }
    TReadyGuard guard(ready_);
    ShowWidth();
}

// The option changes at the click and not at OK. Cancel gives back the shape properties only, so
// the box's new state stays.
void THRForm::OmitClick() {
    if (OmitBox->Checked()) {
        Options().internal.flags |= kNoHorizontalLineDialogFlag;
        MsgBoxInfo(kOmitMessage);
    } else {
        Options().internal.flags &= ~kNoHorizontalLineDialogFlag;
    }
}

void THRForm::DefaultClick() {
    // The properties hold the last valid entries, which differ from what is shown while an edit is
    // empty or invalid. Validating first makes the stored default match the controls.
    if (!ValidateInputs()) return;
    if (MsgBox(kDefaultQuestion, mkConfirmation, mbYes | mbNo) != mrYes) return;
    Options().internal.hrProps = HorizontalLineDefaultText(*props_);
}

// Stops at the first edit that is empty or invalid and returns what its CheckValue says.
bool THRForm::ValidateInputs() {
    for (TUpDownEdit* edit : {WEdt, HEdt})
        if (edit->Empty() || !edit->IsValid()) return edit->CheckValue();
    return true;
}

std::string HorizontalLineDefaultText(const TShapeProps& props) {
    TShapeProps kept;
    // Only properties that are present are copied, so an absent one stays absent from the text.
    for (int32_t id : {spFillColor, spPctHR, spAlignHR, spHeightHR, spWidthHR})
        if (props.HasProp(id)) kept.SetProp(id, props.GetProp(id));
    return kept.ToRtfText();
}

// The form edits props directly while it is open, so a full copy is taken first and put back on
// any result but OK.
bool ShowHorizontalLineDialog(TShapeProps& props, int32_t availableWidth) {
    RegisterFormatFormClasses();
    TShapeProps before;
    before.Assign(props);
    // The form is made without an owner, so the unique_ptr is what frees it. Its class must be
    // registered before this call.
    std::unique_ptr<THRForm> form(NewForm<THRForm>(nullptr));
    form->Open(props, availableWidth);
    if (form->ShowModal() == mrOK) return true;
    props.Assign(before);
    return false;
}
