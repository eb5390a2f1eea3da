// The field marks of a range that a deletion must keep, and the locked-range lookups of the editing commands.
#pragma once
#include <cstdint>
#include <vector>

#include "document/DocPos.h"
#include "document/fields/PendingFieldMark.h"

class TDoc;
class TField;

// State flags the delete and insert primitives push around their work; the mark scan only reads them.
constexpr uint8_t sfKeepEmptyFieldsAtStart = 83;  // also: object anchors are not kept
constexpr uint8_t sfKeepExactFieldSpan = 86;      // a field spanning exactly the range keeps its marks
constexpr uint8_t sfKeepAllStartMarks = 87;
constexpr uint8_t sfKeepBookmarkMarks = 88;
constexpr uint8_t sfLiftStoryMarksOnly = 89;      // only note bodies and header/footer anchors are kept

// Index-entry fields (XE) get the bookmark rules.
constexpr uint8_t kIndexEntryType = 4;

// A range end at or past a paragraph's mark, in a paragraph that is not the last, moved to the next
// paragraph's start, so that the marks standing there are met too. The range is clamped to the document.
TDocRangeRec AdjustMarkScanRange(const TDoc& doc, const TDocRangeRec& range);
// The marks of the (adjusted) range that survive its deletion, in document order; insertion: the caller is the
// insert-content primitive. Marks naming no field of the document are passed over.
void FindKeptRangeMarks(const TDoc& doc, const TDocRangeRec& range, bool insertion,
                        std::vector<TPendingFieldMark>& marks);
// Whether the field's start (or end) mark stands among the marks at the position.
bool HasFieldMarkAt(const TDoc& doc, const TField* field, bool isEnd, const TDocPosRec& pos);
// The locked-range field whose range is exactly this one; nil when none.
TField* FindLockedRangeField(const TDoc& doc, const TDocRangeRec& range);
