// The document window's answers to the model. The window installs them at its start-up (InstallDocWindow);
// until then a document has no window: it is never busy or edit-blocked by one.
#pragma once
#include <cstdint>

#include "foundation/Seam.h"

class TDoc;
class TDocForm;

struct TModelWindowServices {
    // The window of a new document that is not headless.
    TDocForm* (*createForm)(TDoc& doc) = nullptr;
    // The window's state word, and whether one of its two in-place edit boxes is active.
    uint32_t (*windowState)(TDoc& doc) = nullptr;
    bool (*inPlaceEditActive)(TDoc& doc) = nullptr;
};
