// The stated invariants of the box tree and of the lines placed in it (foundation/runtime/Invariants.h).
#pragma once

class TBox;
class TPar;

// The tree from the box down: the child and line lists, each child's way back to its parent, page and document,
// each line entry's way back to its box and its paragraph; for a page also no parent and no checkpoints left.
const char* BrokenBoxInvariant(const TBox& box);
// The paragraph's lines as placed: a line with a box is that box's entry at its BoxIndex.
const char* BrokenLinePlacementInvariant(const TPar& par);
