// The chunks the program's heap carves its small blocks from, as a census reads them.
#pragma once
#include <cstdint>

// Bytes of the chunks that blocks of up to 2 KB are carved from, the empty ones kept for reuse included.
int64_t HeapChunkBytes();
