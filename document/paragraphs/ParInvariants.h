// The stated invariants of a paragraph and of its line records (foundation/runtime/Invariants.h).
#pragma once

class TPar;

// The content stream, its class bytes and the caches kept beside them.
const char* BrokenParInvariant(const TPar& par);
// The line records: each continues the one before it through the stream and the characters.
const char* BrokenLineChainInvariant(const TPar& par);
