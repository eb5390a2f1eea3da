// The lines of a line box.
//
// A line that leaves for the pool, or is destroyed, while its box still lists it clears its own entry (the line
// engine's clearBoxSlot query, installed by the flow), so an entry may be nil until the box is laid out again.
// The slot keeps its place because checkpoints and in-place relayout address entries by index; everything that
// reads lines out of a box skips the nil entries.
#include "layout/boxes/Box.h"

#include "document/paragraphs/Line.h"

void TBox::AddLine(TLine* line) {
    line->Box = this;
    line->BoxIndex = static_cast<uint16_t>(Lines.Count());
    Lines.Add(line);
}

void TBox::CutLines(int count) {
    if (count < 0) count = 0;
    for (int i = Lines.Count() - 1; i >= count; --i) {
        TLine* line = GetLine(i);
        if (line && line->Box == this) line->Box = nullptr;
    }
    if (count < Lines.Count()) Lines.SetCount(count);
}

void TBox::DetachLines() {
    CutLines(0);
}

void TBox::ClearLineSlot(int index) {
    if (index >= 0 && index < Lines.Count()) Lines.At(index) = nullptr;
}

bool TBox::HoldsLines() const {
    return FirstHeldLine() != nullptr;
}

TLine* TBox::FirstHeldLine() const {
    for (int i = 0; i < Lines.Count(); ++i)
        if (TLine* line = GetLine(i)) return line;
    return nullptr;
}

TLine* TBox::LastHeldLine() const {
    for (int i = Lines.Count() - 1; i >= 0; --i)
        if (TLine* line = GetLine(i)) return line;
    return nullptr;
}
