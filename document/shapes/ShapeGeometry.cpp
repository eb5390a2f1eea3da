// The shape object: creation, the small tests other parts ask, its anchor and colour picture, and the placement
// of a floating shape on its page (and the inverse, page rectangle to relative offsets).
#include <windows.h>

#include <algorithm>
#include <climits>
#include <unordered_map>

#include "document/Clamp32.h"
#include "document/Doc.h"
#include "document/services/DocViewServices.h"
#include "document/fields/Field.h"
#include "document/paragraphs/Line.h"
#include "document/services/ModelLayoutServices.h"
#include "document/paragraphs/Par.h"
#include "document/shapes/DocGraphic.h"
#include "document/shapes/PictureBudget.h"
#include "document/shapes/Shape.h"
#include "foundation/Constants.h"
#include "foundation/streams/Stream.h"
#include "foundation/numbers/Units.h"
#include "graphics/Png.h"

namespace {

// Shape-anchor field handle to shape handle; handles are never reused, so a dead end reads as no link.
std::unordered_map<THandle, THandle> gAnchorLinks;

int64_t Coord(int32_t v) {
    return v == kUndefinedValue ? 0 : v;
}

// Values from documents outside the lists of the drawing format read as the defaults: absolute positions,
// relative to the column and the paragraph.
int32_t KnownAlignment(int32_t pos) {
    return pos >= 0 && pos <= 5 ? pos : 0;
}
int32_t KnownReference(int32_t rel) {
    return rel >= 0 && rel <= 7 ? rel : 2;
}

// Inside and outside margins by the page's side; the margin of a header or footer box.
void MapReferences(const TPlacementFrame& f, int32_t posv, int32_t& posrelh, int32_t& posrelv) {
    const bool even = f.PageIndex % 2 == 0;
    if (posrelh == 6)
        posrelh = even ? 5 : 4;
    else if (posrelh == 7)
        posrelh = even ? 4 : 5;
    if (posrelv == 6)
        posrelv = even ? 4 : 5;
    else if (posrelv == 7)
        posrelv = even ? 5 : 4;
    if (posrelv == 0 && f.HeaderFooterBox) {
        if (posv >= 2)
            posrelv = 1;
        else if (!f.NewCellAncestor)
            posrelv = 4;
    }
}

bool RelativeToText(int32_t rel) {
    return rel == 2 || rel == 3;
}

// The line offset a paragraph or line reference is measured from.
int64_t LineOffsetOf(int32_t lineOffset, const TPlacementFrame& f) {
    if (lineOffset != kUndefinedValue) return lineOffset;
    return f.FirstLineTop == kUndefinedValue ? 0 : f.FirstLineTop;
}

struct THorizontalInputs {
    int64_t x, w, L, R, W, E, LI, RI;
    bool pageLayout, pageLayoutOrTable;
};

int64_t HorizontalLeft(int32_t posh, int32_t rel, const THorizontalInputs& in) {
    const int64_t x = in.x, w = in.w, L = in.L, R = in.R, W = in.W, E = in.E;
    const bool text = RelativeToText(rel);
    switch (posh) {
        case 0:
            return rel == 0 ? x + L : rel == 5 ? x + W - R : x;
        case 1:
            if (text) return in.pageLayout ? in.LI : 0;
            return rel == 0 ? L : rel == 1 ? L - w : rel == 4 ? 0 : W - R;
        case 2:
            if (text) return (E - w) / 2;
            return rel == 0 ? L + (W - L - R - w) / 2 : rel == 1 ? (W - w) / 2 : rel == 4 ? (L - w) / 2
                                                                                 : W - (R - w) / 2 - w;
        case 3:
            if (text) return (in.pageLayoutOrTable ? E - in.RI : E) - w;
            return rel == 0 ? W - R - w : rel == 1 ? W - R : rel == 4 ? L - w : W - w;
        default:
            return x;
    }
}

struct TVerticalInputs {
    int64_t y, h, T, B, H, BT, BB, bt;
};

int64_t VerticalTop(int32_t posv, int32_t rel, const TVerticalInputs& in) {
    const int64_t y = in.y, h = in.h, T = in.T, B = in.B, H = in.H, BT = in.BT, BB = in.BB;
    const bool text = RelativeToText(rel);
    switch (posv) {
        case 0:
            return rel == 0 ? y + BT : rel == 5 ? y + H - B : y;
        case 1:
            if (text) return y;
            return rel == 0 ? BT : rel == 1 ? 0 : rel == 4 ? 0 : H - B;
        case 2:
            if (text) return in.bt - h / 2;
            return rel == 0 ? BT + (H - BT - BB - h) / 2 : rel == 1 ? (H - h) / 2 : rel == 4 ? (T - h) / 2
                                                                                    : H - (B - h) / 2 - h;
        case 3:
            if (text) return -h;
            return rel == 0 ? H - BB - h : rel == 1 ? H - h : rel == 4 ? T - h : H - h;
        default:
            return y;
    }
}

}  // namespace

int32_t ShapeAnchorParIndex(const TObject* object) {
    const auto* shape = dynamic_cast<const TShape*>(object);
    return shape && shape->AnchorPar ? shape->AnchorPar->Index : -1;
}

TShape* ShapeOfAnchorField(const TField* field) {
    if (!field) return nullptr;
    auto it = gAnchorLinks.find(field->Handle());
    return it == gAnchorLinks.end() ? nullptr : ObjectOf<TShape>(it->second);
}

void LinkAnchorField(const TField* field, TShape* shape) {
    if (!field) return;
    if (shape)
        gAnchorLinks[field->Handle()] = shape->Handle();
    else
        gAnchorLinks.erase(field->Handle());
}

// ---------------------------------------------------------------- the shape

TShape::TShape(TDoc* doc)
    : Doc(doc), Picture(std::make_unique<TDocGraphic>(this)), Props(std::make_unique<TShapeProps>()), slot_(this) {
    Props->SetProp(spShapeType, kShapeTypePictureFrame);
}

// The links that name this shape go with it; no global is left pointing here.
TShape::~TShape() {
    ForgetPaintedShape(this);
    const THandle self = Handle();
    for (auto it = gAnchorLinks.begin(); it != gAnchorLinks.end();)
        it = it->second == self ? gAnchorLinks.erase(it) : ++it;
    Picture.reset();
}

bool TShape::IsHorizontalLine() const {
    return Props->HasProp(spPctHR) || Props->HasProp(spHeightHR) || Props->HasProp(spWidthHR) ||
           Props->GetProp(spHorizRule) > 0;
}

void TShape::GetPixelSize(int32_t& width, int32_t& height) const {
    width = std::clamp(TwipsToPixels(Props->NaturalWidth), 0, kMaxShapePixels);
    height = std::clamp(TwipsToPixels(Props->NaturalHeight), 0, kMaxShapePixels);
}

void TShape::GetScale(int32_t& horizontal, int32_t& vertical) const {
    if (Props->UniformScale) {
        horizontal = vertical = Props->CommonScale;
    } else {
        horizontal = Props->ScaleX;
        vertical = Props->ScaleY;
    }
}

int32_t TShape::GetEffectiveLayout() const {
    const int32_t kind = Props->LayoutKind;
    const bool normalOrWeb = Doc && (Doc->ViewMode == vmNormal || Doc->ViewMode == vmWeb);
    return normalOrWeb && kind != lkTopAndBottom ? lkSquare : kind;
}

bool TShape::WrapsToContour() const {
    if (Props->GetProp(spBehindDocument) != 0) return true;
    const int32_t kind = GetEffectiveLayout();
    return (kind == lkTight || kind == lkThrough) && Props->HasWrapPolygon();
}

TRect TShape::GetPixelBounds() const {
    if (!Doc) return TRect{};
    return TRect{Doc->TwipsToPixelsX(Rect.left), Doc->TwipsToPixelsY(Rect.top), Doc->TwipsToPixelsX(Rect.right),
                 Doc->TwipsToPixelsY(Rect.bottom)};
}

// The last line starting at or before the anchor. Not the caret's rule (TPar::GetLineOfChar), which takes the
// line before at a line start: the flow places a shape with the line whose characters include its anchor, and
// asking by another rule reports a shape placed whose line went on to the next page.
TLine* TShape::FindAnchorLine() const {
    const TPar* par = AnchorPar;
    const int n = par ? par->GetLineCount() : 0;
    if (n == 0) return nullptr;
    int low = 0, high = n - 1;
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        if (par->GetLine(mid)->FirstChar <= AnchorChar)
            low = mid;
        else
            high = mid - 1;
    }
    return par->GetLine(low);
}

namespace {

TLine* LaidOutLineOf(const TShape& shape) {
    return shape.AnchorPar && (shape.AnchorPar->Flags & pfLaidOut) ? shape.FindAnchorLine() : nullptr;
}

}  // namespace

// While the anchor is not placed the document is paginated a few pages further and asked again. The loop ends
// at the document's end: when no page can be added (or the page count stands still) an anchor that never gets a
// box stays unplaced instead of being waited for for ever. Where layout offers no stepwise pagination,
// paginating through the anchor paragraph, once, comes to the same.
TLine* TShape::GetAnchorLine() const {
    TLine* line = LaidOutLineOf(*this);
    if ((line && line->Box) || !Doc || !AnchorPar) return line;
    if (const auto more = Answers<TModelLayoutServices>().paginateMore) {
        const auto pageCount = Answers<TModelLayoutServices>().pageCount;
        int32_t pages = pageCount ? pageCount(*Doc) : 0;
        while (more(*Doc, kAnchorPaginationStep)) {
            line = LaidOutLineOf(*this);
            if (line && line->Box) break;
            if (pageCount) {
                const int32_t now = pageCount(*Doc);
                if (now <= pages) break;
                pages = now;
            }
        }
        return LaidOutLineOf(*this);
    }
    if (const auto paginate = Answers<TModelLayoutServices>().paginateThroughPar) {
        paginate(*Doc, AnchorPar->Index);
        line = LaidOutLineOf(*this);
    }
    return line;
}

bool TShape::IsPlaced() const {
    const TLine* line = LaidOutLineOf(*this);
    return line && line->Box;
}

std::unique_ptr<TShapeProps> TShape::SwapProps(std::unique_ptr<TShapeProps> props) {
    if (!props) return nullptr;
    std::swap(props, Props);
    InvalidateWrapOutline();
    return props;
}

void TShape::SetAnchor(TPar* par, int32_t charIndex, TField* field) {
    AnchorPar = par;
    AnchorChar = charIndex;
    AnchorField = field;
    if (par) ParIndex = par->Index;
}

// The new file is written before the old backing file goes, so a failure leaves the picture as it was (a
// holder keeps its backing file open against writes, so the old file could not be written over anyway).
bool TShape::SetColorPicture() {
    int32_t color = Props->GetProp(spFillColor);
    if (color == kUndefinedValue) color = 0;
    try {
        TPNGImage png;
        png.SetPixelFormat(pf24bit);
        png.SetSize(1, 1);
        auto* pixel = static_cast<uint8_t*>(png.GetScanLine(0));
        pixel[0] = static_cast<uint8_t>(color >> 16);  // blue
        pixel[1] = static_cast<uint8_t>(color >> 8);   // green
        pixel[2] = static_cast<uint8_t>(color);        // red
        png.Changed();
        TMemoryStream stream;
        png.SaveToStream(stream);
        std::vector<uint8_t> bytes(static_cast<const uint8_t*>(stream.Memory()),
                                   static_cast<const uint8_t*>(stream.Memory()) + stream.Size());
        if (!Picture->AttachFile(std::string(), bytes.data(), static_cast<int32_t>(bytes.size()))) return false;
        // A picture decoded from the old file (a PNG too, perhaps) must not go on showing.
        Picture->SetUnloaded(true);
        Picture->SetKind(pkPng);
        Picture->ColorCount = 0;
        return true;
    } catch (...) {
        return false;
    }
}

void TShape::PaintPicture(HDC dc, const TRect& target, uint32_t pageColor, uint8_t flags) {
    TPicturePaint paint;
    paint.Dc = dc;
    paint.Target = target;
    paint.PageColor = pageColor;
    paint.Flags = flags;
    Picture->Paint(paint);
}

// ---------------------------------------------------------------- placement

void TShape::CalcPlacement(const TRect& floatRect, const TPlacementFrame& f, const TShapeProps& props,
                           int32_t lineOffset, TRect& pageRect) {
    const int64_t x = Coord(floatRect.left), w = Coord(floatRect.right) - Coord(floatRect.left);
    int64_t y = Coord(floatRect.top);
    const int64_t h = Coord(floatRect.bottom) - Coord(floatRect.top);
    int32_t posh = KnownAlignment(props.GetProp(spPosH));
    const int32_t posv = KnownAlignment(props.GetProp(spPosV));
    const bool inTable = AnchorPar && AnchorPar->Format.InTable > 0;
    const uint8_t view = Doc ? Doc->ViewMode : static_cast<uint8_t>(vmPageLayout);
    const bool normalOrWeb = view == vmNormal || view == vmWeb;
    int32_t posrelh = 2, posrelv = 2;
    if (!inTable && !normalOrWeb) {
        posrelh = KnownReference(props.GetProp(spPosRelH));
        posrelv = KnownReference(props.GetProp(spPosRelV));
        MapReferences(f, posv, posrelh, posrelv);
    }
    if (normalOrWeb) {
        // The side nearest to the shape, for shapes positioned absolutely or by inside and outside.
        if (posh == 0 || posh > 3) {
            const int64_t x0 = f.BoxLeft;
            int64_t x1 = static_cast<int64_t>(f.BoxLeft) + f.BoxWidth;
            if (view == vmWeb && !inTable)
                x1 = static_cast<int64_t>(f.SectionTextWidth) + x0 + f.InsetLeft + f.InsetRight;
            const int64_t inner = x1 - x0 - f.InsetLeft - f.InsetRight;
            const int64_t dl = std::abs(x);
            const int64_t dc = props.LayoutKind == lkTopAndBottom ? std::abs((2 * x + w) / 2 - inner / 2) : INT64_MAX;
            const int64_t dr = std::abs(x + w + x0 + f.InsetRight - x1);
            posh = dr < dc && dr < dl ? 3 : (dr < dc || dc >= dl) ? 1 : 2;
        }
        NormalViewAlign = static_cast<uint8_t>(posh);
        y = 0;
    }
    int64_t E = static_cast<int64_t>(f.BoxWidth) - f.InsetLeft - f.InsetRight;
    if (!inTable && view == vmNormal) E = f.SectionTextWidth;
    if (!inTable && view == vmWeb) E = f.WebWrapWidth;
    const int64_t LI = AnchorPar ? AnchorPar->Format.LeftIndent : 0;
    const int64_t RI = AnchorPar ? AnchorPar->Format.RightIndent : 0;
    const THorizontalInputs hin{x, w, f.MarginLeft, f.MarginRight, f.PageWidth, E, LI, RI, !normalOrWeb,
                                !normalOrWeb || inTable};
    const TVerticalInputs vin{y, h, f.MarginTop, f.MarginBottom, f.PageHeight, f.BodyTop, f.BottomReserve, f.BoxTop};
    int64_t left = HorizontalLeft(posh, posrelh, hin);
    int64_t top = VerticalTop(posv, posrelv, vin);
    if (!inTable) {
        if (RelativeToText(posrelh)) left += f.OffsetLeft;
        if (RelativeToText(posrelv)) top += f.OffsetTop;
    }
    if (RelativeToText(posrelh)) left += f.InsetLeft;
    if (RelativeToText(posrelv)) top += LineOffsetOf(lineOffset, f) + f.InsetTop;
    pageRect = TRect{Clamp32(left), Clamp32(top), Clamp32(left + w), Clamp32(top + h)};
}

void TShape::RectToRelative(const TRect& pageRect, const TPlacementFrame& f, TShapeProps& props, int32_t lineOffset,
                            TRect& floatRect) {
    int64_t left = pageRect.left, top = pageRect.top, right = pageRect.right, bottom = pageRect.bottom;
    const bool inTable = AnchorPar && AnchorPar->Format.InTable > 0;
    int32_t posrelh = KnownReference(props.GetProp(spPosRelH));
    int32_t posrelv = KnownReference(props.GetProp(spPosRelV));
    if (posrelh == 3 || inTable) posrelh = 2;
    if (posrelv == 3 || inTable) posrelv = 2;
    if (posrelh != props.GetProp(spPosRelH)) props.SetProp(spPosRelH, posrelh);
    if (posrelv != props.GetProp(spPosRelV)) props.SetProp(spPosRelV, posrelv);
    MapReferences(f, KnownAlignment(props.GetProp(spPosV)), posrelh, posrelv);
    auto moveX = [&](int64_t d) { left += d, right += d; };
    auto moveY = [&](int64_t d) { top += d, bottom += d; };
    if (posrelh == 0) moveX(-static_cast<int64_t>(f.MarginLeft));
    if (posrelh == 5) moveX(static_cast<int64_t>(f.MarginRight) - f.PageWidth);
    if (posrelv == 0) moveY(-static_cast<int64_t>(f.BodyTop));
    if (posrelv == 5) moveY(static_cast<int64_t>(f.MarginBottom) - f.PageHeight);
    if (!inTable) {
        if (RelativeToText(posrelh)) moveX(-static_cast<int64_t>(f.OffsetLeft));
        if (RelativeToText(posrelv)) moveY(-static_cast<int64_t>(f.OffsetTop));
    }
    if (RelativeToText(posrelh)) moveX(-static_cast<int64_t>(f.InsetLeft));
    if (RelativeToText(posrelv)) moveY(-(LineOffsetOf(lineOffset, f) + f.InsetTop));
    floatRect = TRect{Clamp32(left), Clamp32(top), Clamp32(right), Clamp32(bottom)};
}

void TShape::MoveWithText(int32_t dy) {
    if (Dragged) return;
    if (!RelativeToText(Props->GetProp(spPosRelV))) return;
    Rect.top = Clamp32(static_cast<int64_t>(Rect.top) + dy);
    Rect.bottom = Clamp32(static_cast<int64_t>(Rect.bottom) + dy);
}
