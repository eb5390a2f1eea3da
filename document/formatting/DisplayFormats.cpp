// Interning character formats for display, and the document's entries to its display formats.
//
// Layout interns the format in effect at every line start, so interning must not grow with the table: a hash
// of the 23 properties finds the one equal record (the table never holds two), the same answer as a search of
// the records from the end. Indexes are 32-bit from end to end (TLine::FormatIndex too): a document with more
// than 65,535 distinct formats gets new indexes rather than ones that wrap onto older formats.
#include "document/formatting/DisplayFormats.h"

#include <cstring>

#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "foundation/numbers/Units.h"

namespace {

constexpr size_t kInitialSlots = 64;

bool SameRecord(const TCharFormatRec& a, const TCharFormatRec& b) {
    return std::memcmp(a.v, b.v, sizeof a.v) == 0;
}

uint64_t HashRecord(const TCharFormatRec& f) {
    uint64_t h = 0x9E3779B97F4A7C15ull;
    for (int32_t v : f.v) {
        h ^= static_cast<uint32_t>(v);
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 29;
    }
    return h;
}

}  // namespace

void TDisplayFormatsDeleter::operator()(TDisplayFormats* formats) const {
    delete formats;
}

TDisplayFormats::TDisplayFormats() : slots_(kInitialSlots, 0) {}

// The slot holding the equal record, or the empty slot where it belongs.
size_t TDisplayFormats::SlotOf(const TCharFormatRec& format) const {
    const size_t mask = slots_.size() - 1;
    for (size_t i = static_cast<size_t>(HashRecord(format)) & mask;; i = (i + 1) & mask) {
        const uint32_t entry = slots_[i];
        if (entry == 0 || SameRecord(records_[entry - 1], format)) return i;
    }
}

void TDisplayFormats::Grow() {
    std::vector<uint32_t> old(slots_.size() * 2, 0);
    slots_.swap(old);
    for (uint32_t index = 0; index < records_.size(); ++index) slots_[SlotOf(records_[index])] = index + 1;
}

uint32_t TDisplayFormats::Intern(const TCharFormatRec& format) {
    if (last_ < records_.size() && SameRecord(records_[last_], format)) return last_;
    size_t slot = SlotOf(format);
    if (slots_[slot] == 0) {
        if ((records_.size() + 1) * 2 > slots_.size()) {
            Grow();
            slot = SlotOf(format);
        }
        records_.push_back(format);
        slots_[slot] = static_cast<uint32_t>(records_.size());
    }
    last_ = slots_[slot] - 1;
    return last_;
}

// Each record found from its own hash answers its own index: no record is lost behind an empty slot, and no two
// are equal (the later one would find the earlier).
const char* TDisplayFormats::BrokenInvariant() const {
    const size_t slots = slots_.size();
    if (slots == 0 || (slots & (slots - 1)) != 0) return "TDisplayFormats: the slot count is a power of two";
    if (records_.size() * 2 > slots) return "TDisplayFormats: the slots at most half full";
    size_t used = 0;
    for (uint32_t entry : slots_) {
        if (entry > records_.size()) return "TDisplayFormats: every slot is empty or holds a record's index + 1";
        used += entry != 0;
    }
    if (used != records_.size()) return "TDisplayFormats: one slot per record";
    for (uint32_t index = 0; index < records_.size(); ++index)
        if (slots_[SlotOf(records_[index])] != index + 1)
            return "TDisplayFormats: no two records equal, each reachable from its hash's slot";
    if (!records_.empty() && last_ >= records_.size()) return "TDisplayFormats: last_ indexes a record";
    return nullptr;
}

// ---------------------------------------------------------------- the document's entries

TDisplayFormats& TDoc::GetDisplayFormats() {
    if (!DisplayFormats) DisplayFormats.reset(new TDisplayFormats);
    return *DisplayFormats;
}

uint32_t TDoc::InternCharFormat(const TCharFormatRec& format) {
    return GetDisplayFormats().Intern(format);
}

// Line breaking measures in document units (sizes 16 times the half-points at 100 %); painting and the caret
// want half-points back.
void TDoc::GetCharFormatByIndex(uint32_t index, TCharFormatRec& format) const {
    const TCharFormatRec* found = DisplayFormats ? DisplayFormats->Find(index) : nullptr;
    if (!found) {
        format = DefaultCharFormat;
        return;
    }
    format = *found;
    if (format[cpSize] != kUndefined) format[cpSize] = DocUnitsToPixels(format[cpSize], this);
    if (format[cpKerning] > 0) format[cpKerning] = DocUnitsToPixels(format[cpKerning], this);
}
