// What a dialog's Help button and F1 ask of the program above the dialog bases.
#pragma once
#include <cstdint>

#include "foundation/Seam.h"

struct TDialogBaseServices {
    // The help manager shows a topic; the fallback only records it (LastHelpTopic).
    void (*showHelpTopic)(int32_t topic) = nullptr;
};
// The last topic the fallback of showHelpTopic recorded; 0 for none.
int32_t LastHelpTopic();
