// Change case (code 23): upper, lower, inverted, sentence and heading case, text typed with the wrong keyboard
// layout converted, and the fonts of a range moved to another character set; the default language (code 24)
// and going back to the last edit.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/Seam.h"

class TCompoundFragment;
class TDoc;
struct TDocRangeRec;

enum TCaseKind : uint8_t {
    ckLayout = 0, ckUpper = 1, ckLower = 2, ckInvert = 3, ckSentence = 4, ckHeading = 5, ckCharset = 6,
};

// Change-case flags.
enum : int32_t { ccRestoreSelection = 2 };

// The kind parameter of a layout conversion: mode (0 current to previous, 1 from the typing language's layout,
// confirmed, 2 the given layouts) and, for mode 2, the layout indices.
inline int32_t LayoutConversionParam(uint8_t mode, uint8_t from = 0, uint8_t to = 0) {
    return mode | (from << 8) | (to << 16);
}

// The ranges of the list (or the one range) rewritten by kind; call inside an open operation.
void ChangeCase(TDoc& doc, const TCompoundFragment* list, const TDocRangeRec* range, int32_t param, int32_t flags,
                uint8_t kind);
// The document's default language, recorded; nothing when it is that already or no operation is open.
void SetDefaultLanguage(TDoc& doc, int32_t language);
// The caret goes back to where the last edit left it.
void GoToLastEdit(TDoc& doc);

// The installed keyboard layouts as the conversion sees them; installed by the keyboard-layout manager. A null
// entry reads the system's layouts.
struct TKeyboardLayoutServices {
    int (*count)() = nullptr;
    int (*current)() = nullptr;  // index of the active layout
    // The index of the layout of a language, else the current one.
    int (*indexOfLanguage)(int32_t language) = nullptr;
    // The character the key of ch in layout from gives in layout to; 0 when there is none.
    wchar_t (*keyToChar)(wchar_t ch, int from, int to) = nullptr;
    uint32_t (*layoutId)(int index) = nullptr;  // low word: the language
    void (*activate)(int index) = nullptr;
    // The "Convert Between Keyboard Layouts" dialog: false when cancelled; may change both indices.
    bool (*confirm)(int& from, int& to) = nullptr;
};

// The layouts the conversion uses: the installed services, the system's layouts where an entry is null. Whoever
// offers layouts to convert between lists these, so that a place in the list means the same layout to both.
const TKeyboardLayoutServices& KeyboardLayouts();

// Registers codes 23 and 24.
void InstallChangeCase();
