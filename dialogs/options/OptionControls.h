// The Options dialog's controls and the settings-table rows they edit: a check box owns one bit of a value, an
// edit a number or a text, a combo box a value by its position.
#pragma once
#include <cstdint>

enum TOptionControlKind : uint8_t {
    ocBit,          // check box: checked sets the bit
    ocClearedBit,   // check box: checked clears the bit
    ocNumber,       // numeric edit: the value, within the row's range
    ocChoice,       // combo box: the value is the item's position
    ocText,         // edit: the text as it is
    ocColor,        // colour combo box: the chosen colour
};

struct TOptionControl {
    const char* control;  // the form's component name
    const char* key;      // the settings-table row
    const char* name;
    uint32_t bit;         // ocBit, ocClearedBit
    TOptionControlKind kind;
};

const TOptionControl* OptionControls(int& count);
const TOptionControl* FindOptionControl(const char* control);

// The seven special-symbol bits "&All" stands for.
constexpr uint32_t kAllSpecialSymbols = 0x7F;
// Spellcheck's working switch, set in every rebuilt spellcheck value.
constexpr uint32_t kSpellWorkingSwitch = 0x20;
// The Edit flags of Raded Ezav (word completion) and of its having been switched off with As-You-Type.
constexpr uint32_t kRadedEzavOn = 0x1000;
constexpr uint32_t kRadedEzavOffWithSpelling = 0x2000;
constexpr uint32_t kSpellAsYouType = 0x80;
constexpr uint32_t kUnderlineMisspellings = 0x100;
constexpr uint32_t kUseDocFolder = 0x80;
// Checking "&Safeguard every" starts at this many minutes.
constexpr int32_t kDefaultSafeguardMinutes = 3;
