// A document's display formats: the character formats its laid-out lines use, interned once each, so that a
// line refers to its format by a 32-bit index instead of carrying the record.
#pragma once
#include <cstdint>
#include <vector>

#include "foundation/FormatRec.h"
#include "foundation/runtime/Invariants.h"

class TDisplayFormats {
public:
    TDisplayFormats();

    // The index of the record equal to format in all 23 properties, appended when there is none. Indexes are
    // handed out from 0 in order and stay valid for the life of the table.
    uint32_t Intern(const TCharFormatRec& format);
    // The record of an index; nil for an index never handed out.
    const TCharFormatRec* Find(uint32_t index) const {
        return index < records_.size() ? &records_[index] : nullptr;
    }
    uint32_t Count() const { return static_cast<uint32_t>(records_.size()); }

    const char* BrokenInvariant() const;  // foundation/runtime/Invariants.h

private:
    friend struct TInvariantProbe<TDisplayFormats>;

    void Grow();
    size_t SlotOf(const TCharFormatRec& format) const;

    std::vector<TCharFormatRec> records_;  // invariant: no two equal; only appended
    // Open addressing: index + 1 of a record, 0 = empty. invariant: a power of two, at most half full, and
    // every record is reachable from its hash's slot without crossing an empty one.
    std::vector<uint32_t> slots_;
    uint32_t last_ = 0;  // the index answered last: layout interns the same format many times in a row
};
