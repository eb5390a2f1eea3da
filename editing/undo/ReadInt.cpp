/*
 * Copies four bytes in host byte order, whatever the pointer's alignment.
 */
#include "editing/undo/ReadInt.h"

#include <cstring>

int32_t ReadInt(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
