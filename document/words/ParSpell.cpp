// A paragraph's spell-check cache: the span already checked and the marked spans, valid for one change count of
// the spell-check manager.
#include <algorithm>

#include "document/paragraphs/Par.h"
#include "document/paragraphs/ParServices.h"

void TPar::ResetSpellCache() {
    const int32_t stamp = SpellcheckChangeCount();
    if (SpellStamp == stamp) return;
    SpellStamp = stamp;
    CheckedStart = CheckedEnd = 0;
    SpellMarks.clear();
    SpellMarkCount = 0;
    const size_t n = static_cast<size_t>(std::max(InstalledSpellcheckerCount(), 0));
    SpellArrayA.assign(n, 0);
    SpellArrayB.assign(n, 0);
}

// A span that overlaps or touches the checked one widens it; a span apart from it is only taken when nothing
// is recorded yet, so the checked span always stays one stretch.
void TPar::MarkSpellChecked(int32_t start, int32_t end) {
    if (start == end) return;
    ResetSpellCache();
    auto inside = [&](int32_t x) { return x >= CheckedStart && x <= CheckedEnd; };
    const bool meets = inside(start) || inside(end) || (start <= CheckedStart && end >= CheckedEnd);
    if (meets) {
        CheckedStart = std::min(CheckedStart, start);
        CheckedEnd = std::max(CheckedEnd, end);
    } else if (CheckedStart == 0 && CheckedEnd == 0) {
        CheckedStart = start;
        CheckedEnd = end;
    }
}

// The count has 30 bits; a paragraph that somehow collects more marks keeps the ones it has.
void TPar::AddSpellMark(int32_t start, int32_t end, int32_t kind) {
    ResetSpellCache();
    for (const TSpellMark& m : SpellMarks)
        if (m.start == start && m.end == end) return;
    if (SpellMarks.size() >= kSpellMarkCountMask) return;
    SpellMarks.push_back({start, end, kind});
    const uint32_t bits = (SpellMarkCount & ~kSpellMarkCountMask) |
                          (kind == kSpellMarkSpecialKind ? kSpellMarkHasSpecial : kSpellMarkHasOther);
    SpellMarkCount = bits | static_cast<uint32_t>(SpellMarks.size());
}

bool TPar::IsSpellCheckedRange(int32_t start, int32_t end) const {
    return SpellStamp == SpellcheckChangeCount() && CheckedStart <= start && end <= CheckedEnd;
}
