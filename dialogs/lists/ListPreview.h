// The list thumbnails' geometry: how many lines a preview shows, their spacing and the first level shown, and
// the display size of a picture bullet. The painter (and the callers' full-preview buttons) work from these.
#pragma once
#include <cstdint>

#include "foundation/FormatRec.h"

class TAutoList;
class TDoc;
struct HDC__;
struct tagRECT;

// What a preview tells its caller's full-preview button; the preview clears it first.
struct TListPreviewLayout {
    uint8_t Truncated = 0;  // the thumbnail does not show the whole list
    int32_t FullWidth = 0, FullHeight = 0;  // pixels the whole list needs
    int32_t ScrollY = 0;    // where the thumbnail began
    int32_t ItemIndex = 0;  // the caller's: which item the record belongs to
};

constexpr int32_t kAutoLineCount = static_cast<int32_t>(0x80000000);  // as many lines as fit
constexpr int32_t kPreviewMargin = 7;   // pixels around the drawn lines
constexpr int32_t kIndentScale = 5;     // indents are drawn at one fifth
constexpr int32_t kPictureBox = 60;     // a picture bullet fits into this square

struct TPreviewLines {
    int32_t lines = 2;
    bool oneLine = false;
    int32_t gapAbove = 0, gapBelow = 0;
    int32_t pitch = 0;       // of a half line; a level takes two
    int32_t firstLevel = 0;  // the first level (an outline) or item (a simple list) shown
};

// The lines of a preview rectHeight pixels high with lines lineHeight pixels high; currentLevel is the
// highlighted level or a negative number for none.
TPreviewLines PlanPreviewLines(int32_t rectHeight, int32_t lineHeight, int32_t lineCount, bool outline,
                               int32_t currentLevel);

struct TPixelSize {
    int32_t cx = 0, cy = 0;
};
// A picture bullet of natural size (pixels) beside text whose font is fontHeight pixels high: 85 % of that
// high, its proportions kept, scaled down into the box when it exceeds it; each side at least 2.
TPixelSize BulletPictureSize(int32_t naturalWidth, int32_t naturalHeight, int32_t fontHeight, int32_t boxWidth,
                             int32_t boxHeight);

// DrawListPreview's flags.
enum TListPreviewFlags : uint32_t {
    lpfDefault = 1,     // the list is its kind's default: a "D" in the corner
    lpfBulletOnly = 2,  // only the current level's label, centred (the bullet swatch)
};

// Paints the thumbnail of list into rect of dc: "(No list)" without a list, "(None)" for several (mixed). The
// current level is highlighted in an outline list (negative: none); lineCount is a count or kAutoLineCount;
// doc formats the numbers. Layout, when given, is cleared and filled.
// levelFormats: per level the character format the list's paragraphs carry (ListLevelDocFormats), nil for the
// default format.
void DrawListPreview(const TAutoList* list, bool mixed, int32_t currentLevel, const TDoc& doc, uint32_t backColor,
                     TListPreviewLayout* layout, uint32_t flags, int32_t lineCount, const tagRECT& rect, HDC__* dc,
                     const TCharFormatRec* levelFormats = nullptr);

// Per level, the character format of the paragraph mark of the first paragraph of doc that carries docList
// (at that level, for an outline list); the default format where none does.
void ListLevelDocFormats(TDoc& doc, const TAutoList* docList, TCharFormatRec (&formats)[9]);
// A level's label as drawn: its own format, what that leaves undefined from the text's format, except that a
// bullet takes no weight, slant, strike-through, capitals, vertical position, spacing or kerning from the text.
TCharFormatRec LevelLabelFormat(const TAutoList& list, int level, const TCharFormatRec& docFormat);
