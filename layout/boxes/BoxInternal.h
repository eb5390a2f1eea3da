// Private declarations shared by the box and page files.
#pragma once
#include <cstdint>

class TBox;
class TPage;

namespace box_internal {

// A page's shapes, checkpoints, shape rectangles, deferred shapes and pending notes go (release and destroy).
void ClearPageState(TPage& page);
// Frees the pooled checkpoint buffers.
void TrimCheckpointPool();

}  // namespace box_internal
