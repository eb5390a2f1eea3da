// What a ruler shows, gathered from the document in one snapshot: the ruler paints only from it and repaints only
// when a fresh snapshot differs, so a caret move inside one paragraph costs a comparison and no drawing.
#pragma once
#include <cstdint>

#include "document/DocPos.h"
#include "document/sections/PageParams.h"
#include "foundation/FormatRec.h"
#include "graphics/GraphicsTypes.h"

constexpr int kMaxCellEdges = 64;
constexpr int32_t kNoRulerValue = static_cast<int32_t>(0x80000000u);

// The story whose edges the vertical ruler shows.
enum TRulerStory : uint8_t { rsBody = 0, rsHeader = 1, rsFooter = 2 };

struct TRulerState {
    TParFormatRec SelFormat{};    // common to the selected paragraphs; a differing property is undefined
    TParFormatRec StartFormat{};  // of the paragraph where the selection starts
    TPageParamsRec PageParams{};  // of the caret's page section; margins exchanged on a mirrored odd page
    TDocPosRec CaretPos{};
    TRect PageRect{};             // document-view pixels
    int32_t Zoom = 0;
    int32_t ScrollX = 0, ScrollY = 0;
    TRect ViewRect{};             // in the window
    int32_t DefaultTab = 0;
    uint8_t Unit = 0;             // TMeasurementUnit
    uint8_t Preview = 0;
    uint8_t HideWhiteSpace = 0;
    TSectionFormatRec Columns{};
    int32_t ColumnIndex = 0;      // -1 while a header or footer is edited in place
    const void* EditedHeaderFooter = nullptr;
    uint8_t AtRowEnd = 0;
    int32_t CellEdges[kMaxCellEdges][2]{};  // from the column's left text edge; kNoRulerValue ends the list
    int32_t CellLeft = 0, CellRight = 0;
    // What the conversions and the view-mode rules read.
    int32_t PixelsPerInch = 96;   // the document's zoomed resolution
    uint8_t ViewMode = 0;
    uint8_t Story = rsBody;       // TRulerStory
    uint8_t MarginsSwapped = 0;   // a mirrored section's odd page: left and right exchanged above
    int32_t NormalMargin = 0;     // twips, view modes 1 and 2
    int32_t NormalTextWidth = 0;  // twips: the section's in view mode 1, the window's in view mode 2
};

// Equal for the ruler of that orientation: nothing it shows differs.
bool SameState(const TRulerState& a, const TRulerState& b, bool vertical);

// Twips and ruler pixels at the snapshot's resolution (half up, as the document converts).
int32_t RulerPixels(const TRulerState& s, int32_t twips);
int32_t RulerTwips(const TRulerState& s, int32_t pixels);

// The width of the caret's column (the page's text width while a header or footer is edited).
int32_t ColumnWidth(const TRulerState& s);

// The caret column's place in the text area: pixels from the left and right text edges, and its width in twips.
struct TColumnOffsets {
    int32_t left = 0, right = 0, width = 0;
};
TColumnOffsets GetColumnOffsets(const TRulerState& s);

// The format whose indents the ruler shows: the start paragraph's when the selection's differ (then grey).
bool LeftIndentsMixed(const TRulerState& s);
bool RightIndentMixed(const TRulerState& s);
const TParFormatRec& ShownLeftFormat(const TRulerState& s);
const TParFormatRec& ShownRightFormat(const TRulerState& s);
