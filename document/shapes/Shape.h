// Shapes: pictures anchored at a character of a paragraph, inline (an object character, content kind 28) or
// floating (placed on the page by position properties, text wrapping around them). TShapeProps is the property
// list with the defaults of the shape-property table and its RTF text; TShape places a floating shape on its
// page and back, gives its wrap distances, wrap polygon and wrap outline, and its sizing handles.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "document/HandleTable.h"
#include "foundation/runtime/Memory.h"
#include "foundation/Object.h"
#include "foundation/Seam.h"
#include "foundation/program/WinAdditions.h"
#include "graphics/GdiHandles.h"
#include "graphics/GraphicsTypes.h"

// <windows.h> defines GetProp, SetProp and RemoveProp as macros of its window-property functions. They are
// dropped here, and the names the macros make are members too, so calls compile whether <windows.h> comes
// before or after this header.
#ifdef GetProp
#undef GetProp
#endif
#ifdef SetProp
#undef SetProp
#endif
#ifdef RemoveProp
#undef RemoveProp
#endif

class TBox;
class TDoc;
class TDocGraphic;
class TField;
class TLine;
class TPar;

// The shape properties the engine reads or writes (ids of the Office drawing format, plus 944 and 954).
enum TShapePropId : int32_t {
    spShapeType = 1,
    spLockAspectRatio = 120,
    spLockBooleans = 127,  // read only: bit 0x80 locks the aspect ratio
    spTextBoxId = 128,     // read only
    spPib = 260,
    spPibFlags = 262,  // the last of the picture's properties
    spFillColor = 385,
    spFilled = 443,
    spLine = 508,
    spWrapPolygonVertices = 899,
    spWrapDistLeft = 900,
    spWrapDistTop = 901,
    spWrapDistRight = 902,
    spWrapDistBottom = 903,
    spPosH = 911,
    spPosRelH = 912,
    spPosV = 913,
    spPosRelV = 914,
    spPctHR = 915,
    spAlignHR = 916,
    spHeightHR = 917,
    spWidthHR = 918,
    spLayoutInCell = 944,
    spStandardHR = 946,
    spNoShadeHR = 947,
    spHorizRule = 948,
    spBehindDocument = 954,
};
constexpr int32_t kShapeTypePictureFrame = 75;

// TShapeProps::LayoutKind.
enum TShapeLayout : int32_t {
    lkInline = 0,
    lkTopAndBottom = 1,
    lkSquare = 2,
    lkNoWrap = 3,  // in front of or behind the text
    lkTight = 4,
    lkThrough = 5,
};
// TShapeProps::WrapSide. The files number the sides 0 both, 1 left only, 2 right only, 3 largest
// (FileWrapSide, WrapSideOfFile); the model's both sides is 1, so left only takes a number of its own.
enum TWrapSide : int32_t { wsBothSides = 1, wsRightOnly = 2, wsLargestSide = 3, wsLeftOnly = 4 };
// A side as the files number it, and back (any other number is both sides).
int32_t FileWrapSide(int32_t side);
int32_t WrapSideOfFile(int32_t fileSide);

// TShape::Flags.
enum : uint8_t {
    shfAnchorSelected = 0x01,  // the anchor paragraph lies in the selection (page painter)
    shfFrameDrawn = 0x02,      // the selection frame band was drawn (page painter)
    shfRemoved = 0x04,         // the shape lives on only in an undo record
    shfOutlineCurrent = 0x08,  // WrapOutline is valid for the rectangle and polygon
    shfHidden = 0x10,
};

constexpr int32_t kWrapUnits = 21600;         // wrap-polygon units across the shape rectangle
constexpr int kMaxWrapPolygonPoints = 4096;   // longer polygons from documents are refused
constexpr int32_t kWrapCoordLimit = 10 * kWrapUnits;  // vertices lie within -limit..limit
constexpr int32_t kEmuPerTwip = 635;
constexpr int kHandleSize = 8;                // pixels of a sizing handle
constexpr int32_t kMinShapeSize = 72;         // twips: the least a resize leaves
constexpr int32_t kMaxShapePixels = 4000;     // of GetPixelSize
constexpr int32_t kHeaderFooterLayer = 3;     // TShape::Layer of the headers and footers
constexpr int32_t kAnchorPaginationStep = 8;  // pages paginated at a time while an anchor is not placed

// One property of a shape.
struct TShapePropPair {
    int32_t Id;
    int32_t Value;
};

class TShape;

// A shape's properties: (id, value) pairs in ascending id order, defaults read from the shape-property table,
// and the fixed fields. The wrap polygon is kept in ExtraData, not among the pairs.
class TShapeProps : public TObject {
public:
    TShapeProps();
    ~TShapeProps() override;

    // Fixed fields, the extra data, the floating rectangle and the pairs.
    void Assign(const TShapeProps& other);
    bool Equals(const TShapeProps& other) const;

    int PairCount() const { return static_cast<int>(pairs_.size()); }
    const TShapePropPair& Pair(int i) const { return pairs_[static_cast<size_t>(i)]; }
    bool HasProp(int32_t id) const;
    // The pair's value, else the table default (kUndefinedValue when the table has none).
    int32_t GetProp(int32_t id) const;
    // A value equal to the table default removes the pair, except for 120 and 944, which are always stored;
    // kUndefinedValue removes it.
    void SetProp(int32_t id, int32_t value);
    void RemoveProp(int32_t id);
    int32_t GetPropA(int32_t id) const { return GetProp(id); }
    void SetPropA(int32_t id, int32_t value) { SetProp(id, value); }
    void RemovePropA(int32_t id) { RemoveProp(id); }

    // ExtraData holds at least three vertices other than the default square.
    bool HasWrapPolygon() const;
    // The polygon of ExtraData (at most kMaxWrapPolygonPoints vertices), or the default square without one.
    void GetWrapPolygon(std::vector<TPoint32>& points) const;
    // Stores a polygon checked as one from a document is: 3 to kMaxWrapPolygonPoints vertices within
    // kWrapCoordLimit; false (and no polygon) otherwise.
    bool SetWrapPolygon(const TPoint32* points, int count);

    // Between inline and floating; nothing unless the shape changes between the two.
    void ConvertLayout(TShape& shape, bool toFloating);
    // "{\sp{\sn name}{\sv value}}" for every pair the table names, in list order.
    std::string ToRtfText() const;
    // The properties of the picture "{\rtf1\ansi{\pict{\*\picprop text}}}" describes (pWrapPolygonVertices
    // included, checked) become these, as those of a new picture shape; false, and nothing changed, when the
    // text describes none (unbalanced text).
    bool ParseRtfText(std::string_view text);

    int32_t NaturalWidth = 0, NaturalHeight = 0;  // twips of the picture (pixels x 15 for bitmaps)
    int32_t ScaleX = 100, ScaleY = 100;           // percent
    int32_t UniformScale = 0;                     // non-zero: CommonScale for both directions
    int32_t CommonScale = 100;                    // percent
    int32_t LayoutKind = lkInline;                // TShapeLayout
    int32_t WrapSide = wsBothSides;               // TWrapSide
    TMemory ExtraData;  // the wrap polygon: (x, y) int32 pairs in 1/kWrapUnits of the shape rectangle
    int32_t ZOrder = 0;         // stacking number within the shape's layer
    uint8_t FitToPage = 0;      // line breaking fits the picture to the page
    uint32_t ShapeId = 0;       // the number the file read or last written gave the shape; 0 none
    TRect FloatRect;  // twips relative to the references; all kUndefinedValue for an inline shape

private:
    // invariant: ascending ids, no id twice
    std::vector<TShapePropPair> pairs_;
};

// What property lists ask of the document readers: the properties of the first shape of an RTF document given
// as text (opened headless from memory); false when it has none. Until a reader installs its answer, the
// property groups of the text are read directly (TShapeProps::ParseRtfText).
struct TShapeReaderServices {
    bool (*firstShapeProps)(const std::string& rtf, TShapeProps& props) = nullptr;
};

// The default wrap polygon: (21600, 0), (21600, 21600), (0, 21600), (0, 0).
extern const TPoint32 kDefaultWrapPolygon[4];
// "8;n;(x,y);..." from a document into checked vertices; false for malformed text or a polygon that
// SetWrapPolygon would refuse.
bool ParseWrapPolygonText(std::string_view text, std::vector<TPoint32>& points);
std::string WrapPolygonToText(const std::vector<TPoint32>& points);

// What placement reads of the layout: the line box the anchor line is placed in, its page and section, and
// the view. All twips; layout fills it after stacking the story boxes.
struct TPlacementFrame {
    int32_t PageIndex = 0;
    int32_t PageWidth = 0, PageHeight = 0;        // W, H
    int32_t MarginLeft = 0, MarginRight = 0;      // L, R: the page's side margins (mirrored on even pages)
    int32_t MarginTop = 0, MarginBottom = 0;      // T, B: the section's
    int32_t BodyTop = 0, BottomReserve = 0;       // BT, BB of the page
    int32_t BoxLeft = 0, BoxTop = 0, BoxWidth = 0;  // the box in its parent
    int32_t InsetLeft = 0, InsetTop = 0, InsetRight = 0;
    int32_t OffsetLeft = 0, OffsetTop = 0;  // the lefts and tops of the box and its ancestors below the page
    bool HeaderFooterBox = false;           // a header or footer box (box kind 3)
    bool NewCellAncestor = false;           // an enclosing cell box begins its cell on this page
    int32_t SectionTextWidth = 0;           // the section's text width (normal and web view)
    int32_t WebWrapWidth = 0;               // the wrap width of the web view
    // The top of the anchor paragraph's first line on the anchor line's page, for a line offset of
    // kUndefinedValue; kUndefinedValue when unknown (then 0).
    int32_t FirstLineTop = static_cast<int32_t>(0x80000000u);
};

// The sizing handles: 1 top-left, 2 top, 3 top-right, 4 left, 5 right, 6 bottom-left, 7 bottom, 8 bottom-right.
constexpr int kSizingHandleCount = 8;

class TShape : public TObject {
public:
    // Properties with the pair (1, 75), both scales 100, the floating rectangle undefined; a new picture holder.
    explicit TShape(TDoc* doc);
    // Frees the outline, the picture (its backing file goes) and the properties.
    ~TShape() override;
    TShape(const TShape&) = delete;
    TShape& operator=(const TShape&) = delete;
    THandle Handle() const { return slot_.Get(); }

    // ---- small tests (ShapeGeometry.cpp)
    // A pair with id 915, 917 or 918, or 948 above 0.
    bool IsHorizontalLine() const;
    // Natural size in screen pixels, each 0 to kMaxShapePixels.
    void GetPixelSize(int32_t& width, int32_t& height) const;
    // The common scale twice when uniform, else the two scales.
    void GetScale(int32_t& horizontal, int32_t& vertical) const;
    // The layout kind; in normal and web view every kind other than 1 counts as 2.
    int32_t GetEffectiveLayout() const;
    // fBehindDocument, or an effective kind 4 or 5 with a wrap polygon.
    bool WrapsToContour() const;
    // Rect in the document's device pixels.
    TRect GetPixelBounds() const;
    // The laid-out line holding the anchor; while it is not placed the document paginates kAnchorPaginationStep
    // pages further, up to the document's end. Nil when there is none.
    TLine* GetAnchorLine() const;
    // The line the flow places the shape with: the one whose characters include the anchor (an anchor at a
    // line's end stands at the next line's start and goes with that line; past the last line, the last line).
    // Nothing is laid out; nil while the anchor paragraph has no lines.
    TLine* FindAnchorLine() const;
    // FindAnchorLine of a laid-out paragraph stands in a box.
    bool IsPlaced() const;
    // Exchanges the property list (undo); the wrap outline is made again on next use.
    std::unique_ptr<TShapeProps> SwapProps(std::unique_ptr<TShapeProps> props);
    // Records where the shape's anchor stands (paragraph normalisation); field nil for an object character.
    void SetAnchor(TPar* par, int32_t charIndex, TField* field);
    // The picture becomes one PNG pixel in the fill colour, in a new backing file of its own.
    bool SetColorPicture();
    void PaintPicture(HDC dc, const TRect& target, uint32_t pageColor, uint8_t flags);

    // ---- placement (ShapeGeometry.cpp)
    // The shape's page rectangle from its floating rectangle, the properties and the box it is placed in; in
    // normal and web view the alignment used is kept in NormalViewAlign. lineOffset kUndefinedValue: the first
    // line of the anchor paragraph on the page.
    void CalcPlacement(const TRect& floatRect, const TPlacementFrame& frame, const TShapeProps& props,
                       int32_t lineOffset, TRect& pageRect);
    // The inverse for positions given as offsets: the floating rectangle of a page rectangle; references to the
    // character and line become paragraph references (written into the properties).
    void RectToRelative(const TRect& pageRect, const TPlacementFrame& frame, TShapeProps& props,
                        int32_t lineOffset, TRect& floatRect);
    // Moves Rect with its text when not dragged and positioned relative to paragraph or line.
    void MoveWithText(int32_t dy);

    // ---- wrapping (ShapeWrap.cpp)
    // The rectangle grown by the wrap distances and spread by the layout kind and wrap side within a box.
    void AddWrapDistances(TRect& rect, int32_t boxWidth) const;
    // Rect widened to every polygon vertex mapped into it.
    TRect GetWrapPolygonBounds() const;
    // The closed polygon on screen (window pixels) of a placed shape of effective kind 4 or 5, with the vertex
    // the window drags; empty otherwise.
    void GetWrapPolygonPoints(std::vector<TPoint32>& points) const;
    // The polygon as rectangles in units of 8 twips relative to Rect's top-left (GetWrapOutline), made when
    // not current; their count.
    int UpdateWrapOutline();
    const TRect* GetWrapOutline() const { return reinterpret_cast<const TRect*>(WrapOutline.Data()); }
    // Forgets the outline after the rectangle or the polygon changed.
    void InvalidateWrapOutline() { Flags &= static_cast<uint8_t>(~shfOutlineCurrent); }

    // ---- handles (ShapeHandles.cpp)
    // Bit h - 1 set for each handle h shown around the rectangle (pixels); none while the document's window
    // drags a shape. rects[h - 1] is the handle's square.
    uint32_t GetSizingHandles(const TRect& bounds, TRect rects[kSizingHandleCount]) const;
    uint32_t GetSizingHandles(TRect rects[kSizingHandleCount]) const {
        return GetSizingHandles(GetPixelBounds(), rects);
    }
    // Rect (twips) while handle h is dragged by (dx, dy) twips; the document window's drag when not given.
    TRect GetResizeRect(int handle, int32_t dx, int32_t dy) const;
    TRect GetResizeRect() const;

    TDoc* Doc;
    std::unique_ptr<TDocGraphic> Picture;  // never nil
    TPar* AnchorPar = nullptr;             // where the shape's content record stands
    int32_t AnchorChar = 0;
    TField* AnchorField = nullptr;         // the shape-anchor field of a floating shape, else nil
    int32_t ParIndex = -1;                 // the anchor paragraph's index, as selection last collected it
    TBox* Box = nullptr;                   // the page box the shape is placed in (layout)
    std::unique_ptr<TShapeProps> Props;    // never nil
    TRect Rect;               // twips on its page, set by placement
    int32_t Dragged = 0;      // non-zero while the window drags the shape
    uint8_t Flags = 0;        // shf... bits
    uint8_t Layer = 0;        // kHeaderFooterLayer for shapes of the headers and footers
    uint8_t NormalViewAlign = 0;  // the posh placement last used in normal or web view (1 left, 2 centre, 3 right)
    TMemory WrapOutline;      // TRect records of UpdateWrapOutline; valid while shfOutlineCurrent

private:
    THandleSlot slot_;
    int32_t outlineWidth_ = 0, outlineHeight_ = 0;  // Rect's size WrapOutline was made for
};

// The index of the paragraph a shape is anchored in; -1 for an object that is not an anchored shape.
int32_t ShapeAnchorParIndex(const TObject* object);
// The shape that a shape-anchor field (kind 7) stands for; nil when none or when it has gone.
TShape* ShapeOfAnchorField(const TField* field);
// Links a shape-anchor field to its shape (nil unlinks); the link dies with either.
void LinkAnchorField(const TField* field, TShape* shape);
