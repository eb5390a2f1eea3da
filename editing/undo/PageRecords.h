// Records of page parameters and note options of the sections of a range.
#pragma once
#include <cstdint>

#include "document/DocPos.h"
#include "editing/undo/UndoRecord.h"
#include "foundation/FormatRec.h"
#include "foundation/runtime/Memory.h"

// TChangePageParamsOperation::Kind.
enum TPageParamsKind : uint8_t {
    ppLeftMargin = 0, ppRightMargin, ppTopMargin, ppBottomMargin, ppHeaderDistance, ppFooterDistance,
    ppOrientation = 6,  // switch orientation: not symmetric, the undoing flag tells the direction
    ppWhole = 7,
};

// Images: one TPageParamsRec (112 bytes) per section of the range, in section order.
class TChangePageParamsOperation : public TSubOperation {
public:
    using TSubOperation::TSubOperation;
    void Undo() override;

    TMemory Images;
    TDocRangeRec Range{};
    uint8_t Kind = ppWhole;
};

// Per section of the range one footnote and one endnote options record (16 bytes each), and the two note
// mark formats.
class TFormatNotesOperation : public TSubOperation {
public:
    using TSubOperation::TSubOperation;
    void Undo() override;

    uint8_t Changed = 0;
    TMemory Footnotes, Endnotes;
    TCharFormatRec FootnoteRefFormat{}, EndnoteRefFormat{};
    TDocRangeRec Range{};
};
