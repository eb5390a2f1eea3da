// The miniature page that the page-setup, columns, page-number and envelope dialogs show.
#pragma once
#include <cstdint>

class TCanvas;
struct TRect;
struct TPageParamsRec;
struct TSectionFormatRec;

// Where page numbers go: the first byte of the placement record the page-number dialog edits.
struct TPageNumberPlacement {
    uint8_t Position;   // 0 top (header), else bottom (footer)
    uint8_t Alignment;  // 0 left, 1 centre, 2 right, 3 inside, 4 outside
};

// Flags of DrawPageLayoutPreview.
enum TPreviewFlags : uint32_t {
    pfPageFrame = 1,  // a frame around each page
    pfEnvelope = 2,   // an envelope: addresses and stamp instead of text
};

// Paints the page (two facing pages for mirrored margins without a column block) centred in target:
// text blocks by applyTo (the apply-to choice of the section dialogs: 1 this point forward, 2 to 4 a part
// of the document, else the whole page), split into the columns of `columns` when given, and the
// page-number mark when `placement` is given. A column block whose count is undefined shows no text.
void DrawPageLayoutPreview(TCanvas& canvas, const TRect& target, const TPageParamsRec& params,
                           const TSectionFormatRec* columns, const TPageNumberPlacement* placement, int applyTo,
                           uint32_t flags);
