// TDlgButtons and TDlgButton: the row is rebuilt whole whenever the form's size or the digits change.
#include "framework/dialogs/DlgButtons.h"

#include "foundation/numbers/Units.h"
#include "framework/forms/Form.h"
#include "framework/components/PublishedTypes.h"
#include "framework/msgbox/MessageBox.h"

namespace {

// Positions in the message box's caption list, so OK and Cancel read the same here as there.
constexpr int kOKCaptionIndex = 2;
constexpr int kCancelCaptionIndex = 3;

}  // namespace

// ---------------------------------------------------------------- TDlgButton

const TClassInfo& TDlgButton::StaticClass() {
    static const TClassInfo info("TDlgButton", &TButton::StaticClass(), ClassCreator<TDlgButton>());
    return info;
}

// The owner passed on is the row's owner, the form, not the row itself. The click handler keeps a
// bare pointer to the row, so a button must not be clicked after its row is gone.
TDlgButton::TDlgButton(TDlgButtons* row, TDlgButtonKind kind) : TButton(row->Owner()), kind_(kind) {
    switch (kind) {
        case dbOK:
            SetCaption(MsgDlgButtonCaption(kOKCaptionIndex));
            SetModalResult(mrOK);
            SetDefault(true);
            break;
        case dbCancel:
            SetCaption(MsgDlgButtonCaption(kCancelCaptionIndex));
            SetModalResult(mrCancel);
            SetCancel(true);
            break;
        case dbApply:
            SetCaption("Apply");
            SetModalResult(mrOK);
            break;
    }
    OnClick = [row](TObject* sender) { row->ButtonClicked(static_cast<TDlgButton*>(sender)); };
}

// ---------------------------------------------------------------- TDlgButtons

const TClassInfo& TDlgButtons::StaticClass() {
    static const TClassInfo info(
        "TDlgButtons", &TComponent::StaticClass(), ClassCreator<TDlgButtons>(),
        {Published<&TDlgButtons::buttonIndexes_>("ButtonIndexes", StringType()),
         Published<&TDlgButtons::OnClick>("OnClick", NotifyEventType())});
    return info;
}

TDlgButtons::TDlgButtons(TComponent* owner) : TComponent(owner) {}

TDlgButtons::~TDlgButtons() {
    // When the row is already marked as being destroyed, the buttons are left to the form that
    // owns them; otherwise the row removes them itself.
    if (IsDestroying()) return;
    for (TDlgButton*& button : buttons_) {
        delete button;
        button = nullptr;
    }
}

void TDlgButtons::AfterFormLoad() {
    TComponent::AfterFormLoad();
    // Scaling has to come first, because CreateButtons computes the positions from these sizes.
    ScaleSizes();
    CreateButtons();
}

// Empties the slot of a button freed elsewhere, so that neither CreateButtons nor the destructor
// deletes it a second time.
void TDlgButtons::ComponentNotify(TComponent* component, TComponentOperation operation) {
    TComponent::ComponentNotify(component, operation);
    if (operation != opRemove) return;
    for (TDlgButton*& button : buttons_) {
        if (button == component) button = nullptr;
    }
}

void TDlgButtons::ScaleSizes() {
    // A second pass would enlarge sizes that are already scaled.
    if (scaled_) return;
    scaled_ = true;
    for (int32_t* size : {&ButtonWidth, &ButtonHeight, &RightMargin, &BottomMargin, &Spacing}) {
        *size = ScaleForLargeFont(*size);
    }
}

void TDlgButtons::CreateButtons() {
    // The old row goes before the owner is checked, so with an owner that is not a TWinControl the
    // row ends up empty.
    for (TDlgButton*& button : buttons_) {
        delete button;
        button = nullptr;
    }
    auto* form = dynamic_cast<TWinControl*>(Owner());
    if (!form) return;
    // The digits that make buttons, each kind once.
    std::string kinds;
    for (char c : buttonIndexes_) {
        // "1051" becomes "10": the 5 is out of range and the second 1 is a repeat. This keeps
        // every kind a valid index into buttons_ and gives each slot at most one button.
        if (c >= '0' && c <= '2' && kinds.find(c) == std::string::npos) kinds += c;
    }
    const int n = static_cast<int>(kinds.size());
    const int32_t clientWidth = form->GetClientWidth();
    const int32_t clientHeight = form->GetClientHeight();
    for (int p = 1; p <= n; ++p) {
        const auto kind = static_cast<TDlgButtonKind>(kinds[p - 1] - '0');
        auto* button = new TDlgButton(this, kind);
        // Counted from the right edge: with a client width of 400, two buttons and the unscaled
        // default sizes, the first starts at 400 - 148 - 6 - 8 = 238 and the second at 400 - 74 -
        // 0 - 8 = 318, which ends 8 short of the edge.
        button->SetBounds(clientWidth - (n - p + 1) * ButtonWidth - (n - p) * Spacing - RightMargin,
                          clientHeight - BottomMargin - ButtonHeight, ButtonWidth, ButtonHeight);
        button->SetParent(form);
        buttons_[kind] = button;
        // Asks for the notice that ComponentNotify uses to empty the slot.
        NotifyOnFree(button);
    }
}

void TDlgButtons::ButtonClicked(TDlgButton* button) {
    // Stored before OnClick runs, so the handler can already read the kind from LastClicked().
    lastClicked_ = button->Kind();
    if (OnClick) OnClick(button);
}
