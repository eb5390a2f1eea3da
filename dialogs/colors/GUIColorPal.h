// The interface colour picker: TGUIColorPal with Light and Dark, a slider for each of red, green and blue and
// fourteen preset boxes; TGUIColorPalForm, the borderless pop-up it shows in; TGUIColorPalComboBox, the combo
// box that shows the bars' colour and opens the pop-up instead of a list.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "dialogs/colors/GUIColorChoice.h"
#include "foundation/Seam.h"
#include "framework/base/CustomControl.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/RangeControls.h"
#include "framework/forms/Form.h"
#include "framework/own/PaintBox.h"

class TBevel;
class TGUIColorPalForm;
class TLabel;

// Where the picker finds the colour it changes: the current toolbar layout's. Null entries take the fallback.
struct TGUIColorServices {
    // The layout's background colour and its customised flag; fallback: a colour of the picker's own.
    uint32_t* (*color)() = nullptr;
    bool* (*customized)() = nullptr;
    // The bars are built again in the new colour; fallback: nothing.
    void (*rebuildToolbars)() = nullptr;
};

// A preset or current-colour box; hot while the mouse is over it.
class TColPaintBox : public TPaintBox {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TColPaintBox(TComponent* owner) : TPaintBox(owner) {}
    void Dispatch(TMessage& message) override;
    bool Hot = false;
};

// The radio buttons and sliders close the pop-up on Esc and when the focus leaves it.
class TGUIRadioButton : public TRadioButton {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TGUIRadioButton(TComponent* owner) : TRadioButton(owner) {}
    void Dispatch(TMessage& message) override;
};

class TGUITrackBar : public TTrackBar {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TGUITrackBar(TComponent* owner) : TTrackBar(owner) {}
    void Dispatch(TMessage& message) override;
};

class TGUIColorPal : public TCustomControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TGUIColorPal(TComponent* owner);
    ~TGUIColorPal() override;

    void Dispatch(TMessage& message) override;

    // Reads the colour into the controls.
    void Refresh();
    // The shared change handler of every control on it.
    void ControlChange(TObject* control);
    // The 10 ms timer's step: a pending change is applied once a slider has rested 200 ms.
    void Tick(uint32_t now);
    uint32_t Color() const;

    TGUIRadioButton* Light = nullptr;
    TGUIRadioButton* Dark = nullptr;
    TGUITrackBar* Sliders[3] = {};
    TColPaintBox* LightBoxes[kGUIPresetCount] = {};
    TColPaintBox* DarkBoxes[kGUIPresetCount] = {};
    TPaintBox* CurrentBox = nullptr;
    TNotifyEvent OnChange;
    TGUIColorPalForm* Form = nullptr;

protected:
    void CreateWnd() override;
    void DestroyWnd() override;

private:
    void PaintBox(TObject* box);
    void Apply();
    bool ready_ = false;
    uint32_t ownColor_ = 0xFFFFFF;  // without the services
    bool ownCustomized_ = false;
    std::unique_ptr<TGUIColorChoice> choice_;
    const uint32_t* choiceColor_ = nullptr;  // the colour the choice was made for
    TBevel* bevel_ = nullptr;
    TLabel* labels_[3] = {};
};

class TGUIColorPalForm : public TForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TGUIColorPalForm(TComponent* owner);

    void FillWindowParams(TWindowParams& params) override;
    void Dispatch(TMessage& message) override;

    // Below the combo box, or above it when the work area ends first; top-most and active.
    void ShowBelow(const TRect& comboRect);
    // Hidden, the keyboard back to the combo box.
    void ClosePopup();
    // The focus went to window: hides unless it is the form or within it.
    void FocusLeft(HWND window);

    TGUIColorPal* Palette = nullptr;
    TWinControl* ComboBox = nullptr;
};

class TGUIColorPalComboBox : public TComboBox {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TGUIColorPalComboBox(TComponent* owner);
    ~TGUIColorPalComboBox() override;

    void Dispatch(TMessage& message) override;
    void DrawItem(int32_t index, const TRect& rect, TOwnerDrawState state) override;

    TGUIColorPalForm* PopupForm() const { return form_; }
    // Opens the pop-up below (or above) the box.
    void OpenPopup();

protected:
    void CreateWnd() override;

private:
    TGUIColorPalForm* form_ = nullptr;  // owned
};

// The colour the picker works on now (the services', else its own).
uint32_t CurrentGUIColor();
