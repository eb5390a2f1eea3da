/*
 * Reads and writes an integer settings field through an untyped pointer, with the slot's size
 * choosing the width; a slot without a field, of a text kind or of another size reads as 0 and
 * ignores writes.
 */
#include "dialogs/options/OptionsDialogServices.h"

#include <algorithm>
#include <cstring>

int32_t ReadSlotInteger(const TOptionSlot& slot) {
    if (!slot.field || slot.kind != ovInteger) return 0;
    switch (slot.size) {
        // Narrow fields are unsigned: a byte of 0xFF reads as 255, not -1.
        case 1: return *static_cast<const uint8_t*>(slot.field);
        case 2: return *static_cast<const uint16_t*>(slot.field);
        case 4: {
            int32_t v;
            std::memcpy(&v, slot.field, 4);
            return v;
        }
        default: return 0;
    }
}

// Clamping comes before narrowing: with a range of 1 to 50, 300 is stored as 50, where the bare
// cast to one byte would leave 44. A min above max turns clamping off.
void WriteSlotInteger(const TOptionSlot& slot, int32_t value) {
    if (!slot.field || slot.kind != ovInteger) return;
    // Flag words span the whole integer range; a narrow field still keeps only what it holds.
    if (slot.min <= slot.max) value = std::clamp(value, slot.min, slot.max);
    switch (slot.size) {
        case 1: *static_cast<uint8_t*>(slot.field) = static_cast<uint8_t>(value); break;
        case 2: *static_cast<uint16_t*>(slot.field) = static_cast<uint16_t>(value); break;
        case 4: std::memcpy(slot.field, &value, 4); break;
        default: break;
    }
}
