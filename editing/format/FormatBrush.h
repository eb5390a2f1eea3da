// The format brush's picked state: what the command that picks a format stores, and what the format brush
// command applies.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "document/tables/TableRow.h"
#include "foundation/FormatRec.h"

// One picked table row: its image, and per cell whether the brush leaves that cell's properties out.
struct TPickedRow {
    TTableRowImage Image;
    uint8_t ExcludedCells[kMaxTableCells] = {};
};

// Brush modes (TFormatBrushState::Mode) that copy the picked rows' own properties as well as their cells'.
constexpr uint8_t kBrushRowsMode = 2, kBrushRowsModeAlt = 3;

struct TFormatBrushState {
    TFormatBrushState() { Clear(); }
    // No style, both formats all undefined, no rows, mode 0.
    void Clear();

    std::string StyleName;  // display name of the picked style; empty = none
    TCharFormatRec CharFormat;
    TParFormatRec ParFormat;
    std::vector<TPickedRow> Rows;
    uint8_t Mode = 0;
    // A font format was copied or picked into CharFormat; Clear leaves it, since every caller fills it again.
    bool FontCopied = false;
};

// The one process-wide brush (main thread only).
TFormatBrushState& FormatBrushState();

// The brush takes the character format (also the copied font format; typed text follows it while the brush is
// on) and forgets the style it had.
void SetBrushCharFormat(const TCharFormatRec& format);
