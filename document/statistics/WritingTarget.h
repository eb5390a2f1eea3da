// A writing target: an amount of words or characters the user means to add to one document, counted from what
// the document held when the target was set. Amount, unit and base are the document's own fields, saved with it;
// the progress is measured anew by the idle count after every opening, so it is kept here, per document.
#pragma once
#include <cstdint>
#include <string>

class TDoc;

enum TTargetUnit : uint8_t { tuCharsWithoutSpaces = 0, tuCharsWithSpaces = 1, tuWords = 2 };

// The progress of a target that was reached.
constexpr int32_t kTargetReached = 2147483647;

bool HasWritingTarget(const TDoc& doc);  // an amount above 0
// Count now minus the base as last measured (0 before the first measurement); kTargetReached once reached.
int32_t WritingTargetProgress(const TDoc& doc);
void SetWritingTargetProgress(const TDoc& doc, int32_t progress);
bool WritingTargetReached(const TDoc& doc);
// A target travels with the saved document only while it is set and not reached.
bool WritingTargetStored(const TDoc& doc);

// The whole document's count (main text and notes, whatever is selected) in the unit, every paragraph counted
// now; the document's background totals are current afterwards.
int32_t CountInTargetUnit(TDoc& doc, uint8_t unit);
// The dialog's OK. on: a target of amount in unit, whose base is taken anew when there was none or the unit
// changed (a changed amount alone keeps base and progress); the idle count then measures the document again.
// Not on: the target is removed.
void ChooseWritingTarget(TDoc& doc, bool on, int32_t amount, uint8_t unit);
// Run after a complete background count: the progress from the document's totals. True when this measurement
// reached the target (the caller plays its sound, once).
bool MeasureWritingTarget(TDoc& doc);
// A reached target is removed (a click on the status section does it before the dialog opens).
void ClearReachedWritingTarget(TDoc& doc);

// What the status section shows: empty without a target, else "   %d of %d words   " or "... chars ...".
std::string WritingTargetStatusText(const TDoc& doc);
// The width of the section's progress fill; the whole width once reached.
int32_t WritingTargetFillWidth(const TDoc& doc, int32_t sectionWidth);
// More text removed than added since the target was set.
bool WritingTargetBelowBase(const TDoc& doc);
