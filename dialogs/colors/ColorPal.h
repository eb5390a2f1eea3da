// The colour palette: TColorPal, a grid of colour cells eight to a row with up to two special buttons above
// it, a cell, label and add button for a current colour outside the palette, and "More Colors..." and
// "Customize..." at its foot; TColorPalForm, the pop-up form it drops down in; TColorPalComboBox, the
// combo box of the dialogs that shows the chosen colour and drops the form down.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/colors/ColorPalList.h"
#include "foundation/Seam.h"
#include "framework/base/CustomControl.h"
#include "framework/controls/ComboBox.h"
#include "framework/dialogs/PopupForms.h"
#include "framework/own/SpeedButton.h"

class TBevel;
class TColorPalComboBox;
class TLabel;

// What the palette asks of the command system above it. Null entries take the fallback named beside them.
struct TColorPalServices {
    // The text of the colour key of command 704 or 705 for the colour; fallback: none.
    std::string (*colorKeyText)(int32_t command, uint32_t color) = nullptr;
    // The focus goes back to the active document window, else the main window; fallback: nothing.
    void (*focusDocument)() = nullptr;
};

// Tests stand in for the system colour dialog and the palette editor.
struct TColorPalTestHooks {
    bool (*chooseColor)(uint32_t& color) = nullptr;  // true with the colour on OK
    bool (*editPalette)() = nullptr;                 // true when OK changed the palette
};

// The process-wide palette: the options' list, entry 0 the automatic colour (made so when missing).
std::vector<uint32_t>& ColorPaletteList();
// The system colour dialog starting at color; true with the chosen colour.
bool ChooseSystemColor(uint32_t& color);

// The registered message a palette answers with the centre of a button as MAKELONG(x, y) in its client
// coordinates, -1 when it shows none: lParam 0 the cell or special button of the colour wParam, 1 "More
// Colors...", 2 "Customize...". The scenario harness finds the buttons by it.
constexpr const char* kPalItemCentreMessage = "VelmoranColorPalItemCentre";

enum TColorPalButtonKind : uint8_t { pbkCell, pbkSpecial, pbkAdd, pbkText };

class TColorPalButton : public TSpeedButton {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TColorPalButton(TComponent* owner);
    TColorPalButtonKind Kind = pbkCell;
    uint32_t Value = 0;              // what choosing it makes the current colour
    uint32_t Swatch = kPalAnyColor;  // a special button's swatch
    std::string Text;                // a special button's caption

protected:
    void Paint() override;
};

class TColorPal : public TCustomControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TColorPal(TComponent* owner);

    void Dispatch(TMessage& message) override;

    // Recreates the buttons for the palette, the specials and the current colour; OnResize at the end.
    void BuildLayout();
    // Each button is down exactly when its value is the current colour.
    void UpdateButtons();

    uint32_t SpecialValue[2] = {kPalAutoColor, kPalAnyColor};
    uint32_t SpecialSwatch[2] = {kPalAnyColor, kPalAnyColor};
    std::string SpecialCaption[2];
    bool ShowSpecial1 = true;
    bool ShowSpecial2 = false;
    uint32_t CurrentColor = kPalUndefinedColor;
    int32_t Command = 0;  // 704 or 705 when it drops from that toolbar button, else 0
    TColorPalComboBox* ComboBox = nullptr;

    std::function<void()> OnResize;         // the palette changed its size
    std::function<void()> OnSelect;         // a colour was chosen
    std::function<void()> OnClose;          // done: the focus should go back
    std::function<void()> OnPaletteChange;  // the palette list was changed

    // The buttons as built: specials first, then the cells (the custom one last), for tests and painting.
    const std::vector<TColorPalButton*>& SpecialButtons() const { return specials_; }
    const std::vector<TColorPalButton*>& CellButtons() const { return cells_; }
    TColorPalButton* AddButton() const { return add_; }
    TSpeedButton* MoreColorsButton() const { return more_; }
    TSpeedButton* CustomizeButton() const { return customize_; }
    TLabel* CustomLabel() const { return label_; }
    const TColorPalLayout& Layout() const { return layout_; }

    void ChooseValue(uint32_t value);
    void AddCustomColor();
    void MoreColors();
    void Customize();

protected:
    void Paint() override;

private:
    void ClearButtons();
    std::string CellHint(uint32_t color) const;

    std::vector<TColorPalButton*> specials_;
    std::vector<TColorPalButton*> cells_;
    TColorPalButton* add_ = nullptr;
    TSpeedButton* more_ = nullptr;
    TSpeedButton* customize_ = nullptr;
    TBevel* bevel_ = nullptr;
    TLabel* label_ = nullptr;
    TColorPalLayout layout_;
};

class TColorPalForm : public TShadowedForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TColorPalForm(TComponent* owner);

    void FillWindowParams(TWindowParams& params) override;
    void Dispatch(TMessage& message) override;

    // Shown at a screen point, on top, without taking the activation from the window under it.
    void ShowAt(int32_t x, int32_t y, bool takeFocus);
    // Hidden, the focus given back.
    void ClosePalette();

    TColorPal* Palette = nullptr;
    TWinControl* FocusControlOnClose = nullptr;  // the owner of its combo box, or nil
};

class TColorPalComboBox : public TComboBox {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TColorPalComboBox(TComponent* owner);
    ~TColorPalComboBox() override;

    void DrawItem(int32_t index, const TRect& rect, TOwnerDrawState state) override;

    TColorPalForm* PopupForm() const { return form_; }
    TColorPal* Palette() const { return form_->Palette; }
    // The current colour; a change repaints the box.
    uint32_t Color() const { return Palette()->CurrentColor; }
    void SetColor(uint32_t color);
    // Shows the palette's special button 0 or 1 with what choosing it gives, its swatch and its caption.
    void ShowSpecial(int which, uint32_t value, uint32_t swatch, std::string caption);

    TNotifyEvent OnColorChange;

protected:
    void DropDown() override;
    void CreateWnd() override;

private:
    TColorPalForm* form_ = nullptr;  // owned
};
