// TUpDownEdit: a numeric edit with a pair of arrow buttons beside it, stepping by Increment with the
// arrows and the Up and Down keys, and by one whole unit with Page Up and Page Down.
#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "framework/components/PublishedTypes.h"
#include "framework/controls/RangeControls.h"
#include "framework/controls/ValEdit.h"

const TClassInfo& TUpDownEdit::StaticClass() {
    static const TClassInfo info("TUpDownEdit", &TValEdit::StaticClass(), ClassCreator<TUpDownEdit>(),
                                 {Published<&TUpDownEdit::increment_>("Increment", IntegerType())});
    return info;
}

TUpDownEdit::TUpDownEdit(TComponent* owner) : TValEdit(owner), upDown_(new TUpDown(owner)) {
    upDown_->OnClick = [this](TObject*, int direction) { Step(direction == 0 ? Increment() : -Increment()); };
    NotifyOnFree(upDown_);
}

// Arrows without an owner go with the edit; owned ones stay with their owner and forget the edit.
TUpDownEdit::~TUpDownEdit() {
    if (!upDown_) return;
    upDown_->OnClick = nullptr;
    if (!upDown_->Owner()) delete upDown_;
}

TUpDown* TUpDownEdit::UpDown() const {
    return upDown_;
}

void TUpDownEdit::ComponentNotify(TComponent* component, TComponentOperation operation) {
    TValEdit::ComponentNotify(component, operation);
    if (operation == opRemove && component == upDown_) upDown_ = nullptr;
}

void TUpDownEdit::AfterFormLoad() {
    TValEdit::AfterFormLoad();
    PlaceArrows();
}

void TUpDownEdit::PlaceArrows() {
    if (!upDown_) return;
    upDown_->SetParent(Parent());
    upDown_->SetBounds(Left() + Width() + 1, Top(), GetSystemMetrics(SM_CXVSCROLL), Height());
    upDown_->SetEnabled(Enabled());
    upDown_->SetVisible(Visible());
}

// The remainder (with the sign of Value) goes first, so 15 steps by 10 to 20 and by -10 to 0. A step of 0
// would divide by zero: it makes no step.
void TUpDownEdit::Step(int32_t d) {
    if (d == 0) return;
    const int64_t magnitude = d < 0 ? -int64_t{d} : int64_t{d};
    int64_t v = int64_t{Value()} - int64_t{Value()} % magnitude + d;
    v = std::min<int64_t>(v, Max());
    v = std::max<int64_t>(v, Min());
    const std::string before = GetCaption();
    SetNotifyChanges(false);
    SetValue(static_cast<int32_t>(v));
    const std::string after = GetCaption();
    if (!before.empty() && before[0] == '+' && (after.empty() || after[0] != '+')) SetText("+" + after);
    SetNotifyChanges(true);
    if (OnStep) OnStep(this);
}

void TUpDownEdit::Dispatch(TMessage& m) {
    switch (m.msg) {
        case RM_KEYDOWN: {
            int32_t unit = 1;
            for (int i = 0; i < SepDigits(); ++i) unit *= 10;
            int32_t d = 0;
            switch (m.wParam) {
                case VK_UP: d = Increment(); break;
                case VK_DOWN: d = -Increment(); break;
                case VK_PRIOR: d = unit; break;
                case VK_NEXT: d = -unit; break;
            }
            if (d != 0) {
                Step(d);
                m.result = 1;
                return;
            }
            break;
        }
        case FM_ENABLEDCHANGED:
            TValEdit::Dispatch(m);
            if (upDown_) upDown_->SetEnabled(Enabled());
            return;
        case FM_VISIBLECHANGED:
            TValEdit::Dispatch(m);
            if (upDown_) upDown_->SetVisible(Visible());
            return;
    }
    TValEdit::Dispatch(m);
}
