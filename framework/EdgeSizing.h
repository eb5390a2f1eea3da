// TEdgeSizing: the state a left- or right-aligned side pane keeps while its edge is dragged to size
// it. Made zero-filled the first time a control asks for it (TControl::GetEdgeSizing); the edge
// sizing of side panes fills in its fields.
#pragma once
#include <cstdint>

struct TEdgeSizing {
    int32_t data[8] = {};
};
