// Private declarations shared by the selection, cell-block, section and zoom files of the document.
#pragma once
#include <cstdint>
#include <vector>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"

class TField;

namespace view_internal {

// State flags these files read or set beside the ones of TDocStateFlag.
constexpr uint8_t kFlagTempView = 7;            // pushed on by a temporary view mode
constexpr uint8_t kFlagSyncScrollLead = 10;     // this document leads side-by-side scrolling once
constexpr uint8_t kFlagInsertSectionBreak = 47;
constexpr uint8_t kFlagSpotlightMoved = 164;

inline bool InTable(const TPar* par) {
    return par->Format.InTable > 0;
}

inline uint8_t LastClass(const TPar* par) {
    const int32_t n = par->GetCharCount();
    return n > 0 ? par->GetCharClass(n - 1) : 0;
}

inline bool EndsCellOrRow(const TPar* par) {
    const uint8_t c = LastClass(par);
    return c == kClassCellEnd || c == kClassRowEnd;
}

// Answered from the document's field index (FieldLookups.cpp), which each call brings up to date first.
// The innermost field whose marks enclose pos (start mark at or before it, end mark after it) of the kind
// (255 = any); its range is written when asked.
TField* FieldAt(const TDoc& doc, const TDocPosRec& pos, uint8_t kind, TDocRangeRec* range);
// From the start mark to the end mark; false when the start mark is not in the document.
bool FieldRange(const TDoc& doc, const TField* field, TDocRangeRec& range);
// Every field of the kind (255 = any) whose range meets the range (shares a character with it, or holds the
// position of an empty range), with its whole range, in the order of the start marks.
struct TFieldSpan {
    TField* field;
    TDocRangeRec range;
};
void FieldsInRange(const TDoc& doc, const TDocRangeRec& range, uint8_t kind, std::vector<TFieldSpan>& fields);

}  // namespace view_internal
