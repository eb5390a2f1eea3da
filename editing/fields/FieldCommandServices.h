// What the field, hyperlink and bookmark commands ask of the shell and the windows, none of them built yet. A null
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
    // Leaves in-place editing of a header or footer (command 7200) when it is on. Fallback: nothing.
    void (*leaveHeaderFooterEditing)(TDoc& doc) = nullptr;
    // The view moves to the other pane of a split view when its option asks for it. Fallback: nothing.
    void (*followIntoNextPane)(TDoc& doc) = nullptr;
    // The header or footer being edited in place shows its new content. Fallback: nothing.
    void (*refreshEditedHeaderFooter)(TDoc& doc) = nullptr;
};
