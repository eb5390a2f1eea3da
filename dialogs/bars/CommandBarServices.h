// What the command bars ask of the command system above them: a command's state, name and hint, running it,
// and the contents of the combo boxes. Each entry is null until installed; the fallback is named beside it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Seam.h"

class TControl;

struct TCommandBarServices {
    bool (*isEnabled)(int32_t id) = nullptr;     // fallback: enabled
    uint8_t (*isChecked)(int32_t id) = nullptr;  // 0, 1 checked, 2 mixed; fallback: 0
    void (*execute)(int32_t id) = nullptr;       // fallback: nothing runs
    // The tooltip of a button, with the hot key when asked; fallback: empty.
    std::string (*hint)(int32_t id, bool withHotKey) = nullptr;
    // The command's name; a button without a picture shows it; fallback: empty.
    std::string (*caption)(int32_t id) = nullptr;
    // A combo box's list and the text its edit part shows now, exactly (a font's name may lie outside the ANSI code
    // page); fallback: none and empty.
    void (*comboItems)(int32_t id, std::vector<std::wstring>& items) = nullptr;
    std::wstring (*comboText)(int32_t id) = nullptr;
    // The text chosen or typed into a combo box applies to the current document; fallback: nothing.
    void (*applyCombo)(int32_t id, const std::wstring& text) = nullptr;
    // The keyboard goes back to the active document after a combo box was used; fallback: nothing.
    void (*focusDocument)() = nullptr;
    // The drop-down of a command (a menu or the colour palette) opens below the button and returns once it has
    // closed; fallback: the arrow parts stay unavailable and menu-only buttons run their command.
    void (*dropDown)(int32_t id, TControl* button) = nullptr;
    // The rich tooltip of a command: its name, hot key and long description in the rich viewer's codes;
    // fallback: none shows.
    std::string (*tooltip)(int32_t id) = nullptr;
    // The rich tooltip of the command shows now (0: it hid), so that F1 opens the command's help meanwhile;
    // fallback: F1 keeps its usual meaning.
    void (*tooltipShown)(int32_t id) = nullptr;
    // While the toolbars are customised, the number of the bar being edited (-1 none); its overflow pop-up stays
    // open so that its last buttons can be dragged too; fallback: -1.
    int32_t (*customizedBar)() = nullptr;
    // A bar docked at a side takes rows rows from now on (its row grip was dragged or double-clicked while it
    // was being customised); fallback: nothing changes.
    void (*setSideBarRows)(int32_t bar, int32_t rows) = nullptr;
    // The banner under a bar's overflow pop-up: the bar's category, with counts of what is selected; fallback:
    // no banner.
    std::string (*bannerText)(int32_t bar) = nullptr;
    // The "Toolbar banners" option; fallback: off.
    bool (*bannersOn)() = nullptr;
    // The active document is in a long operation, so no pop-up opens; fallback: not busy.
    bool (*documentBusy)() = nullptr;
    // The Format Brush is on and the command is one that loads it: its button or box is framed in red meanwhile;
    // fallback: no frame.
    bool (*brushFramed)(int32_t id) = nullptr;
    // The colour the Highlight and Font color buttons show in a bar under their picture: the brush's while it is on,
    // else the last one used; a COLORREF, or kBarMarkNone for no colour (a pattern); fallback: no bar.
    uint32_t (*colorMark)(int32_t id) = nullptr;
    // The program is still starting up: its buttons are drawn available meanwhile, so that the bars do not flash
    // grey before the first document is there; fallback: not starting up.
    bool (*startingUp)() = nullptr;
    // The "Icon brightness" of the current toolbar layout, 0 (pictures lifted most) to 4 (as drawn); fallback: 4.
    uint8_t (*iconBrightness)() = nullptr;
};

constexpr uint32_t kBarMarkNone = 0x80000000;

// The answers, or their fallbacks.
bool BarCommandEnabled(int32_t id);
uint8_t BarCommandChecked(int32_t id);
void RunBarCommand(int32_t id);
std::string BarCommandHint(int32_t id, bool withHotKey);
std::string BarCommandCaption(int32_t id);
// The command's controls show the Format Brush frame now (never while the toolbars are customised).
bool BarCommandBrushFramed(int32_t id);
bool BarsStartingUp();
int32_t BarIconBrightness();
