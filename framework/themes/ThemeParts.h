// The theme parts table: element classes, the details of button and toolbar parts, and how each
// element looks when no theme paints it.
#pragma once
#include <cstdint>

// Element classes, by index into the theme services' handles.
enum TThemeClass : uint8_t { tcButton = 0, tcEdit = 1, tcStatus = 2, tcToolbar = 3, tcWindow = 4 };
constexpr int kThemeClassCount = 5;

// What the painting operations are given: an element class, a part of it and the part's state.
struct TThemedElementDetails {
    uint8_t elementClass = tcButton;
    int32_t part = 0;
    int32_t state = 0;
    bool operator==(const TThemedElementDetails&) const = default;
};

// Indexes of ButtonPart: push button 1-5 (normal, hot, pressed, disabled, default), radio button
// 6-13 and check box 14-21 (unchecked then checked, each normal, hot, pressed, disabled), group box
// 22-23 (normal, disabled).
enum TThemedButton : int32_t {
    tbPushButtonNormal = 1,
    tbPushButtonHot = 2,
    tbPushButtonPressed = 3,
    tbPushButtonDisabled = 4,
    tbPushButtonDefaulted = 5,
    tbRadioButtonUncheckedNormal = 6,
    tbRadioButtonUncheckedDisabled = 9,
    tbRadioButtonCheckedNormal = 10,
    tbRadioButtonCheckedDisabled = 13,
    tbCheckBoxUncheckedNormal = 14,
    tbCheckBoxUncheckedDisabled = 17,
    tbCheckBoxCheckedNormal = 18,
    tbCheckBoxCheckedDisabled = 21,
    tbGroupBoxNormal = 22,
    tbGroupBoxDisabled = 23
};

// Indexes of ToolbarPart: the toolbar button normal, hot, pressed, disabled.
enum TThemedToolbar : int32_t { ttButtonNormal = 1, ttButtonHot = 2, ttButtonPressed = 3, ttButtonDisabled = 4 };

// The UTF-16 class name the theme is opened with ("button", "edit", "status", "toolbar", "window");
// nil for an index out of range.
const wchar_t* ThemeClassName(uint8_t elementClass);

// Details of the button class; an index outside 1-23 gives part 0 with state index + 1.
TThemedElementDetails ButtonPart(int32_t index);
// Details of the toolbar class; an index outside 1-4 gives part 0 with state index + 1.
TThemedElementDetails ToolbarPart(int32_t index);

// How an element is painted without a theme: one frame control (DrawFrameControl type and state),
// one edge (DrawEdge edge and flags) or a fill, each optionally over a fill of a system colour.
enum class TClassicKind : uint8_t { None, FrameControl, Edge, Fill };
struct TClassicLook {
    TClassicKind kind = TClassicKind::None;
    uint32_t type = 0;      // DFC_* for a frame control, BDR_*/EDGE_* for an edge
    uint32_t flags = 0;     // DFCS_* for a frame control, BF_* for an edge
    int32_t fillColor = -1; // GetSysColor index filled first (inside an edge: within it), -1 none
    int32_t frameColor = -1;  // GetSysColor index of a one-pixel frame drawn first (default button), -1 none
    int32_t contentInset = 0; // pixels between the element's edge and its content, on every side
    bool transparent = true;  // the element leaves parts of its rectangle unpainted
    bool disabled = false;    // text on it is drawn greyed
    int32_t textColor = 18;   // GetSysColor index of its text: COLOR_BTNTEXT, COLOR_WINDOWTEXT for edits
    bool operator==(const TClassicLook&) const = default;
};
// The classic look of a part of an element class; kind None (nothing drawn) for parts without one
// and for classes, parts and states out of range.
TClassicLook ClassicLook(const TThemedElementDetails& details);
