// THotKey: a read-only edit that shows the key combination the user presses. It reads the keys
// itself: Ctrl, Shift and Alt combinations, two strokes after a prefix key, no lock keys or Escape.
// Buttons and labels take no Enter, Escape or accelerators while it has the focus.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/Seam.h"
#include "framework/controls/Edit.h"

// The hot-key manager's answers about hot-key codes (byte 0 the shift flags 1 Shift, 2 Alt, 4 Ctrl,
// byte 1 the first key, byte 2 a second stroke's key). Without it no key is a prefix key and texts
// are made from the key names of the menus.
struct THotKeyEditServices {
    std::string (*hotKeyText)(int32_t code) = nullptr;
    bool (*isPrefixKey)(int32_t code) = nullptr;
};

// The text of a hot-key code: the first stroke as a menu shortcut, then ", " and the second key.
std::string HotKeyCodeText(int32_t code);

class THotKey : public TEdit {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit THotKey(TComponent* owner);

    void WindowProcedure(TMessage& message) override;
    void Dispatch(TMessage& message) override;

    int32_t HotKey() const { return hotKey_; }
    // A first key of Caps Lock, Escape, Num Lock or Scroll Lock stores 0; shows the code's text.
    void SetHotKey(int32_t code);
    bool WaitingSecondKey() const { return waitingSecondKey_; }

    bool AllowTwoStroke = true;
    std::string NoneText = "(None)";

private:
    void KeyPressed(uint32_t key, uint8_t flags);
    void ModifierReleased();
    // "Ctrl+", "Shift+", "Alt+" for the modifiers held, or NoneText for none.
    void ShowModifiers(uint8_t flags);
    void ShowText(const std::string& text);

    bool waitingSecondKey_ = false;
    int32_t hotKey_ = 0;
};
