// The changes TDoc::ApplySectionFormat makes to the text and the sections, asked of the editing layer so that
// each one is recorded in the operation the caller holds open and one undo takes all of them back. Without the
// editing layer (a document model on its own) the document makes them itself, unrecorded.
#pragma once
#include <cstdint>

#include "foundation/Seam.h"

class TDoc;
class TSection;
struct TDocPosRec;
struct TDocRangeRec;
struct TPageParamsRec;
struct TSectionFormatRec;

struct TSectionEditServices {
    // A continuous section break at pos (main text), taking the place of a paragraph mark where it meets one;
    // returns where the new section's text begins.
    TDocPosRec (*insertSectionBreak)(TDoc& doc, const TDocPosRec& pos) = nullptr;
    // The table split above the row that begins at rowPar by a paragraph outside it.
    void (*splitTableAt)(TDoc& doc, int32_t rowPar) = nullptr;
    // The page settings of the range's sections; whether any changed.
    bool (*changePageParams)(TDoc& doc, const TPageParamsRec& params, const TDocRangeRec& range) = nullptr;
    // The column and section settings of the range's sections; whether any changed.
    bool (*formatSections)(TDoc& doc, const TDocRangeRec& range, const TSectionFormatRec& format) = nullptr;
    // The kind of the break ending the section; whether it changed.
    bool (*changeSectionBreak)(TDoc& doc, TSection& section, uint8_t kind) = nullptr;
};
