// The message record the controls handle, and the framework's own message numbers: notifications
// from 0xB000 and messages reflected to the control they concern at 0xBC00 + the Windows number.
#pragma once
#include <cstdint>

// One message as a control's window procedure sees it. Windows gives wParam and lParam the width
// of a pointer on 64-bit systems (WM_NOTIFY and WM_DRAWITEM carry addresses), so they keep it here;
// the framework's own messages use only their low 32 bits unless they carry a control.
struct TMessage {
    uint32_t msg = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    intptr_t result = 0;
};

// The framework's notifications. Delivered synchronously through TControl::Perform unless noted.
constexpr uint32_t FM_BASE = 0xB000;
constexpr uint32_t FM_ACTIVATE = 0xB000;            // a form's window became the active form
constexpr uint32_t FM_DEACTIVATE = 0xB001;          // ... stopped being the active form
constexpr uint32_t FM_CANCELMODE = 0xB004;          // lParam = the control being clicked; leave any mode
constexpr uint32_t FM_DIALOGKEY = 0xB005;           // wParam = virtual key, lParam = key data; non-zero: handled
constexpr uint32_t FM_DIALOGCHAR = 0xB006;          // wParam = character, lParam = key data; non-zero: handled
constexpr uint32_t FM_FOCUSCHANGED = 0xB007;        // lParam = the newly focused control
constexpr uint32_t FM_PARENTCOLORCHANGED = 0xB009;  // wParam 0: the parent's Color; else the colour in lParam
constexpr uint32_t FM_HITTEST = 0xB00A;             // lParam = point (signed 16-bit x, y); non-zero: hit
constexpr uint32_t FM_VISIBLECHANGED = 0xB00B;
constexpr uint32_t FM_ENABLEDCHANGED = 0xB00C;
constexpr uint32_t FM_COLORCHANGED = 0xB00D;
constexpr uint32_t FM_FONTCHANGED = 0xB00E;
constexpr uint32_t FM_CURSORCHANGED = 0xB00F;
constexpr uint32_t FM_TEXTCHANGED = 0xB012;
constexpr uint32_t FM_MOUSEENTER = 0xB013;          // lParam = the control passing the notice on
constexpr uint32_t FM_MOUSELEAVE = 0xB014;
constexpr uint32_t FM_MENUCHANGED = 0xB015;
constexpr uint32_t FM_APPKEYDOWN = 0xB016;
constexpr uint32_t FM_APPSYSCOMMAND = 0xB017;       // lParam = the WM_SYSCOMMAND message record
constexpr uint32_t FM_SHOWINGCHANGED = 0xB019;
constexpr uint32_t FM_ENTER = 0xB01A;
constexpr uint32_t FM_EXIT = 0xB01B;
constexpr uint32_t FM_WANTSPECIALKEY = 0xB01E;      // wParam = the key; non-zero: the control handles it
constexpr uint32_t FM_WINDOWHOOK = 0xB020;          // to the application window: wParam 0 add, 1 remove
constexpr uint32_t FM_RELEASE = 0xB021;             // posted to a form that frees itself
constexpr uint32_t FM_SYSCOLORCHANGE = 0xB024;
constexpr uint32_t FM_FONTCHANGE = 0xB026;
constexpr uint32_t FM_TABSTOPCHANGED = 0xB028;
constexpr uint32_t FM_UIACTIVATE = 0xB029;
constexpr uint32_t FM_CONTROLLISTCHANGE = 0xB02C;   // wParam = a child; lParam 1 inserting, 0 removed
constexpr uint32_t FM_CHILDKEY = 0xB02E;            // wParam = virtual key, lParam = the control
constexpr uint32_t FM_DRAG = 0xB02F;                // wParam = drag step, lParam = the drag record
constexpr uint32_t FM_HINTSHOW = 0xB030;            // lParam = the hint record about to show
constexpr uint32_t FM_RECREATEWND = 0xB033;
constexpr uint32_t FM_INVALIDATE = 0xB034;          // wParam 0: the window; 1: a child was invalidated
constexpr uint32_t FM_CONTROLCHANGE = 0xB036;       // wParam = a child; lParam 1 inserted, 0 being removed
constexpr uint32_t FM_CHANGED = 0xB037;             // lParam = the control whose value changed
constexpr uint32_t FM_MAKELABELNAME = 0xB0F0;       // to a label: make (or bring up to date) its name window

// A Windows message re-sent to the control it concerns: WM_KEYDOWN arrives as 0xBD00.
constexpr uint32_t REFLECTED_BASE = 0xBC00;
constexpr uint32_t Reflected(uint32_t windowsMessage) {
    return REFLECTED_BASE + windowsMessage;
}
constexpr uint32_t RM_KEYDOWN = REFLECTED_BASE + 0x100;
constexpr uint32_t RM_KEYUP = REFLECTED_BASE + 0x101;
constexpr uint32_t RM_CHAR = REFLECTED_BASE + 0x102;
constexpr uint32_t RM_SYSKEYDOWN = REFLECTED_BASE + 0x104;
constexpr uint32_t RM_SYSCHAR = REFLECTED_BASE + 0x106;
constexpr uint32_t RM_COMMAND = REFLECTED_BASE + 0x111;
constexpr uint32_t RM_NOTIFY = REFLECTED_BASE + 0x4E;
constexpr uint32_t RM_DRAWITEM = REFLECTED_BASE + 0x2B;
constexpr uint32_t RM_MEASUREITEM = REFLECTED_BASE + 0x2C;
constexpr uint32_t RM_CTLCOLORMSGBOX = REFLECTED_BASE + 0x132;
constexpr uint32_t RM_CTLCOLORSTATIC = REFLECTED_BASE + 0x138;

// The points of mouse messages and FM_HITTEST: x in the signed low half, y in the signed high half
// (made as MAKELPARAM does, without sign extension beyond 32 bits).
constexpr int32_t PointX(intptr_t lParam) {
    return static_cast<int16_t>(static_cast<uint32_t>(lParam) & 0xFFFF);
}
constexpr int32_t PointY(intptr_t lParam) {
    return static_cast<int16_t>((static_cast<uint32_t>(lParam) >> 16) & 0xFFFF);
}
constexpr intptr_t PointParam(int32_t x, int32_t y) {
    return static_cast<intptr_t>((static_cast<uint32_t>(x) & 0xFFFF) | (static_cast<uint32_t>(y) << 16));
}
