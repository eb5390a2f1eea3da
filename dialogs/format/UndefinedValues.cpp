// Check-box states of undefined properties.
#include "dialogs/format/UndefinedValues.h"

TTriState CheckStateOf(int32_t property, int32_t boxValue) {
    // Tested first, so a mixed property grays the box whatever boxValue is.
    if (property == kUndefined) return tsGrayed;
    // With boxValue 2, property 2 checks the box and 1 does not.
    return property != 0 && property == boxValue ? tsChecked : tsUnchecked;
}

int32_t PropertyOfCheck(TTriState state, int32_t boxValue) {
    switch (state) {
        case tsChecked: return boxValue;
        case tsGrayed: return kUndefined;
        default: return 0;
    }
}
