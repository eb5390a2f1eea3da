// The borders dialog's preview: two one-cell table rows in a private document, bordered and shaded as the
// working set says, laid out and painted by the document painters into an off-screen bitmap. The sides take
// clicks in bands around the laid-out cells' edges.
#pragma once
#include <cstdint>
#include <memory>

#include "document/formatting/BorderSet.h"
#include "graphics/GraphicsTypes.h"

class TBitmap;
class TDoc;
class TTableRow;

class TBorderPreview {
public:
    TBorderPreview();
    ~TBorderPreview();
    TBorderPreview(const TBorderPreview&) = delete;
    TBorderPreview& operator=(const TBorderPreview&) = delete;

    // Paints the set and the shading (undefined: none) into a bitmap of width x height pixels, on the window
    // background, and takes the sides' bands from the cells as laid out. Sides without a line (or undefined)
    // draw a dotted gridline, never over another side's line.
    void Draw(const TBorderSetRec& set, int32_t shading, int32_t width, int32_t height);
    // Tints the side's band (edges included) towards the light highlight colour and frames the bitmap; a side
    // out of range tints nothing.
    void Finish(int side);

    // The band of a side that takes its clicks, in bitmap pixels, edges included; empty before the first Draw.
    TRect SideRect(int side) const { return side >= 0 && side < kBorderSideCount ? sides_[side] : TRect{}; }
    // The laid-out box of the first row's cell (row 0) or the second's (row 1), bitmap pixels, right and bottom
    // excluded.
    TRect CellRect(int row) const { return row == 0 || row == 1 ? cells_[row] : TRect{}; }
    // Nil before the first Draw.
    TBitmap* Bitmap() const { return bitmap_.get(); }
    // The bitmap's pixel as a COLORREF; CLR_INVALID outside it.
    uint32_t Pixel(int32_t x, int32_t y) const;

private:
    bool Build(int32_t width, int32_t height);

    std::unique_ptr<TDoc> doc_;
    std::unique_ptr<TBitmap> bitmap_;
    TTableRow* rows_[2] = {};
    int32_t builtWidth_ = 0, builtHeight_ = 0;  // the size the private document was made for
    TRect cells_[2] = {};
    TRect sides_[kBorderSideCount] = {};
};
