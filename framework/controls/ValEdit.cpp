// TValEdit: the value and its range, the text written from the value and read back from typing, and the
// check that reports bad input with the program's message box.
#include "framework/controls/ValEdit.h"

#include <algorithm>

#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Format.h"
#include "foundation/interaction/InterfaceText.h"
#include "foundation/numbers/Units.h"
#include "framework/components/PublishedTypes.h"

namespace {

// Restores NotifyChanges however the write ends.
class TNotifyScope {
public:
    TNotifyScope(TValEdit* edit, bool on) : edit_(edit), saved_(edit->NotifyChanges()) { edit->SetNotifyChanges(on); }
    ~TNotifyScope() { edit_->SetNotifyChanges(saved_); }
    TNotifyScope(const TNotifyScope&) = delete;
    TNotifyScope& operator=(const TNotifyScope&) = delete;

private:
    TValEdit* edit_;
    bool saved_;
};

}  // namespace

const TClassInfo& TValEdit::StaticClass() {
    static const TClassInfo info(
        "TValEdit", &TEdit::StaticClass(), ClassCreator<TValEdit>(),
        {Published<&TValEdit::max_>("Max", IntegerType()), Published<&TValEdit::min_>("Min", IntegerType()),
         Published<&TValEdit::sepDigits_, &TValEdit::SetSepDigits>("SepDigits", IntegerType()),
         Published<&TValEdit::tailString_, &TValEdit::SetTailString>("TailString", StringType()),
         Published<&TValEdit::OnValChange>("OnValChange", NotifyEventType())});
    return info;
}

TValEdit::TValEdit(TComponent* owner) : TEdit(owner) {
    SetWidth(70);
}

void TValEdit::WriteValueText(bool notify) {
    TNotifyScope scope(this, notify);
    SetText(empty_ ? std::string() : FormatValue(value_));
}

// A non-empty edit reads its own text back once, which runs OnValChange.
void TValEdit::AfterFormLoad() {
    TEdit::AfterFormLoad();
    WriteValueText(!empty_);
    notifyChanges_ = true;
}

void TValEdit::SetValue(int32_t v) {
    if (rangeCheck_ && (v < min_ || v > max_)) return;
    int32_t shown = 0;
    if (!empty_ && ReadNumber(GetCaption(), shown) == TNumberRead::ok && shown == v) return;
    value_ = v;
    empty_ = false;
    SetText(FormatValue(v));
    if (OnValChange) OnValChange(this);
}

int32_t TValEdit::GetUnitValue() const {
    return CurrentUnitToTwips(value_);
}

void TValEdit::SetUnitValue(int32_t twips) {
    SetValue(TwipsToCurrentUnit(twips));
}

void TValEdit::SetEmpty(bool on) {
    empty_ = on;
    WriteValueText(false);
    notifyChanges_ = true;
}

void TValEdit::SetSepDigits(int32_t digits) {
    sepDigits_ = std::clamp(digits, 0, 9);
    if (!empty_ && !(ComponentState() & csLoading)) WriteValueText(notifyChanges_);
}

void TValEdit::SetTailString(const std::string& tail) {
    tailString_ = tail;
    if (!empty_ && !(ComponentState() & csLoading)) WriteValueText(notifyChanges_);
}

void TValEdit::SetNumberStyle(uint8_t style) {
    numberStyle_ = style;
    if (!empty_ && !(ComponentState() & csLoading)) WriteValueText(notifyChanges_);
}

bool TValEdit::IsValid() {
    int32_t v = 0;
    if (ReadNumber(GetCaption(), v) != TNumberRead::ok) return false;
    return !rangeCheck_ || (v >= min_ && v <= max_);
}

// A number too large for 32 bits is out of any range; without a range check it is no valid number.
bool TValEdit::CheckValue() {
    if (CanFocus()) SetFocus();
    int32_t v = 0;
    const TNumberRead read = ReadNumber(GetCaption(), v);
    if (read == TNumberRead::none || (read == TNumberRead::tooLarge && !rangeCheck_)) {
        MsgBoxWarning(txt::kNumberInvalid);
        return false;
    }
    if (rangeCheck_ && (read == TNumberRead::tooLarge || v < min_ || v > max_)) {
        MsgBoxWarning(Format(txt::kNumberRange, {FormatValue(min_), FormatValue(max_)}));
        return false;
    }
    return true;
}

// Invalid input is never corrected: Value keeps its last valid value until the text is valid again.
void TValEdit::Change() {
    TEdit::Change();
    if (!notifyChanges_) return;
    int32_t v = 0;
    if (IsValid() && ReadNumber(GetCaption(), v) == TNumberRead::ok && (empty_ || v != value_)) value_ = v;
    empty_ = false;
    if (OnValChange) OnValChange(this);
}
