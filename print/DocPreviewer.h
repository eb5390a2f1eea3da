// A picture of a document file's first page, for clip previews and the envelope dialog: the file is read into a
// private document that is never shown, and painted into the caller's bitmap as the screen shows it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

class TBitmap;
class TDoc;
struct HDC__;

// The format id that asks the open frame to detect the file's format.
constexpr int32_t kDetectFormat = 7;

class TDocPreviewer {
public:
    TDocPreviewer();
    ~TDocPreviewer();
    TDocPreviewer(const TDocPreviewer&) = delete;
    TDocPreviewer& operator=(const TDocPreviewer&) = delete;

    // A second load frees the first document. The cipher's working state is the same afterwards, so a preview of
    // an encrypted file never disturbs another encrypted document being read; the status bar keeps its message.
    bool LoadDocument(const std::string& fileName, int32_t formatId = kDetectFormat);
    // Paints the loaded document (or one the caller put into Doc) into the bitmap. Without fit the bitmap grows
    // to hold the first page at 100 % and never becomes smaller than the screen; with fit it keeps its size and
    // the zoom fits the text width into it.
    void RenderFirstPage(TBitmap& bitmap, bool fit);
    // The page view of a preview area: page layout, each page whole in a width x height area (pixels), or at the
    // zoom given.
    void PreparePageView(int32_t width, int32_t height, int32_t fixedZoom = 0);
    // Paints the pages into the area of dc, centred across, from scrollY pixels down (the first page's top 10
    // pixels below the area's top at 0): on the interpage colour, each page on the page colour and framed. Pages
    // are laid out only as far as the area reaches. The first page drawn, or -1. Without a dc the pages the area
    // reaches are only laid out.
    int32_t PaintPageView(HDC__* dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t scrollY);
    // How far the page view can scroll: the pages built so far (all of them once the whole document is laid out)
    // less one area's height.
    int32_t PageViewScrollLimit(int32_t areaHeight);
    void Clear();

    bool Loaded() const { return loaded_; }
    // The private document; the caller may set it up (fields, or a document of its own) before painting.
    std::unique_ptr<TDoc> Doc;

private:
    bool loaded_ = false;
};

// The zoom at which the text width of the document's widest section fills a view of the width (page layout).
int32_t TextWidthFitZoom(TDoc& doc, int32_t viewWidth);
