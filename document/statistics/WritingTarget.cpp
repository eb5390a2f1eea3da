// The writing target's arithmetic over the document's background counts.
#include "document/statistics/WritingTarget.h"

#include <algorithm>
#include <climits>
#include <unordered_map>

#include "document/Doc.h"
#include "foundation/numbers/Format.h"

namespace {

// Keyed by the document's serial number: a freed document's address may be reused by the next one, its
// number never is.
std::unordered_map<int32_t, int32_t>& Progresses() {
    // Holds nonzero progress only, so a document without an entry reads as 0.
    static std::unordered_map<int32_t, int32_t> progresses;
    return progresses;
}

int32_t TotalInUnit(const TDoc& doc, uint8_t unit) {
    switch (unit) {
        case tuCharsWithoutSpaces: return doc.BackgroundCharsWithoutSpaces;
        case tuCharsWithSpaces: return doc.BackgroundCharsWithSpaces;
        // Words also serve any unit value outside the enum, matching the clamp in
        // ChooseWritingTarget.
        default: return doc.BackgroundWords;
    }
}

}  // namespace

bool HasWritingTarget(const TDoc& doc) {
    return doc.WritingTargetValue > 0;
}

int32_t WritingTargetProgress(const TDoc& doc) {
    const auto it = Progresses().find(doc.SerialNumber);
    return it == Progresses().end() ? 0 : it->second;
}

void SetWritingTargetProgress(const TDoc& doc, int32_t progress) {
    if (progress == 0)
        Progresses().erase(doc.SerialNumber);
    else
        Progresses()[doc.SerialNumber] = progress;
}

bool WritingTargetReached(const TDoc& doc) {
    return HasWritingTarget(doc) && WritingTargetProgress(doc) == kTargetReached;
}

bool WritingTargetStored(const TDoc& doc) {
    return HasWritingTarget(doc) && WritingTargetProgress(doc) != kTargetReached;
}

int32_t CountInTargetUnit(TDoc& doc, uint8_t unit) {
    // Marker first, then the step: the totals must be complete before TotalInUnit reads them,
    // since they become the base.
    doc.StatisticsMarker = INT_MAX;
    doc.StepBackgroundStatistics(INT_MAX);
    return std::max(0, TotalInUnit(doc, unit));
}

void ChooseWritingTarget(TDoc& doc, bool on, int32_t amount, uint8_t unit) {
    if (!on) {
        // Base, unit and progress stay behind, but without an amount they have no effect, and
        // switching on again takes a new base.
        doc.WritingTargetValue = 0;
        return;
    }
    unit = std::min<uint8_t>(unit, tuWords);
    // Must run before the amount and unit are overwritten below, because it compares with the old
    // ones.
    if (!HasWritingTarget(doc) || doc.WritingTargetKind != unit) {
        SetWritingTargetProgress(doc, 0);
        doc.WritingTargetBase = CountInTargetUnit(doc, unit);
    }
    doc.WritingTargetValue = amount;
    doc.WritingTargetKind = unit;
    // A kept base with a new amount may be reached again, or no longer: the next count decides.
    if (WritingTargetProgress(doc) == kTargetReached) SetWritingTargetProgress(doc, 0);
    doc.StatisticsMarker = INT_MAX;
}

bool MeasureWritingTarget(TDoc& doc) {
    // Reached is final until a new choice resets it: deleting text afterwards doesn't undo it, and
    // true is returned once only.
    if (!HasWritingTarget(doc) || WritingTargetProgress(doc) == kTargetReached) return false;
    const int32_t count = TotalInUnit(doc, static_cast<uint8_t>(doc.WritingTargetKind));
    if (count < 0) return false;  // not counted yet
    // With base 1000 and count 1250 the progress is 250; 64 bits keep the subtraction from
    // overflowing.
    const int64_t progress = static_cast<int64_t>(count) - doc.WritingTargetBase;
    if (progress >= doc.WritingTargetValue) {
        SetWritingTargetProgress(doc, kTargetReached);
        return true;
    }
    // Progress here is below the amount, so it can't be mistaken for kTargetReached, the largest
    // int32_t.
    SetWritingTargetProgress(doc, static_cast<int32_t>(std::max<int64_t>(progress, INT_MIN + 1)));
    return false;
}

void ClearReachedWritingTarget(TDoc& doc) {
    if (WritingTargetReached(doc)) doc.WritingTargetValue = 0;
}

std::string WritingTargetStatusText(const TDoc& doc) {
    if (!HasWritingTarget(doc)) return {};
    const int32_t progress = WritingTargetProgress(doc);
    // The reached mark is no real count, so the amount stands in for it; a negative progress shows
    // as 0.
    const int32_t shown = progress == kTargetReached ? doc.WritingTargetValue : std::max(0, progress);
    const char* format = doc.WritingTargetKind == tuWords ? "   %d of %d words   " : "   %d of %d chars   ";
    return Format(format, {shown, doc.WritingTargetValue});
}

int32_t WritingTargetFillWidth(const TDoc& doc, int32_t sectionWidth) {
    if (!HasWritingTarget(doc)) return 0;
    const int32_t progress = WritingTargetProgress(doc);
    if (progress == kTargetReached) return sectionWidth;
    // The check above rules out division by zero. For a width of 200 and 250 of 500 words this
    // gives 100.
    const int64_t width = static_cast<int64_t>(sectionWidth) * std::max(0, progress) / doc.WritingTargetValue;
    // The cap matters when the amount was lowered and not yet measured again: progress 250 against
    // a new amount of 100 would give 500.
    return static_cast<int32_t>(std::min<int64_t>(width, sectionWidth));
}

bool WritingTargetBelowBase(const TDoc& doc) {
    return HasWritingTarget(doc) && WritingTargetProgress(doc) < 0;
}
