// What the field, hyperlink and bookmark commands ask of the shell and the windows. A null
// entry is "not installed"; each entry's fallback is stated beside it.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/Seam.h"

class TDoc;

struct TFieldCommandServices {
    // Opens a hyperlink target that is no bookmark of the document (a web address, a mail address, a file).
    // Fallback: nothing.
    void (*openHyperlinkTarget)(TDoc& doc, const std::wstring& target) = nullptr;
    // The open document whose path is the given one (ignoring case), activated; nil when none. Fallback: nil.
    TDoc* (*activateOpenDocument)(const std::wstring& path) = nullptr;
    // The header or footer being edited in place shows its new content. Fallback: nothing.
    void (*refreshEditedHeaderFooter)(TDoc& doc) = nullptr;
};
