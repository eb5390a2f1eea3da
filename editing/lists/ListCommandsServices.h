// What the list commands ask of the lists dialog and of the RTF reader. Until installed the dialog counts as
// cancelled and the list gallery cannot be read.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/Seam.h"

class TAutoList;
class TDoc;

struct TListDialogResult {
    TAutoList* List = nullptr;  // the chosen list, nil for none
    int32_t Level = 0;
    bool IsNew = false;  // the dialog made the list; the document takes it
};

struct TListDialogServices {
    // Shows the lists dialog with the caption at the level, previews naming the style; may change the document's
    // list definitions in place. True on OK with the result filled.
    bool (*showListDialog)(TDoc& doc, const std::string& caption, const std::string& styleName, int32_t level,
                           TListDialogResult& result) = nullptr;
};

struct TListGalleryServices {
    // Reads an RTF document from memory into the (empty, headless) document; true when it was read.
    bool (*openRtf)(TDoc& doc, const uint8_t* data, uint32_t size) = nullptr;
};
