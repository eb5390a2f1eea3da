// The other form bases: a floating tool window shown without modality at a remembered place, pop-ups
// with a drop shadow (one that vanishes when the user clicks elsewhere), and the form whose messages
// the command manager sees first.
#pragma once
#include <cstdint>

#include "foundation/Seam.h"
#include "framework/dialogs/FormEx.h"

class TFloatingNonModalForm : public TFormEx {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TFloatingNonModalForm(TComponent* owner) : TFormEx(owner) {}

    // Nothing when visible. The first time: placed by the main window without a remembered position,
    // else at it, kept within the current screen. Shown and brought to the front when activate is set.
    void ShowFloating(bool activate);

    static constexpr int32_t kNoPosition = INT32_MIN;
    uint8_t BottomOffset = 0;  // status-bar heights between the main window's bottom and the form's
    int32_t ShowCount = 0;
    int32_t SavedLeft = kNoPosition;
    int32_t SavedTop = 0;
};

class TShadowedForm : public TForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TShadowedForm(TComponent* owner) : TForm(owner) {}
    void FillWindowParams(TWindowParams& params) override;
};

class TPopupStayOnTopForm : public TShadowedForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TPopupStayOnTopForm(TComponent* owner) : TShadowedForm(owner) {}
    // Cancel mode or losing the activation releases the form.
    void Dispatch(TMessage& message) override;
};

class TCommandForm : public TForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TCommandForm(TComponent* owner) : TForm(owner) {}
    void WindowProcedure(TMessage& message) override;
};

// What these forms ask of the main window and the command manager; a null entry takes its fallback.
struct TFormPlacementServices {
    // Places a floating form over the bottom of the main window; the fallback centres it on the
    // current screen.
    void (*placeFormAtBottom)(TForm& form, uint8_t bottomOffset) = nullptr;
    // The command manager's look at a command form's message (edit messages become commands): true
    // when it took the message. The fallback passes every message on.
    bool (*handleEditMessage)(TForm& form, TMessage& message) = nullptr;
};
