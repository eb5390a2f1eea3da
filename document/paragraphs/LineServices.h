// What line breaking and line metrics ask of the parts of the layout engine built on them (the flow, list
// labels), kept as a table so that lines are tested without them. Each part installs its answers when it is
// built; until then the fallbacks named below hold (layout/lines/LineEngine.h gives the answers with them).
#pragma once
#include <cstdint>

#include "foundation/Seam.h"

class TBox;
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
    // The box's body box lays its text out in columns. Fallback: false.
    bool (*boxHasColumns)(const TBox& box) = nullptr;
};
