// Laid-out text as a tree of rectangular boxes: pages, column sets, columns, stories, line boxes, tables and
// cells, with their free pools, page checkpoints, coordinates, lookups, hit test, stacking and the flow that
// fills them (Flow*.cpp).
//
// Lengths in Bounds, Insets, MaxHeight and FlowY are twips; view values (ViewBounds, ViewInsets, HitDX/HitDY,
// the table handles) are device pixels at the document's zoom. A box's Bounds are relative to its parent's
// top-left corner; a page's to the document's view.
#pragma once
#include <cstdint>

#include "document/DocPos.h"
#include "foundation/List.h"
#include "foundation/program/WinAdditions.h"
#include "graphics/GraphicsTypes.h"

class TCompoundFragment;
struct HDC__;
class TDoc;
class TField;
class TLine;
class TMemory;
class TPage;
class TPar;
class TSection;
class TShape;
class TTableRow;
struct TBorderRec;
struct TTableCell;

// TBox::Flags.
enum TBoxFlag : uint32_t {
    bfColumnSet = 0x1,        // the columns of one section part on a page
    bfColumn = 0x2,           // the body of one column
    bfStory = 0x4,            // the content of one story in a column, a header or footer, or a cell
    bfLines = 0x8,            // placed lines of consecutive paragraphs
    bfTable = 0x10,
    bfCell = 0x20,            // always with bfStory
    bfNewCell = 0x40,         // the cell starts in this part of the table
    bfCellComplete = 0x80,
    bfFirstRowPart = 0x100,   // a cell box of the table box's first row part
    bfRowEnd = 0x200,         // right of a row's last cell; holds the row-end mark
    bfCoveredCell = 0x400,    // paragraphs of a cell hidden under a vertical merge; height 0
    bfTableStart = 0x800,     // the table box begins at the table's first row
    bfTableEnd = 0x1000,      // the table is complete after this table box
    bfKeepShapes = 0x2000,    // page: a checkpoint is being restored keeping the page's floating shapes
    bfFooter = 0x4000,
    bfHeadingRows = 0x8000,   // page: shows repeated heading rows of a table
    bfDropCap = 0x10000,      // holds a paragraph's drop-cap line
};
constexpr uint32_t bfCellKinds = bfCell | bfRowEnd | bfCoveredCell;

// TBox::ClassIndex: selects the free pool.
enum TBoxClass : uint8_t { bcBox = 0, bcCell = 1, bcTable = 2, bcPage = 3, kBoxClassCount = 4 };

constexpr uint8_t kNoStoryKind = 255;   // TBox::Kind of a box without a story
constexpr uint8_t kNoColumn = 255;      // TBox::Column with fewer than two columns or outside page layout
constexpr int32_t kUnlimitedHeight = 0x7FFFFFFF;
constexpr int32_t kNoLineOfPar = 0x7FFFFFFF;  // TPage::GetFirstLineOfPar when the page holds none
constexpr int32_t kTableHandleSize = 15;      // pixels of a table's move handle
constexpr int32_t kAnchorMarkWidth = 14, kAnchorMarkHeight = 15;  // pixels of a shape's anchor mark
constexpr int32_t kNoteSeparatorHeight = 270;  // twips kept above the first note of a column

// A set of stories (bit k = story k, 0..7); the empty set accepts every kind. 7 = main text and both notes.
using TStorySet = uint8_t;
constexpr TStorySet kAnyStory = 0;
constexpr TStorySet kTextStories = 0x07;
constexpr TStorySet StorySetOf(uint8_t story) { return static_cast<TStorySet>(1u << (story & 7)); }

// Result bits of TBox::LayoutRange and TBox::FlowParagraph.
enum TFlowResult : uint8_t {
    frNothing = 0x01,       // nothing of the range was placed
    frRestart = 0x02,       // a floating shape was placed: restore keeping shapes and lay out again
    frAll = 0x04,           // the whole range was placed
    frPart = 0x08,          // part of the range was placed; the box is full
    frPageBreak = 0x10,
    frColumnBreak = 0x20,
    frSectionBreak = 0x40,
    frBreaks = 0x70,
};

class TBox : public TList {
public:
    // Doc and Page from the parent (a parent without a parent is itself the page); Kind 255, unlimited height.
    // The caller adds the box to its parent. Prefer NewBox, which recycles.
    explicit TBox(TBox* parent);
    TBox(TDoc* doc, TBox* parent, uint8_t classIndex);
    // Detaches its lines, frees its children and forgets itself as the document's current table box.
    ~TBox() override;

    int ChildCount() const { return Count(); }
    TBox* Child(int i) const { return static_cast<TBox*>((*this)[i]); }
    TBox* LastChild() const { return Count() > 0 ? Child(Count() - 1) : nullptr; }
    TBox* FirstChild() const { return Count() > 0 ? Child(0) : nullptr; }
    int32_t Width() const { return Bounds.right - Bounds.left; }
    int32_t Height() const { return Bounds.bottom - Bounds.top; }
    // Height less the top and bottom insets.
    int32_t ContentHeight() const { return Height() - Insets.top - Insets.bottom; }
    bool Is(uint32_t flags) const { return (Flags & flags) != 0; }
    // A real cell box: a cell, not a row-end or covered-cell box.
    bool IsRealCell() const { return (Flags & bfCellKinds) == bfCell; }
    bool IsPage() const { return ClassIndex == bcPage; }

    // ---- lines (BoxLines.cpp). An entry is nil once its line has left for the pool or been destroyed, until
    // the box is laid out again: LineCount counts entries, the rest skip the nil ones.
    int LineCount() const { return Lines.Count(); }
    TLine* GetLine(int i) const { return static_cast<TLine*>(Lines[i]); }  // may be nil
    // Appends the line: its Box and BoxIndex are set.
    void AddLine(TLine* line);
    // Cuts Lines to count entries; the cut lines forget this box.
    void CutLines(int count);
    // Every line of Lines whose Box is this box forgets it; the list is cleared.
    void DetachLines();
    // The entry goes nil (its line is leaving); an index out of range is ignored.
    void ClearLineSlot(int index);
    bool HoldsLines() const;        // some entry is a line
    TLine* FirstHeldLine() const;   // nil when none
    TLine* LastHeldLine() const;

    // ---- coordinates (BoxCoords.cpp)
    // Adds the Bounds left and top of the box and of each ancestor below `ancestor` (nil: up to the top).
    TPoint32 TwipsPointToAncestor(TPoint32 point, const TBox* ancestor) const;
    // The same with ViewBounds.
    TPoint32 PointToAncestor(TPoint32 point, const TBox* ancestor) const;
    TPoint32 PointToView(TPoint32 point) const;  // view coordinates of the document
    TPoint32 PointToPage(TPoint32 point) const;  // page-relative view pixels

    // ---- lookup (BoxLookup.cpp)
    TPage* RootPage();         // the page at the root: this box when it is a page
    TBox* GetBodyBox() const;  // nearest at or above with bfColumn
    // The body box's child of the kind, added (a story box as wide as the body, with its side insets) when
    // missing; nil without a body box.
    TBox* GetStoryBox(uint8_t kind);
    // The body box, else the nearest story box at or above that is neither a table nor a cell box.
    TBox* GetFlowBox() const;
    TBox* GetCellBox() const;   // nearest at or above with bfCell
    TBox* GetTableBox() const;  // nearest at or above with bfTable
    bool IsDescendantOf(const TBox* other) const;  // other is a proper ancestor
    bool HasNewCellAncestor() const;               // some proper ancestor has bfNewCell
    bool IsCellSelected() const;
    bool IsEmpty() const;  // no box of the tree holds a line
    bool LinesWithinRange(TStorySet kinds, const TDocRangeRec& range) const;
    // A box with lines whose kind is outside the set ends the search with nil.
    TLine* GetFirstLine(TStorySet kinds) const;
    TLine* GetLastLine(TStorySet kinds) const;
    // The union of the real cell children's Bounds; false (and bounds untouched) when there is none.
    bool GetRealCellBounds(TRect& bounds) const;
    // New list (the caller frees it) of the lines, depth first; boxes outside the set are skipped with their
    // subtree, and a box with lines does not visit its children.
    TList* CollectLines(TStorySet kinds) const;
    int GetLineCount(TStorySet kinds) const;
    // The width available to lines of the paragraph (twips).
    int32_t GetTextWidth(int32_t parIndex) const;

    // ---- hit test (BoxHitTest.cpp)
    // The box at view point (x, y) relative to this box: with anyBox any box, else only boxes holding lines;
    // nil when there is none.
    TBox* FindLineAtPoint(int32_t x, int32_t y, bool anyBox, TStorySet kinds);

    // ---- stacking (BoxStacking.cpp); children keep their heights, tops are rewritten
    // A new child of the class and flags, empty, below the last child (else at the top inset), as wide as this
    // box, with its side insets and story kind.
    TBox* AddStackedChild(uint8_t classIndex, uint32_t flags);
    void StackChildren();
    void StackStoryBoxes();  // children of kind 0 or 3 only
    void CentreChildren();
    void StackChildrenFromBottom(bool moveShapes);
    // ViewBounds and ViewInsets of the box and its descendants.
    void UpdateViewRects();

    // ---- painting (BoxPaint*.cpp): the box and its tree with its top-left corner at device (x, y); with a
    // range list only the lines near those ranges (partial repaint).
    void Paint(HDC__* dc, int32_t x, int32_t y, const TCompoundFragment* ranges);
    // The shading of the box's table cell (lightened in the inactive layer); 0xFF000000 (automatic) when none.
    uint32_t GetCellShading() const;

    // ---- the flow (FlowRange.cpp, FlowParagraph.cpp, FlowGrow.cpp)
    // Places as much of the range as fits; advances range.StartPos. TFlowResult bits.
    uint8_t LayoutRange(TDocRangeRec& range);
    // Places the lines of one paragraph (the range lies within it) into this line box.
    uint8_t FlowParagraph(TDocRangeRec& range);
    // Makes child delta taller, asking the ancestors for room; granted receives what was obtained.
    bool GrowChild(TBox* child, int32_t delta, int32_t& granted, bool force);
    bool IsAtPageTop() const;
    bool IsAtPageBottom() const;

    TDoc* Doc = nullptr;
    uint32_t Flags = 0;              // TBoxFlag bits
    uint8_t ClassIndex = bcBox;      // TBoxClass
    uint8_t Kind = kNoStoryKind;     // TStory of the content, or kNoStoryKind
    uint8_t HitDepth = 0;            // hit-test scratch: depth below the starting box
    uint8_t Column = kNoColumn;      // column box: the column's index
    TBox* Parent = nullptr;          // nil for a page
    TPage* Page = nullptr;           // the page at the root; nil for a page
    TList Lines;                     // of TLine (line boxes); invariant: GetLine(i) nil, or its Box == this and
                                     // BoxIndex == i
    TRect Bounds;                    // relative to the parent's top-left corner
    TRect ViewBounds;                // Bounds in pixels, clipped to the parent's view size
    int32_t MaxHeight = kUnlimitedHeight;
    TRect Insets;                    // space kept free of content at each edge
    TRect ViewInsets;
    int16_t RuleHeight = 0;          // column set: height of the lines between its columns
    int16_t ExtraBottom = 0;         // column: extra space pagination added below its last line box (<= 48)
    int32_t FlowY = 0;               // line box: top of the next line to place
    int32_t HitDX = 0, HitDY = 0;    // hit-test scratch: distance of the point from the box (pixels)
    uint32_t Stamp = 0;              // scratch of checkpoint restores
};

class TCellBox : public TBox {
public:
    explicit TCellBox(TBox* parent);
    // Left and right x of the cell from its row record; both kCellXNone (0x3FFFFFFF) for a row-end box.
    void GetCellXRange(int32_t& left, int32_t& right) const;
    // By the cell's vertical alignment: 1 centre, 2 bottom, else top; nothing for an empty box.
    void AlignContent();

    int32_t CellIndex = 0;      // in its row; -1 for a row-end box
    TDocRangeRec CellRange{};   // the cell's paragraphs
    TTableCell* Cell = nullptr; // the cell's record in the row
    int32_t MergeRows = 0;      // vertically merged cell: the row ordinal the merge reaches
    TTableRow* Row = nullptr;
    TDocRangeRec RowRange{};
};

class TTableBox : public TBox {
public:
    explicit TTableBox(TBox* parent);

    int32_t FirstPar = 0;      // first paragraph of the table
    TRect CellBounds;          // union of its real cell boxes
    TRect ViewCellBounds;
    TRect MoveHandle;          // pixels; the square above and left of the table
    TRect SizeHandle;          // pixels; at the bottom-right corner where the table ends
    int32_t HeadingRows = 0;   // repeated at the top of continuation parts
    int32_t HeadingHeight = 0;
    int32_t HeadingLastPar = 0;
};

class TPage : public TBox {
public:
    // Kind 255 and no shapes.
    explicit TPage(TDoc* doc);
    // Also frees ShapeRects, both pending lists, the checkpoints and the shape lists.
    ~TPage() override;

    // ---- checkpoints (PageCheckpoints.cpp); pushes and drops are stack-ordered
    TMemory* PushCheckpoint();  // the new checkpoint
    // Back to the last checkpoint, which stays; boxes made since are released.
    void RestoreCheckpoint();
    // The same, the page's floating shapes placed since staying placed (a restart must find them).
    void RestoreCheckpointKeepingShapes();
    // Back to the given checkpoint (those pushed after it are dropped first), then drops it; false, and nothing
    // done, when the page does not hold it.
    bool RestoreToCheckpoint(TMemory* checkpoint, bool keepShapes = false);
    void DropCheckpoint();
    void DeleteCheckpoint(TMemory* checkpoint);
    int CheckpointCount() const;

    // ---- page queries (PageQueries.cpp)
    TSection* GetSection() const;
    int32_t GetFirstLineOfPar(int32_t parIndex) const;  // kNoLineOfPar when none
    int32_t GetLineNumber(const TLine* line) const;
    int32_t GetBodyTop() const;
    int32_t GetBottomReserve() const;
    // Shapes that remember their box are moved into page coordinates and forget it.
    void ShapesToPageCoords();
    // ---- headers, footers and the anchor mark (PageHeaderFooter.cpp)
    void LayoutHeaderFooter(TField* field);
    void ClearEditedHeaderFooterBox();
    bool CalcAnchorMarkRect();

    int32_t PageIndex = 0;
    TSection* Section = nullptr;
    TField* HeaderField = nullptr;
    TField* FooterField = nullptr;
    TBox* HeaderBox = nullptr;
    TBox* FooterBox = nullptr;
    int32_t NextFootnoteNumber = 0;
    int32_t NextEndnoteNumber = 0;
    TCompoundFragment* PendingFootnotes = nullptr;  // owned, from the pool; nil or empty when none
    TCompoundFragment* PendingEndnotes = nullptr;
    TList* Checkpoints = nullptr;    // of TMemory from the checkpoint pool; empty between flow operations
    TList Shapes;                    // of TShape placed on the page
    TList* DeferredShapes = nullptr; // during pagination of the page only
    int32_t CompactOffset = 0;       // twips cut off the page's top in the view (white space hidden)
    TMemory* ShapeRects = nullptr;   // owned copy of the rectangles of Shapes, made when the page is finished
};

// The built page whose floating shapes hold the shape (its placement box's page while it is being placed);
// nil when none does (PageQueries.cpp).
TPage* PageOfShape(const TDoc& doc, const TShape& shape);

// ---- pools (BoxPools.cpp)
void InitBoxPools();
// A box of the class from its pool, reset, or a new one; the caller adds it to the parent. For bcPage use
// NewPage.
TBox* NewBox(uint8_t classIndex, TBox* parent);
TPage* NewPage(TDoc* doc);
// The box and its subtree back to the pools (destroyed while the heap is above its ceiling).
void ReleaseBox(TBox* box);
void ReleaseChildBoxes(TBox* box);
// Frees every pooled box and shrinks each pool (the document's memory trimming).
void TrimBoxPools();
int PooledBoxCount(uint8_t classIndex);
int BoxPoolCapacity(uint8_t classIndex);
int PooledCheckpointCount();

// A TList sort comparison of two border records by precedence (the page painter's border segments).
int CompareBorderSegments(const TBorderRec& a, const TBorderRec& b);
