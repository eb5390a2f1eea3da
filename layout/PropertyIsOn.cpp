/*
 * Treats kUndefined like 0, so an undefined property never reads as on.
 */
#include "layout/PropertyIsOn.h"

#include "foundation/FormatRec.h"

bool IsOn(int32_t property) {
    return property != 0 && property != kUndefined;
}
