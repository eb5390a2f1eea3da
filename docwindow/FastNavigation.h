// Fast navigation's marking side: Ctrl pressed and released alone three times in quick succession opens the
// "Fast Navigation" dialog, whose ten digit buttons (and digit keys) mark the caret's place for a digit or clear
// a digit already used. Jumping to a mark (Ctrl+digit) belongs to the hot keys.
#pragma once
#include <cstdint>
#include <string>

#include "dialogs/bars/CommandBar.h"
#include "foundation/Seam.h"
#include "framework/dialogs/FormEx.h"

class TDoc;
class TDocForm;
class TLabel;
struct TDocPosRec;

// The run of lone Ctrl releases: the third release within the double-click time of the one before opens the
// dialog; any other key breaks the run, and a Ctrl released after another key (the end of Ctrl+Right) is no
// lone release.
class TLoneCtrlDetector {
public:
    void CtrlPressed() { alone_ = true; }
    // A Ctrl release at the tick: true when it completes the run (which then starts afresh).
    bool Released(uint32_t tick, uint32_t doubleClickTime);
    // Another key went down or up.
    void Reset() {
        lastTick_ = 0;
        alone_ = false;
    }
    int Count() const { return count_; }

private:
    uint32_t lastTick_ = 0;
    int count_ = 0;
    bool alone_ = false;  // no other key since Ctrl went down
};
TLoneCtrlDetector& LoneCtrl();
// The Ctrl release of the key message in the window: the run goes on when Ctrl was alone (no header or footer
// edited in place, no other modifier, the option on, no mouse capture), else it breaks. True: open the dialog.
bool LoneCtrlReleased(TDocForm& form, uint32_t keyData);

// The dispatcher's ten slots as the dialog sees them; a null entry takes its fallback (every slot empty).
struct TFastNavServices {
    // Empties the slots whose document closed or whose marks went.
    void (*prune)() = nullptr;
    TDoc* (*slotDoc)(int32_t slot) = nullptr;
    // The start of the slot's first mark; false when it has none.
    bool (*slotPlace)(int32_t slot, TDocPosRec& place) = nullptr;
    void (*clearSlot)(int32_t slot) = nullptr;
};

// A digit's button: cream when its slot is empty, blue when used.
class TFastNavButton : public TCommandBarButton {
public:
    TFastNavButton(TComponent* owner, int32_t digit) : TCommandBarButton(owner), Digit(digit) {}
    int32_t Digit;

protected:
    void Paint() override;
};

class TFastNavForm : public TFormEx {
public:
    TFastNavForm(TComponent* owner, TDoc* doc);
    void Dispatch(TMessage& message) override;

    void DigitButtonClick(TObject* sender);
    void PaintDigitButton(TFastNavButton& button, HDC dc);
    void UpdateButtonHints();
    // A used slot is emptied and the dialog stays; an empty one gets the caret's place and the dialog closes.
    void ToggleSlot(int32_t digit);

    int32_t ButtonSize = 0;
    int32_t Margin = 0;
    TFastNavButton* Buttons[10] = {};
    TLabel* Text = nullptr;

private:
    TDoc* doc_;
};

// Builds and runs the dialog for the window's document.
void ShowFastNavDialog(TDocForm& form);
// The hint of a used slot: "name (page %d)" in page layout, "name (paragraph %d)" elsewhere, then how to remove
// it; empty for an empty slot.
std::string FastNavSlotHint(int32_t slot);
// The dialog while it runs (nil otherwise), for tests and the scenario harness.
TFastNavForm* RunningFastNavForm();
