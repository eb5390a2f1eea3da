// Character formatting of a range: the records it replaced are kept, so taking it back restores them exactly.
#pragma once
#include <cstdint>

#include "editing/undo/UndoRecord.h"
#include "foundation/FormatRec.h"
#include "foundation/runtime/Memory.h"

// Removed records: per paragraph its index and the byte length of what follows for it (int32 each); per
// character its index (int32) and a count byte, then count pairs of property index (byte) and old value (int32).
class TFormatFontOperation : public TSubOperation {
public:
    explicit TFormatFontOperation(TDoc* doc);
    void Undo() override;
    void Redo() override;

    TMemory Removed;
    int32_t StartPar = 0, StartChar = 0, EndPar = 0, EndChar = 0;
    TCharFormatRec NewValues;  // kUndefined = property not changed
    TCharFormatRec EndValues;  // in effect at the range's end, filled while the change is applied

private:
    // The paragraph's processing span; false for a row-end paragraph or an empty span.
    bool ParSpan(int32_t parIndex, int32_t& start, int32_t& end) const;
    void ResetPars();
    void ApplyToPar(int32_t parIndex, int32_t start, int32_t end);
};
