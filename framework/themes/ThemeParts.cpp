// The theme parts table and the classic look of each part.
#include "framework/themes/ThemeParts.h"

#include <windows.h>
#include <vsstyle.h>

static_assert(COLOR_BTNTEXT == TClassicLook().textColor);

namespace {

const wchar_t* const kClassNames[kThemeClassCount] = {L"button", L"edit", L"status", L"toolbar", L"window"};

// index + 1 without the overflow of the largest index.
int32_t NextState(int32_t index) {
    return static_cast<int32_t>(static_cast<uint32_t>(index) + 1u);
}

// Normal, hot, pressed and disabled: the four sub-states of radio buttons, check boxes and caption
// buttons, in that order.
uint32_t SubStateFlags(int32_t subState) {
    switch (subState) {
    case 1: return DFCS_HOT;
    case 2: return DFCS_PUSHED;
    case 3: return DFCS_INACTIVE;
    default: return 0;
    }
}

TClassicLook FrameControl(uint32_t type, uint32_t flags, bool transparent, bool disabled) {
    TClassicLook look;
    look.kind = TClassicKind::FrameControl;
    look.type = type;
    look.flags = flags;
    look.transparent = transparent;
    look.disabled = disabled;
    return look;
}

TClassicLook Edge(uint32_t edge, int32_t inset, bool disabled) {
    TClassicLook look;
    look.kind = TClassicKind::Edge;
    look.type = edge;
    look.flags = BF_RECT;
    look.contentInset = inset;
    look.disabled = disabled;
    return look;
}

TClassicLook Fill(int32_t color) {
    TClassicLook look;
    look.kind = TClassicKind::Fill;
    look.fillColor = color;
    look.transparent = false;
    return look;
}

// A push button is the classic raised button; the default one has the window frame around it.
TClassicLook PushButtonLook(int32_t state) {
    if (state < PBS_NORMAL || state > PBS_DEFAULTED_ANIMATING) return {};
    uint32_t flags = DFCS_BUTTONPUSH;
    if (state == PBS_HOT) flags |= DFCS_HOT;
    if (state == PBS_PRESSED) flags |= DFCS_PUSHED;
    if (state == PBS_DISABLED) flags |= DFCS_INACTIVE;
    TClassicLook look = FrameControl(DFC_BUTTON, flags, false, state == PBS_DISABLED);
    look.contentInset = 2;
    if (state >= PBS_DEFAULTED) {
        look.frameColor = COLOR_WINDOWFRAME;
        look.contentInset = 3;
    }
    return look;
}

// States 1-4 unchecked, 5-8 checked, and for check boxes 9-12 mixed; the later kinds of check box
// (implicit, excluded) have no classic form.
TClassicLook MarkLook(uint32_t kind, int32_t state, int32_t groups) {
    if (state < 1 || state > groups * 4) return {};
    const int32_t group = (state - 1) / 4;
    const int32_t subState = (state - 1) % 4;
    uint32_t flags = kind | SubStateFlags(subState);
    if (group == 1) flags |= DFCS_CHECKED;
    // DFCS_BUTTONCHECK is 0: a mixed box is the three-state button, checked.
    if (group == 2) flags |= DFCS_BUTTON3STATE | DFCS_CHECKED;
    return FrameControl(DFC_BUTTON, flags, true, subState == 3);
}

TClassicLook ButtonLook(int32_t part, int32_t state) {
    switch (part) {
    case BP_PUSHBUTTON: return PushButtonLook(state);
    case BP_RADIOBUTTON: return MarkLook(DFCS_BUTTONRADIO, state, 2);
    case BP_CHECKBOX: return MarkLook(DFCS_BUTTONCHECK, state, 3);
    case BP_GROUPBOX:
        if (state != GBS_NORMAL && state != GBS_DISABLED) return {};
        return Edge(EDGE_ETCHED, 2, state == GBS_DISABLED);
    case BP_USERBUTTON: return Fill(COLOR_BTNFACE);
    default: return {};
    }
}

// A sunken field on the window colour; disabled and read-only fields are on the button face.
TClassicLook EditLook(int32_t part, int32_t state) {
    if (part != EP_EDITTEXT || state < ETS_NORMAL || state > ETS_CUEBANNER) return {};
    TClassicLook look = Edge(EDGE_SUNKEN, 2, state == ETS_DISABLED);
    look.fillColor = state == ETS_DISABLED || state == ETS_READONLY ? COLOR_BTNFACE : COLOR_WINDOW;
    look.textColor = COLOR_WINDOWTEXT;
    look.transparent = false;
    return look;
}

TClassicLook StatusLook(int32_t part) {
    switch (part) {
    case SP_PANE:
    case SP_GRIPPERPANE: return Edge(BDR_SUNKENOUTER, 1, false);
    case SP_GRIPPER: return FrameControl(DFC_SCROLL, DFCS_SCROLLSIZEGRIP, true, false);
    default: return {};
    }
}

// Flat: nothing at rest, a raised edge when hot, sunken when pressed or checked.
TClassicLook ToolbarLook(int32_t part, int32_t state) {
    if (part != TP_BUTTON || state < TS_NORMAL || state > TS_HOTCHECKED) return {};
    TClassicLook look;
    if (state == TS_HOT) look = Edge(BDR_RAISEDINNER, 1, false);
    if (state == TS_PRESSED || state == TS_CHECKED || state == TS_HOTCHECKED) look = Edge(BDR_SUNKENOUTER, 1, false);
    look.contentInset = 1;
    look.disabled = state == TS_DISABLED;
    return look;
}

TClassicLook WindowLook(int32_t part, int32_t state) {
    if (part == WP_DIALOG) return Fill(COLOR_BTNFACE);
    uint32_t kind = 0;
    switch (part) {
    case WP_MINBUTTON:
    case WP_MDIMINBUTTON: kind = DFCS_CAPTIONMIN; break;
    case WP_MAXBUTTON: kind = DFCS_CAPTIONMAX; break;
    case WP_CLOSEBUTTON:
    case WP_SMALLCLOSEBUTTON:
    case WP_MDICLOSEBUTTON: kind = DFCS_CAPTIONCLOSE; break;
    case WP_RESTOREBUTTON:
    case WP_MDIRESTOREBUTTON: kind = DFCS_CAPTIONRESTORE; break;
    case WP_HELPBUTTON:
    case WP_MDIHELPBUTTON: kind = DFCS_CAPTIONHELP; break;
    default: return {};
    }
    if (state < 1 || state > 4) return {};
    return FrameControl(DFC_CAPTION, kind | SubStateFlags(state - 1), false, state == 4);
}

}  // namespace

const wchar_t* ThemeClassName(uint8_t elementClass) {
    return elementClass < kThemeClassCount ? kClassNames[elementClass] : nullptr;
}

TThemedElementDetails ButtonPart(int32_t index) {
    if (index >= tbPushButtonNormal && index <= tbPushButtonDefaulted) return {tcButton, BP_PUSHBUTTON, index};
    if (index >= tbRadioButtonUncheckedNormal && index <= tbRadioButtonCheckedDisabled)
        return {tcButton, BP_RADIOBUTTON, index - 5};
    if (index >= tbCheckBoxUncheckedNormal && index <= tbCheckBoxCheckedDisabled)
        return {tcButton, BP_CHECKBOX, index - 13};
    if (index >= tbGroupBoxNormal && index <= tbGroupBoxDisabled) return {tcButton, BP_GROUPBOX, index - 21};
    return {tcButton, 0, NextState(index)};
}

TThemedElementDetails ToolbarPart(int32_t index) {
    if (index >= ttButtonNormal && index <= ttButtonDisabled) return {tcToolbar, TP_BUTTON, index};
    return {tcToolbar, 0, NextState(index)};
}

TClassicLook ClassicLook(const TThemedElementDetails& details) {
    switch (details.elementClass) {
    case tcButton: return ButtonLook(details.part, details.state);
    case tcEdit: return EditLook(details.part, details.state);
    case tcStatus: return StatusLook(details.part);
    case tcToolbar: return ToolbarLook(details.part, details.state);
    case tcWindow: return WindowLook(details.part, details.state);
    default: return {};
    }
}
