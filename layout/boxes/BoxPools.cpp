// Creating, recycling and destroying boxes: one free pool per box class, global, main thread only.
//
// Pagination makes and discards thousands of boxes while it tries placements, so released boxes are kept and
// reset on reuse; their child and line lists keep their capacity. While the heap holds more than its ceiling a
// released box is destroyed instead, so that memory can go back.
#include "layout/boxes/Box.h"

#include "document/formatting/BorderSet.h"
#include "document/Doc.h"
#include "foundation/runtime/Heap.h"
#include "layout/view/DocView.h"

#include "layout/boxes/BoxInternal.h"

namespace {

constexpr int kInitialPoolSlots[kBoxClassCount] = {16384, 4096, 32, 512};
constexpr int kTrimmedPoolSlots = 32;

struct TBoxPool {
    TList* slots = nullptr;  // its Count is the pool's capacity
    int count = 0;           // invariant: the pooled boxes occupy slots 0 .. count - 1
};
TBoxPool gPools[kBoxClassCount];

TPage* PageOfParent(TBox* parent) {
    return parent ? parent->RootPage() : nullptr;
}

TBox* CreateBox(uint8_t classIndex, TBox* parent) {
    switch (classIndex) {
        case bcCell: return new TCellBox(parent);
        case bcTable: return new TTableBox(parent);
        default: return new TBox(parent);
    }
}

// The fields a recycled box starts with; its lists are empty already (ReleaseBox emptied them).
void ResetBox(TBox& box, TDoc* doc, TBox* parent) {
    box.Doc = doc;
    box.Parent = parent;
    box.Page = PageOfParent(parent);
    box.Flags = 0;
    box.Kind = kNoStoryKind;
    box.HitDepth = 0;
    box.Column = kNoColumn;
    box.Bounds = TRect{};
    box.ViewBounds = TRect{};
    box.MaxHeight = kUnlimitedHeight;
    box.Insets = TRect{};
    box.ViewInsets = TRect{};
    box.RuleHeight = 0;
    box.ExtraBottom = 0;
    box.FlowY = 0;
    box.HitDX = box.HitDY = 0;
    switch (box.ClassIndex) {
        case bcCell: {
            auto& cell = static_cast<TCellBox&>(box);
            cell.CellIndex = 0;
            cell.CellRange = TDocRangeRec{};
            cell.Cell = nullptr;
            cell.MergeRows = 0;
            cell.Row = nullptr;
            cell.RowRange = TDocRangeRec{};
            break;
        }
        case bcTable: {
            auto& table = static_cast<TTableBox&>(box);
            table.FirstPar = 0;
            table.CellBounds = table.ViewCellBounds = table.MoveHandle = table.SizeHandle = TRect{};
            table.HeadingRows = table.HeadingHeight = table.HeadingLastPar = 0;
            break;
        }
        case bcPage: {
            auto& page = static_cast<TPage&>(box);
            page.PageIndex = 0;
            page.Section = nullptr;
            page.HeaderField = page.FooterField = nullptr;
            page.HeaderBox = page.FooterBox = nullptr;
            page.NextFootnoteNumber = page.NextEndnoteNumber = 0;
            page.CompactOffset = 0;
            break;
        }
        default: break;
    }
}

TBox* TakePooled(uint8_t classIndex) {
    TBoxPool& pool = gPools[classIndex];
    if (pool.count == 0) return nullptr;
    return static_cast<TBox*>((*pool.slots)[--pool.count]);
}

// Without a record (never made, or being freed with its pages) no box is the current table box.
void ForgetAsTableBox(TBox& box) {
    TDocView* view = box.Doc ? MadeDocView(*box.Doc) : nullptr;
    if (view && view->CurrentTableBox == &box) view->CurrentTableBox = nullptr;
    if (view && view->HoveredTable == &box) view->HoveredTable = nullptr;
}

}  // namespace

// ---- construction

TBox::TBox(TDoc* doc, TBox* parent, uint8_t classIndex)
    : Doc(doc), ClassIndex(classIndex), Parent(parent), Page(PageOfParent(parent)) {}

TBox::TBox(TBox* parent) : TBox(parent ? parent->Doc : nullptr, parent, bcBox) {}

TBox::~TBox() {
    DetachLines();
    for (int i = 0; i < Count(); ++i) delete Child(i);
    Clear();
    ForgetAsTableBox(*this);
}

TCellBox::TCellBox(TBox* parent) : TBox(parent ? parent->Doc : nullptr, parent, bcCell) {}

TTableBox::TTableBox(TBox* parent) : TBox(parent ? parent->Doc : nullptr, parent, bcTable) {}

TPage::TPage(TDoc* doc) : TBox(doc, nullptr, bcPage) {}

TPage::~TPage() {
    box_internal::ClearPageState(*this);
    delete Checkpoints;
    delete ShapeRects;
}

// ---- pools

void InitBoxPools() {
    for (int c = 0; c < kBoxClassCount; ++c) {
        if (gPools[c].slots) continue;
        gPools[c].slots = new TList;
        gPools[c].slots->SetCount(kInitialPoolSlots[c]);
        gPools[c].count = 0;
    }
}

TBox* NewBox(uint8_t classIndex, TBox* parent) {
    if (classIndex >= kBoxClassCount) classIndex = bcBox;
    if (classIndex == bcPage) return NewPage(parent ? parent->Doc : nullptr);
    TBox* box = TakePooled(classIndex);
    if (!box) return CreateBox(classIndex, parent);
    ResetBox(*box, parent ? parent->Doc : nullptr, parent);
    return box;
}

TPage* NewPage(TDoc* doc) {
    TBox* box = TakePooled(bcPage);
    if (!box) return new TPage(doc);
    ResetBox(*box, doc, nullptr);
    return static_cast<TPage*>(box);
}

void ReleaseBox(TBox* box) {
    if (!box) return;
    if (HeapAboveCeiling()) {
        if (box->IsPage())
            delete static_cast<TPage*>(box);
        else
            delete box;
        return;
    }
    box->DetachLines();
    ReleaseChildBoxes(box);
    if (box->IsPage()) box_internal::ClearPageState(static_cast<TPage&>(*box));
    ForgetAsTableBox(*box);
    // A pooled box keeps no way back into a tree; shapes that still name it find it detached. Nor into its
    // document, which may be freed before the pool is trimmed and the box's destructor looks for its view.
    box->Parent = nullptr;
    box->Page = nullptr;
    box->Doc = nullptr;
    if (!gPools[0].slots) InitBoxPools();
    TBoxPool& pool = gPools[box->ClassIndex < kBoxClassCount ? box->ClassIndex : 0];
    if (pool.slots->Count() <= pool.count) pool.slots->SetCount(pool.count > 0 ? pool.count * 2 : kTrimmedPoolSlots);
    pool.slots->At(pool.count++) = box;
}

void ReleaseChildBoxes(TBox* box) {
    if (!box) return;
    for (int i = 0; i < box->Count(); ++i) ReleaseBox(box->Child(i));
    box->Clear();
}

void TrimBoxPools() {
    for (auto& pool : gPools) {
        if (!pool.slots) continue;
        for (int i = 0; i < pool.count; ++i) {
            TBox* box = static_cast<TBox*>((*pool.slots)[i]);
            if (box->IsPage())
                delete static_cast<TPage*>(box);
            else
                delete box;
        }
        pool.count = 0;
        pool.slots->SetCount(kTrimmedPoolSlots);
    }
    box_internal::TrimCheckpointPool();
}

int PooledBoxCount(uint8_t classIndex) {
    return classIndex < kBoxClassCount ? gPools[classIndex].count : 0;
}

int BoxPoolCapacity(uint8_t classIndex) {
    return classIndex < kBoxClassCount && gPools[classIndex].slots ? gPools[classIndex].slots->Count() : 0;
}

int CompareBorderSegments(const TBorderRec& a, const TBorderRec& b) {
    return CompareBorderPrecedence(a, b, nullptr, nullptr);
}
