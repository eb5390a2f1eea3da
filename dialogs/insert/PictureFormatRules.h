// What the Picture dialog computes without its window: the seven wrapping styles, the position references, the
// properties several pictures share (the merged view), the size arithmetic with the aspect lock, and the
// information text of the pictures' files.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "document/shapes/DocGraphic.h"
#include "document/shapes/Shape.h"

// The style buttons in their order on the "Text Wrapping" page.
enum TWrapStyle : int {
    wstInline = 0,
    wstSquare,
    wstTight,
    wstThrough,
    wstTopAndBottom,
    wstBehindText,
    wstInFrontOfText,
    kWrapStyleCount
};
const char* WrapStyleCaption(int style);
// The preview picture of the style (framework/themes/PreviewPictures.h).
int WrapStylePicture(int style);
// The style of a picture's kind and behind-text flag.
int WrapStyleOf(const TShapeProps& props);
// The kind and behind-text flag the style gives: the kind stored, 954 set for Tight, Through and Behind text
// and removed otherwise; the polygon and the inline/floating conversion are the caller's.
void SetWrapStyle(TShapeProps& props, int style);

// A row of a "relative to" list: its caption and the reference code it stores.
struct TPositionReference {
    const char* caption;
    int32_t code;
};
const std::vector<TPositionReference>& HorizontalReferences();
// absolute: the vertical list beside "Ab&solute position" (with "Paragraph"); else beside "Align&ment".
const std::vector<TPositionReference>& VerticalReferences(bool absolute);
// The row of the code in the list, -1 when the list has none.
int ReferenceRow(const std::vector<TPositionReference>& list, int32_t code);

// Values the merged view may show empty.
enum TMixedPictureValue : uint32_t {
    mpvKind = 0x001,  // the wrapping style (kind or 954)
    mpvSide = 0x002,
    mpvLeft = 0x004,
    mpvTop = 0x008,
    mpvWidth = 0x010,
    mpvHeight = 0x020,
    mpvScaleX = 0x040,
    mpvScaleY = 0x080,
    mpvZoom = 0x100,
};

// The properties the controls show for a set of pictures.
struct TMergedPictureProps {
    TShapeProps props;          // the first floating picture's copy (the first picture's when none floats)
    uint32_t mixed = 0;         // TMixedPictureValue bits
    std::set<int32_t> mixedIds;  // placement and wrap property ids that differ
    int32_t width = 0, height = 0;  // twips shown
    int32_t scaleX = 100, scaleY = 100;
    int inlineCount = 0;
    bool IdMixed(int32_t id) const { return mixedIds.count(id) != 0; }
};
// The placement and wrap property ids compared between pictures.
const std::vector<int32_t>& MergedPropertyIds();
// The shown width and height of one picture: a floating picture's rectangle, an inline one's natural size times
// its scale; the shown scale: a floating picture's rectangle over its natural size in percent.
void ShownPictureSize(const TShapeProps& props, int32_t& width, int32_t& height, int32_t& scaleX, int32_t& scaleY);
// Fills m (fresh) from the pictures.
void MergePictureProps(const std::vector<TShapeProps*>& pictures, TMergedPictureProps& m);

// Width over height: a floating picture's rectangle, an inline picture's scaled natural size; 1 when either is 0.
double PictureAspectRatio(const TShapeProps& props);
// One size edit applied to a picture; locked: property 120 is set. Scales never drop below 5 %.
void SetPictureWidth(TShapeProps& props, int32_t twips, double aspect);
void SetPictureHeight(TShapeProps& props, int32_t twips, double aspect);
void SetPictureScaleX(TShapeProps& props, int32_t percent, double aspect);
void SetPictureScaleY(TShapeProps& props, int32_t percent, double aspect);
constexpr int32_t kMinPictureScale = 5, kMaxPictureScale = 1000;

// What the information label says of one picture's file.
struct TPictureFileFacts {
    TPictureKind kind = pkNone;
    int64_t bytes = 0;
    int32_t pixelWidth = 0, pixelHeight = 0;  // 0 when unknown
};
// "Graphic format: PNG\r\rGraphic file size: 1 234 bytes\r\rOriginal size in pixels: 10 x 20"; several kinds
// read "JPEG (1), PNG (1)"; a metafile or two pixel sizes leave the last line out.
std::string PictureInfoText(const std::vector<TPictureFileFacts>& pictures);
// Digits in groups of three separated by a space.
std::string SpaceGrouped(int64_t n);
