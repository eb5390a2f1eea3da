// The language and the font that typed or pasted text takes: from the clipboard while pasting, from the input
// locale the document window remembered, or from the typing format and the keyboard layout.
#pragma once
#include <cstdint>

#include "foundation/Seam.h"

class TDoc;

// State flag ids that choose the source of the input language.
enum : uint8_t {
    sfPastingFromClipboard = 45,  // the clipboard's locale comes first
    sfUseInputLocale = 46,        // the document window's remembered input locale comes next
    sfKeepInputLanguage = 47,     // the language and the font are left as they are
};

// What the choice asks of the clipboard manager, the document window, the keyboard layouts and the language
// command. A null entry is "not installed".
struct TInputLanguageServices {
    // The clipboard's locale, the clipboard opened for the question when it was not open and closed again.
    // Fallback: 0, none.
    uint32_t (*clipboardLocale)() = nullptr;
    // The locale of the active keyboard layout. Fallback: the active layout of the calling thread.
    uint32_t (*keyboardLocale)() = nullptr;
    // The document's own default language, set by the language command; 0 when none is set. Fallback: none.
    int32_t (*documentLanguage)(TDoc& doc) = nullptr;
};
