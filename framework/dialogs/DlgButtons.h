// The button row of the standard dialogs: OK, Cancel and Apply, right-aligned at the bottom of the
// form in the order that ButtonIndexes gives.
#pragma once
#include <cstdint>
#include <string>

#include "framework/controls/Buttons.h"

class TDlgButtons;

enum TDlgButtonKind : uint8_t { dbOK = 0, dbCancel = 1, dbApply = 2 };

class TDlgButton : public TButton {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TDlgButton(TComponent* owner) : TButton(owner) {}
    // Owned by the row's form; OK is the default button, Cancel the cancel button; Apply closes like OK.
    TDlgButton(TDlgButtons* row, TDlgButtonKind kind);
    TDlgButtonKind Kind() const { return kind_; }

private:
    TDlgButtonKind kind_ = dbOK;
};

class TDlgButtons : public TComponent {
    VELMORAN_COMPONENT_CLASS()
public:
    // owner: the form the buttons go on.
    explicit TDlgButtons(TComponent* owner);
    ~TDlgButtons() override;

    // Read from a form resource: the sizes are scaled and the buttons made.
    void AfterFormLoad() override;
    void ComponentNotify(TComponent* component, TComponentOperation operation) override;

    // Each size scaled for a large system font (once).
    void ScaleSizes();
    // Frees the buttons and makes them again from ButtonIndexes at the form's current client size.
    // A digit other than 0, 1 or 2, or one that came before, makes no button.
    void CreateButtons();

    // Empty when the kind is not in ButtonIndexes.
    TDlgButton* Button(TDlgButtonKind kind) const { return buttons_[kind]; }
    const std::string& ButtonIndexes() const { return buttonIndexes_; }
    void SetButtonIndexes(const std::string& value) { buttonIndexes_ = value; }
    // The kind clicked last; 255 before any click.
    uint8_t LastClicked() const { return lastClicked_; }
    void SetLastClicked(uint8_t kind) { lastClicked_ = kind; }

    int32_t ButtonWidth = 74;
    int32_t ButtonHeight = 22;
    int32_t RightMargin = 8;
    int32_t BottomMargin = 8;
    int32_t Spacing = 6;
    TNotifyEvent OnClick;

private:
    friend class TDlgButton;
    void ButtonClicked(TDlgButton* button);

    std::string buttonIndexes_ = "01";
    TDlgButton* buttons_[3] = {};  // watched; owned by the form
    uint8_t lastClicked_ = 255;
    bool scaled_ = false;
};
