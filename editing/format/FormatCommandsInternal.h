// What the formatting and style commands share: paragraph property numbers, the target of a command and the
// paragraphs a range covers.
#pragma once
#include <cstdint>
#include <memory>

#include "document/Doc.h"

namespace format_internal {

constexpr int kParFirstIndent = 0, kParLeftIndent = 1, kParRightIndent = 4, kParSpaceBefore = 11;
constexpr int kParSpaceAfter = 12, kParStyle = 15, kParOutlineLevel = 16, kParTabs = 17, kParList = 18;
constexpr int kParListLevel = 19, kParInTable = 20, kParCollapsed = 21;

// State flag ids of the formatting commands.
constexpr uint8_t kFormatWordAtCaret = 49;   // a bare caret formats its word, as "Format without selection" does
constexpr uint8_t kKeepRowEndFormat = 151;   // row-end paragraphs take the format asked, not their fixed one

using TOwnedRanges = std::unique_ptr<TCompoundFragment, TFragmentReleaser>;

// A sorted and merged copy of the list when given and not empty, else of the range, else of the caret as an empty
// range.
TOwnedRanges TargetCopy(const TDoc& doc, const TCompoundFragment* list, const TDocRangeRec* range);
// The paragraphs of a range: a range ending at the start of a later paragraph leaves that paragraph out.
void ParsOfRange(const TDoc& doc, const TDocRangeRec& range, int32_t& first, int32_t& last);
// After a command the caret (line 0) and the document's selection stand.
void PostCaretAndSelection(TDoc& doc);
// The document's selection, or nil when nothing is selected (the commands then take the caret).
const TCompoundFragment* SelectionTarget(const TDoc& doc);

// A character property's value after one step, within the property's limits: the size steps to the neighbouring
// standard size (step -2000 or 2000), by half-points (-1999 to 1999) or by step - 2000 percent; the spacing
// steps from the nearest even value; anything else by the step.
int32_t StepCharValue(int prop, int32_t value, int32_t step);

}  // namespace format_internal
