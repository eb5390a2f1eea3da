// The Picture dialog's rules. Sizes are twips, scales percent; a floating picture's size is its rectangle, an
// inline picture's its natural size times its scale.
#include "dialogs/insert/PictureFormatRules.h"

#include <algorithm>
#include <cmath>

#include "foundation/Constants.h"
#include "foundation/numbers/Format.h"

namespace {

// Works out picture formatting on TShapeProps records without touching a window. A constant table
// translates between wrap styles and the stored layout kind, and the merge function boils several
// pictures down to one base copy plus marks for what differs from it. The four size setters share
// one path: give an inline picture separate scales, change one dimension, then let the locked
// partner follow the aspect ratio the caller passes in. Nothing is remembered between calls, so
// the caller has to take that ratio before the edit changes the size.
struct TStyleRow {
    const char* caption;
    int32_t kind;
    bool behind;
};
// Indexed by TWrapStyle, so the rows must stay in the order of the enum. lkNoWrap occurs twice,
// and the behind column alone tells those two rows apart.
const TStyleRow kStyles[kWrapStyleCount] = {
    {"&In line\rwith text", lkInline, false}, {"S&quare", lkSquare, false},
    {"Ti&ght", lkTight, false},               {"Thro&ugh", lkThrough, false},
    {"T&op and\rbottom", lkTopAndBottom, false}, {"Behin&d\rtext", lkNoWrap, true},
    {"In &front\rof text", lkNoWrap, false},
};

bool Floating(const TShapeProps& p) { return p.LayoutKind != lkInline; }

// While UniformScale is set, ScaleX and ScaleY are ignored, so read an inline picture's scale
// through these two helpers.
int32_t EffectiveScaleX(const TShapeProps& p) { return p.UniformScale ? p.CommonScale : p.ScaleX; }
int32_t EffectiveScaleY(const TShapeProps& p) { return p.UniformScale ? p.CommonScale : p.ScaleY; }

// An inline picture scaled uniformly gets its two scales before one of them is edited.
void SeparateScales(TShapeProps& p) {
    // Without this copy an edit of ScaleX would have no effect, because EffectiveScaleX would go
    // on returning CommonScale.
    if (Floating(p) || !p.UniformScale) return;
    p.ScaleX = p.ScaleY = p.CommonScale;
    p.UniformScale = 0;
}

// The result is 64 bits wide so that the difference of two far apart coordinates cannot overflow.
int64_t Coord(int32_t v) { return v == kUndefinedValue ? 0 : v; }

int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, -0x7FFFFFFF, 0x7FFFFFFF));
}

// Raises 3 to 5, for example, but does not apply kMaxPictureScale.
int32_t AtLeastMinScale(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, kMinPictureScale, 0x7FFFFFFF)); }

// The locked partner of a horizontal change.
void FollowWidth(TShapeProps& p, double aspect) {
    // The ratio is a divisor below, so zero or a negative value must not get past this line.
    if (!p.GetProp(spLockAspectRatio) || aspect <= 0) return;
    if (Floating(p)) {
        const int64_t width = Coord(p.FloatRect.right) - Coord(p.FloatRect.left);
        // The top edge stays and the bottom moves: a width of 3000 at a ratio of 1.5 gives a
        // height of 2000.
        p.FloatRect.bottom = Clamp32(Coord(p.FloatRect.top) + std::llround(static_cast<double>(width) / aspect));
    } else if (p.NaturalHeight > 0) {
        // Natural width times percent is the width in hundredths of a twip. With a natural size of
        // 3000 x 2000, ScaleX 50 and a ratio of 1.5 this is 150000 / 3000, so ScaleY becomes 50.
        // The cast below drops any fraction.
        const double v = std::round(static_cast<double>(p.NaturalWidth) * p.ScaleX) / (p.NaturalHeight * aspect);
        p.ScaleY = AtLeastMinScale(static_cast<int64_t>(v));
    }
}

// Mirror of FollowWidth: the height leads, the left edge stays and the ratio multiplies instead of
// dividing.
void FollowHeight(TShapeProps& p, double aspect) {
    if (!p.GetProp(spLockAspectRatio) || aspect <= 0) return;
    if (Floating(p)) {
        const int64_t height = Coord(p.FloatRect.bottom) - Coord(p.FloatRect.top);
        p.FloatRect.right = Clamp32(Coord(p.FloatRect.left) + std::llround(static_cast<double>(height) * aspect));
    } else if (p.NaturalWidth > 0) {
        const double v = std::round(static_cast<double>(p.NaturalHeight) * p.ScaleY * aspect) / p.NaturalWidth;
        p.ScaleX = AtLeastMinScale(static_cast<int64_t>(v));
    }
}

// Any kind other than PNG and JPEG reads as a metafile, pkNone included.
const char* KindName(TPictureKind kind) {
    switch (kind) {
        case pkPng: return "PNG";
        case pkJpeg: return "JPEG";
        default: return "metafile";
    }
}

}  // namespace

const char* WrapStyleCaption(int style) { return style >= 0 && style < kWrapStyleCount ? kStyles[style].caption : ""; }

// The preview pictures are drawn in the buttons' order.
int WrapStylePicture(int style) { return style >= 0 && style < kWrapStyleCount ? style : 0; }

int WrapStyleOf(const TShapeProps& props) {
    const bool behind = props.HasProp(spBehindDocument) && props.GetProp(spBehindDocument) != 0;
    // The behind flag decides only between the two lkNoWrap rows; a Square picture that carries
    // the flag is still Square.
    for (int s = 0; s < kWrapStyleCount; ++s)
        if (kStyles[s].kind == props.LayoutKind && (props.LayoutKind != lkNoWrap || kStyles[s].behind == behind))
            return s;
    // A layout kind that is not in the table is shown as Square.
    return wstSquare;
}

void SetWrapStyle(TShapeProps& props, int style) {
    if (style < 0 || style >= kWrapStyleCount) return;
    props.LayoutKind = kStyles[style].kind;
    // Removing the property is enough for "In front of text", since WrapStyleOf takes a missing
    // property as not behind.
    if (style == wstTight || style == wstThrough || style == wstBehindText)
        props.SetProp(spBehindDocument, 1);
    else
        props.RemoveProp(spBehindDocument);
}

const std::vector<TPositionReference>& HorizontalReferences() {
    // Row and code are different numbers because code 3 is skipped: "Left margin" is row 3 but
    // stores 4.
    static const std::vector<TPositionReference> list = {
        {"Margin", 0},      {"Page", 1},          {"Column", 2},         {"Left margin", 4},
        {"Right margin", 5}, {"Inside margin", 6}, {"Outside margin", 7},
    };
    return list;
}

const std::vector<TPositionReference>& VerticalReferences(bool absolute) {
    static const std::vector<TPositionReference> withParagraph = {
        {"Margin", 0},        {"Page", 1},          {"Paragraph", 2},     {"Top margin", 4},
        {"Bottom margin", 5}, {"Inside margin", 6}, {"Outside margin", 7},
    };
    // Without "Paragraph" the later rows move up: row 2 is "Top margin" (4) here and "Paragraph"
    // (2) in the other list. A row must be turned into a code with the same list that filled the
    // box.
    static const std::vector<TPositionReference> aligned = {
        {"Margin", 0},        {"Page", 1},          {"Top margin", 4},
        {"Bottom margin", 5}, {"Inside margin", 6}, {"Outside margin", 7},
    };
    return absolute ? withParagraph : aligned;
}

int ReferenceRow(const std::vector<TPositionReference>& list, int32_t code) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].code == code) return static_cast<int>(i);
    return -1;
}

const std::vector<int32_t>& MergedPropertyIds() {
    // An id missing here never gets into mixedIds, so a control showing that property would
    // present the base picture's value as common to all.
    static const std::vector<int32_t> ids = {916, 917, 918, 900, 902, 903, 901, 954, 443, 948, 385, 944,
                                             508, 120, 947, 946, 915, 260, 911, 912, 914, 913, 899, 1};
    return ids;
}

void ShownPictureSize(const TShapeProps& p, int32_t& width, int32_t& height, int32_t& scaleX, int32_t& scaleY) {
    if (Floating(p)) {
        width = Clamp32(Coord(p.FloatRect.right) - Coord(p.FloatRect.left));
        height = Clamp32(Coord(p.FloatRect.bottom) - Coord(p.FloatRect.top));
        // A width of 1500 on a natural width of 3000 gives 50. The product is formed in 64 bits,
        // and a picture without a natural size reports 100 instead of dividing by zero.
        scaleX = p.NaturalWidth > 0 ? Clamp32(int64_t{width} * 100 / p.NaturalWidth) : 100;
        scaleY = p.NaturalHeight > 0 ? Clamp32(int64_t{height} * 100 / p.NaturalHeight) : 100;
    } else {
        scaleX = EffectiveScaleX(p);
        scaleY = EffectiveScaleY(p);
        width = Clamp32(int64_t{p.NaturalWidth} * scaleX / 100);
        height = Clamp32(int64_t{p.NaturalHeight} * scaleY / 100);
    }
}

void MergePictureProps(const std::vector<TShapeProps*>& pictures, TMergedPictureProps& m) {
    // With no pictures m keeps its defaults.
    if (pictures.empty()) return;
    const TShapeProps* base = pictures.front();
    // A floating base is preferred because an inline picture has no position to show in the
    // placement controls.
    for (const TShapeProps* p : pictures)
        if (Floating(*p)) {
            base = p;
            break;
        }
    m.props.Assign(*base);
    ShownPictureSize(*base, m.width, m.height, m.scaleX, m.scaleY);
    const int baseStyle = WrapStyleOf(*base);
    for (const TShapeProps* p : pictures) {
        // Stands before the skip of the base, so that an inline base is counted too.
        if (!Floating(*p)) ++m.inlineCount;
        if (p == base) continue;
        // The second test is needed because WrapStyleOf maps unknown kinds to Square, which would
        // hide a difference between such a kind and a real Square.
        if (WrapStyleOf(*p) != baseStyle || p->LayoutKind != base->LayoutKind) m.mixed |= mpvKind;
        if (p->WrapSide != base->WrapSide) m.mixed |= mpvSide;
        // Only floating pictures have a place to compare.
        if (Floating(*p) && Floating(*base)) {
            if (p->FloatRect.left != base->FloatRect.left) m.mixed |= mpvLeft;
            if (p->FloatRect.top != base->FloatRect.top) m.mixed |= mpvTop;
        }
        if ((p->FitToPage != 0) != (base->FitToPage != 0)) m.mixed |= mpvZoom;
        int32_t w = 0, h = 0, sx = 0, sy = 0;
        // Shown sizes are compared, not stored ones, so a floating and an inline picture that
        // appear equally large do not count as mixed.
        ShownPictureSize(*p, w, h, sx, sy);
        if (w != m.width) m.mixed |= mpvWidth;
        if (h != m.height) m.mixed |= mpvHeight;
        if (sx != m.scaleX) m.mixed |= mpvScaleX;
        if (sy != m.scaleY) m.mixed |= mpvScaleY;
        // A property present in one picture and absent in the other is a difference even if
        // GetProp returns the same for both.
        for (int32_t id : MergedPropertyIds())
            if (p->HasProp(id) != base->HasProp(id) || p->GetProp(id) != base->GetProp(id)) m.mixedIds.insert(id);
    }
}

double PictureAspectRatio(const TShapeProps& p) {
    double w = 0, h = 0;
    if (Floating(p)) {
        w = static_cast<double>(Coord(p.FloatRect.right) - Coord(p.FloatRect.left));
        h = static_cast<double>(Coord(p.FloatRect.bottom) - Coord(p.FloatRect.top));
    } else {
        // The factor 100 of the percentages cancels out in the ratio: 3000 x 2000 at 50 % and 100
        // % gives 150000 / 200000 = 0.75.
        w = static_cast<double>(p.NaturalWidth) * EffectiveScaleX(p);
        h = static_cast<double>(p.NaturalHeight) * EffectiveScaleY(p);
    }
    return w > 0 && h > 0 ? w / h : 1.0;
}

void SetPictureWidth(TShapeProps& p, int32_t twips, double aspect) {
    SeparateScales(p);
    if (Floating(p)) {
        // The left edge is the fixed one, so a new width never changes the horizontal offset.
        p.FloatRect.right = Clamp32(Coord(p.FloatRect.left) + twips);
    } else {
        // Without a natural width no scale can be worked out, so both scales stay as they are.
        if (p.NaturalWidth <= 0) return;
        // Whole percents are kept, so the shown width can differ from the typed one: 1000 on a
        // natural 3000 gives 33 %, which is shown as 990.
        p.ScaleX = AtLeastMinScale(int64_t{twips} * 100 / p.NaturalWidth);
    }
    FollowWidth(p, aspect);
}

void SetPictureHeight(TShapeProps& p, int32_t twips, double aspect) {
    SeparateScales(p);
    if (Floating(p)) {
        p.FloatRect.bottom = Clamp32(Coord(p.FloatRect.top) + twips);
    } else {
        // Leaves before FollowHeight, so the horizontal scale stays as well.
        if (p.NaturalHeight <= 0) return;
        p.ScaleY = AtLeastMinScale(int64_t{twips} * 100 / p.NaturalHeight);
    }
    FollowHeight(p, aspect);
}

void SetPictureScaleX(TShapeProps& p, int32_t percent, double aspect) {
    // For a floating picture the percentage is turned into a rectangle width, because its scales
    // do not determine its size.
    SeparateScales(p);
    if (Floating(p))
        p.FloatRect.right = Clamp32(Coord(p.FloatRect.left) + int64_t{percent} * p.NaturalWidth / 100);
    else
        p.ScaleX = percent;
    FollowWidth(p, aspect);
}

void SetPictureScaleY(TShapeProps& p, int32_t percent, double aspect) {
    SeparateScales(p);
    if (Floating(p))
        p.FloatRect.bottom = Clamp32(Coord(p.FloatRect.top) + int64_t{percent} * p.NaturalHeight / 100);
    else
        p.ScaleY = percent;
    FollowHeight(p, aspect);
}

std::string SpaceGrouped(int64_t n) {
    std::string digits = std::to_string(n < 0 ? -n : n);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A space goes in wherever a multiple of three digits is left: 1234567 has six left at
        // index 1 and three at index 4, giving "1 234 567".
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
        out += digits[i];
    }
    return n < 0 ? "-" + out : out;
}

std::string PictureInfoText(const std::vector<TPictureFileFacts>& pictures) {
    int counts[3] = {0, 0, 0};  // JPEG, PNG, metafile: the order several kinds are listed in
    int64_t bytes = 0;
    // Starts true for a non-empty list; one metafile, unknown size or size unlike the first
    // picture's turns it off for good.
    bool pixelLine = !pictures.empty();
    for (const TPictureFileFacts& p : pictures) {
        ++counts[p.kind == pkJpeg ? 0 : p.kind == pkPng ? 1 : 2];
        bytes += p.bytes;
        if (p.kind != pkPng && p.kind != pkJpeg) pixelLine = false;
        if (p.pixelWidth <= 0 || p.pixelHeight <= 0 || p.pixelWidth != pictures.front().pixelWidth ||
            p.pixelHeight != pictures.front().pixelHeight)
            pixelLine = false;
    }
    const int kinds = (counts[0] > 0) + (counts[1] > 0) + (counts[2] > 0);
    std::string names;
    if (kinds == 1) {
        names = KindName(pictures.front().kind);
    } else {
        // Must list the kinds in the order of the slots in counts. An empty picture list also
        // comes this way and leaves names empty.
        const TPictureKind order[3] = {pkJpeg, pkPng, pkMetafile};
        for (int i = 0; i < 3; ++i) {
            if (counts[i] == 0) continue;
            if (!names.empty()) names += ", ";
            names += Format("%s (%d)", {std::string(KindName(order[i])), counts[i]});
        }
    }
    const std::string pixels =
        pixelLine ? Format("Original size in pixels: %s x %s", {SpaceGrouped(pictures.front().pixelWidth),
                                                                SpaceGrouped(pictures.front().pixelHeight)})
                  : std::string();
    return Format("%s: %s\r\r%s: %s bytes\r\r%s",
                  {std::string(kinds > 1 ? "Graphic formats" : "Graphic format"), names,
                   std::string(pictures.size() > 1 ? "Total graphic file size" : "Graphic file size"),
                   SpaceGrouped(bytes), pixels});
}
