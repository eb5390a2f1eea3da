// What the line records, line breaking and line metrics ask of the parts built on them (the flow, boxes, list
// renumbering). Each part installs its answers when it is built; until then the fallbacks named
// below hold (layout/LineEngine.h gives the answers with them).
#pragma once
#include <cstdint>

#include "foundation/Seam.h"

class TBox;
class TLine;
class TPar;

struct TLineLayoutServices {
    // The paragraph's effective space before and after (twips), as the flow stored them. Fallback: the format's
    // own SpaceBefore and SpaceAfter, automatic and negative values as 0.
    int32_t (*spaceBefore)(const TPar& par) = nullptr;
    int32_t (*spaceAfter)(const TPar& par) = nullptr;
    // Of a list-label paragraph: the part of a centred or right-aligned number placed left of the number
    // position (document units), and the scale (percent) of a picture bullet. Fallbacks: 0 and 100.
    int32_t (*labelAlignShift)(const TPar& label) = nullptr;
    int32_t (*pictureBulletScale)(const TPar& label) = nullptr;
    // Line index of a box's line list; nil past its end. Fallback: a box has no lines (nil).
    TLine* (*boxLine)(const TBox& box, int index) = nullptr;
    // The box's body box lays its text out in columns. Fallback: false.
    bool (*boxHasColumns)(const TBox& box) = nullptr;
    // Sets the entry index of the box's line list to nil (a line leaving for the pool or destroyed). Fallback:
    // nothing.
    void (*clearBoxSlot)(TBox& box, int index) = nullptr;
};
