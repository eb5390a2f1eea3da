// Character-format queries over content streams, and the state of the main window that typed text follows
// (its mouse modes), which the main window sets and the typing format reads.
#pragma once
#include <cstdint>

#include "foundation/FormatRec.h"
#include "foundation/Seam.h"

class TDoc;

// Applies the character-property records (kinds 0 to 22) of stream[from, to) to format. Assign mode: each
// property takes the record's value. Intersect mode: a differing value makes the property undefined, except a
// font of the current font's face group; an undefined property stays undefined.
void ApplyCharRecords(const uint8_t* stream, int32_t from, int32_t to, TCharFormatRec& format, bool intersect);

// The main window's mouse modes that typed text follows.
enum TMouseMode : uint8_t { mmNone = 0, mmFormatBrush = 2, mmHighlight = 4, mmFontColor = 5 };

struct TTypingModeState {
    TTypingModeState();
    uint8_t mouseMode = mmNone;
    TCharFormatRec brushCharFormat;  // the Format Brush's picked character format; all undefined until picked
    int32_t highlightColor = 0x0000FFFF;  // of the Highlight mode (yellow)
    int32_t fontColor = 0x000000FF;       // of the Font Color mode (red)
};
// Process-wide, main thread only.
TTypingModeState& TypingModeState();

// Installed by the editing commands; until then typed text keeps the font and language it was given.
struct TTypingFormatServices {
    // The language and the font (the given font's family in that language's character set) for typed text.
    void (*inputLanguageAndFont)(TDoc& doc, int32_t font, int32_t& language, int32_t& newFont) = nullptr;
};
