// The shape property list: pairs by id over the defaults of the shape-property table, the wrap polygon and its
// text, the switch between inline and floating, and the RTF property text.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "document/Clamp32.h"
#include "document/services/ModelLayoutServices.h"
#include "document/paragraphs/Par.h"
#include "document/shapes/DocGraphic.h"
#include "document/shapes/Shape.h"
#include "foundation/Constants.h"

const TPoint32 kDefaultWrapPolygon[4] = {{kWrapUnits, 0}, {kWrapUnits, kWrapUnits}, {0, kWrapUnits}, {0, 0}};

namespace {

constexpr int kMaxRtfDepth = 64;

bool IsUndefinedRect(const TRect& r) {
    return r.left == kUndefinedValue || r.top == kUndefinedValue || r.right == kUndefinedValue ||
           r.bottom == kUndefinedValue;
}

// part as a percentage of whole (whole > 0), rounded to nearest.
int32_t PercentOfSize(int32_t part, int32_t whole) {
    const int64_t n = static_cast<int64_t>(part) * 100;
    return Clamp32(n >= 0 ? (n + whole / 2) / whole : -((-n + whole / 2) / whole));
}

// ---- a small reader of the property text

void SkipSpaces(std::string_view s, size_t& i) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) ++i;
}

// A decimal integer with an optional sign; false when there is none or it does not fit in 32 bits.
bool ReadInt(std::string_view s, size_t& i, int32_t& value) {
    SkipSpaces(s, i);
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    const size_t start = i;
    int64_t v = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        v = v * 10 + (s[i++] - '0');
        if (v > static_cast<int64_t>(INT32_MAX) + 1) return false;
    }
    if (i == start) return false;
    v = negative ? -v : v;
    if (v < INT32_MIN || v > INT32_MAX) return false;
    value = static_cast<int32_t>(v);
    return true;
}

bool Expect(std::string_view s, size_t& i, char c) {
    SkipSpaces(s, i);
    if (i >= s.size() || s[i] != c) return false;
    ++i;
    return true;
}

// The index of the brace closing the group opened at open; npos when the text ends first or nests too deep.
size_t GroupEnd(std::string_view s, size_t open) {
    int depth = 0;
    for (size_t i = open; i < s.size(); ++i) {
        if (s[i] == '\\') {
            ++i;  // an escaped brace or backslash is text
        } else if (s[i] == '{') {
            if (++depth > kMaxRtfDepth) return std::string_view::npos;
        } else if (s[i] == '}') {
            if (--depth == 0) return i;
        }
    }
    return std::string_view::npos;
}

// True when a group opens at i with the control word (without its backslash), which ends there.
bool OpensGroup(std::string_view s, size_t i, std::string_view word) {
    if (i + 2 + word.size() > s.size() || s[i] != '{' || s[i + 1] != '\\') return false;
    if (s.substr(i + 2, word.size()) != word) return false;
    const size_t after = i + 2 + word.size();
    return after >= s.size() || !((s[after] >= 'a' && s[after] <= 'z') || (s[after] >= 'A' && s[after] <= 'Z'));
}

// The text of the first child group of [from, to) opened by the word: after the word and its delimiter space.
bool ChildGroupText(std::string_view s, size_t from, size_t to, std::string_view word, std::string_view& text) {
    for (size_t i = from; i < to; ++i) {
        if (s[i] == '\\') {
            ++i;
            continue;
        }
        if (s[i] != '{') continue;
        const size_t end = GroupEnd(s, i);
        if (end == std::string_view::npos || end > to) return false;
        if (OpensGroup(s, i, word)) {
            size_t start = i + 2 + word.size();
            if (start < end && s[start] == ' ') ++start;
            text = s.substr(start, end - start);
            return true;
        }
        i = end;
    }
    return false;
}

std::string_view Trimmed(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\r' || s[b] == '\n' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\r' || s[e - 1] == '\n' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}

bool BalancedText(std::string_view s) {
    int depth = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\') {
            ++i;
        } else if (s[i] == '{') {
            if (++depth > kMaxRtfDepth) return false;
        } else if (s[i] == '}') {
            if (--depth < 0) return false;
        }
    }
    return depth == 0;
}

}  // namespace

TShapeProps::TShapeProps() : FloatRect{kUndefinedValue, kUndefinedValue, kUndefinedValue, kUndefinedValue} {}

TShapeProps::~TShapeProps() = default;

void TShapeProps::Assign(const TShapeProps& other) {
    if (&other == this) return;
    NaturalWidth = other.NaturalWidth;
    NaturalHeight = other.NaturalHeight;
    ScaleX = other.ScaleX;
    ScaleY = other.ScaleY;
    UniformScale = other.UniformScale;
    CommonScale = other.CommonScale;
    LayoutKind = other.LayoutKind;
    WrapSide = other.WrapSide;
    ExtraData.Assign(other.ExtraData);
    ZOrder = other.ZOrder;
    FitToPage = other.FitToPage;
    ShapeId = other.ShapeId;
    FloatRect = other.FloatRect;
    pairs_ = other.pairs_;
}

bool TShapeProps::Equals(const TShapeProps& other) const {
    if (NaturalWidth != other.NaturalWidth || NaturalHeight != other.NaturalHeight || ScaleX != other.ScaleX ||
        ScaleY != other.ScaleY || UniformScale != other.UniformScale || CommonScale != other.CommonScale ||
        LayoutKind != other.LayoutKind || WrapSide != other.WrapSide || ZOrder != other.ZOrder ||
        FitToPage != other.FitToPage || ShapeId != other.ShapeId || !(FloatRect == other.FloatRect))
        return false;
    if (ExtraData.Length() != other.ExtraData.Length()) return false;
    if (ExtraData.Length() > 0 &&
        std::memcmp(ExtraData.Data(), other.ExtraData.Data(), static_cast<size_t>(ExtraData.Length())) != 0)
        return false;
    if (pairs_.size() != other.pairs_.size()) return false;
    for (size_t i = 0; i < pairs_.size(); ++i)
        if (pairs_[i].Id != other.pairs_[i].Id || pairs_[i].Value != other.pairs_[i].Value) return false;
    return true;
}

bool TShapeProps::HasProp(int32_t id) const {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), id,
                               [](const TShapePropPair& p, int32_t v) { return p.Id < v; });
    return it != pairs_.end() && it->Id == id;
}

int32_t TShapeProps::GetProp(int32_t id) const {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), id,
                               [](const TShapePropPair& p, int32_t v) { return p.Id < v; });
    return it != pairs_.end() && it->Id == id ? it->Value : GetShapePropDefault(id);
}

// fLockAspectRatio and fLayoutInCell are stored even at their defaults: their presence tells that the
// document set them.
void TShapeProps::SetProp(int32_t id, int32_t value) {
    const bool alwaysStored = id == spLockAspectRatio || id == spLayoutInCell;
    const bool remove = value == kUndefinedValue || (!alwaysStored && value == GetShapePropDefault(id));
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), id,
                               [](const TShapePropPair& p, int32_t v) { return p.Id < v; });
    if (it != pairs_.end() && it->Id == id) {
        if (remove)
            pairs_.erase(it);
        else
            it->Value = value;
    } else if (!remove) {
        pairs_.insert(it, TShapePropPair{id, value});
    }
}

void TShapeProps::RemoveProp(int32_t id) {
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), [id](const TShapePropPair& p) { return p.Id == id; }),
                 pairs_.end());
}

bool TShapeProps::HasWrapPolygon() const {
    const int32_t n = ExtraData.Length() / static_cast<int32_t>(sizeof(TPoint32));
    if (n < 3) return false;
    return !(n == 4 && std::memcmp(ExtraData.Data(), kDefaultWrapPolygon, sizeof kDefaultWrapPolygon) == 0);
}

// ExtraData may come from a reader or an undo record: a trailing partial vertex is ignored and the count
// bounded.
void TShapeProps::GetWrapPolygon(std::vector<TPoint32>& points) const {
    const int32_t n = std::min<int32_t>(ExtraData.Length() / static_cast<int32_t>(sizeof(TPoint32)),
                                        kMaxWrapPolygonPoints);
    if (n < 3) {
        points.assign(std::begin(kDefaultWrapPolygon), std::end(kDefaultWrapPolygon));
        return;
    }
    points.resize(static_cast<size_t>(n));
    std::memcpy(points.data(), ExtraData.Data(), static_cast<size_t>(n) * sizeof(TPoint32));
}

bool TShapeProps::SetWrapPolygon(const TPoint32* points, int count) {
    ExtraData.Clear();
    if (!points || count < 3 || count > kMaxWrapPolygonPoints) return false;
    for (int i = 0; i < count; ++i)
        if (std::abs(static_cast<int64_t>(points[i].x)) > kWrapCoordLimit ||
            std::abs(static_cast<int64_t>(points[i].y)) > kWrapCoordLimit)
            return false;
    ExtraData.SetData(points, count * static_cast<int32_t>(sizeof(TPoint32)));
    return true;
}

bool ParseWrapPolygonText(std::string_view text, std::vector<TPoint32>& points) {
    points.clear();
    size_t i = 0;
    int32_t elementSize = 0, count = 0;
    if (!ReadInt(text, i, elementSize) || !Expect(text, i, ';') || !ReadInt(text, i, count)) return false;
    // The element size of the drawing format's arrays: 8 for two 32-bit values, 4 or 0xFFF0 for two 16-bit.
    if (elementSize != 8 && elementSize != 4 && elementSize != 0xFFF0) return false;
    if (count < 3 || count > kMaxWrapPolygonPoints) return false;
    points.reserve(static_cast<size_t>(count));
    for (int32_t k = 0; k < count; ++k) {
        TPoint32 p{};
        if (!Expect(text, i, ';') || !Expect(text, i, '(') || !ReadInt(text, i, p.x) || !Expect(text, i, ',') ||
            !ReadInt(text, i, p.y) || !Expect(text, i, ')'))
            break;
        if (std::abs(static_cast<int64_t>(p.x)) > kWrapCoordLimit ||
            std::abs(static_cast<int64_t>(p.y)) > kWrapCoordLimit)
            break;
        points.push_back(p);
    }
    SkipSpaces(text, i);
    if (i < text.size() && text[i] == ';') ++i;
    SkipSpaces(text, i);
    if (static_cast<int32_t>(points.size()) != count || i != text.size()) {
        points.clear();
        return false;
    }
    return true;
}

std::string WrapPolygonToText(const std::vector<TPoint32>& points) {
    std::string text = "8;" + std::to_string(points.size());
    for (const TPoint32& p : points) text += ";(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return text;
}

// The polygon is written with the pairs (it lives in ExtraData), so that the text reads back whole.
std::string TShapeProps::ToRtfText() const {
    std::string text;
    for (const TShapePropPair& p : pairs_) {
        const std::string name = ShapePropIdToName(p.Id);
        if (name.empty()) continue;
        text += "{\\sp{\\sn " + name + "}{\\sv " + std::to_string(p.Value) + "}}";
    }
    if (HasWrapPolygon()) {
        std::vector<TPoint32> polygon;
        GetWrapPolygon(polygon);
        text += "{\\sp{\\sn pWrapPolygonVertices}{\\sv " + WrapPolygonToText(polygon) + "}}";
    }
    return text;
}

// The properties come out as those of the picture a reader makes of "{\pict{\*\picprop text}}": a new picture
// shape with the text's properties. Without the RTF reader only the property groups are read; values that are
// not numbers, names the table does not know and malformed polygons are skipped.
bool TShapeProps::ParseRtfText(std::string_view text) {
    if (const auto read = Answers<TShapeReaderServices>().firstShapeProps) {
        TShapeProps parsed;
        if (!read("{\\rtf1\\ansi{\\pict{\\*\\picprop" + std::string(text) + "}}}", parsed)) return false;
        Assign(parsed);
        return true;
    }
    if (!BalancedText(text)) return false;
    TShapeProps parsed;
    parsed.SetProp(spShapeType, kShapeTypePictureFrame);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
            continue;
        }
        if (!OpensGroup(text, i, "sp")) continue;
        const size_t end = GroupEnd(text, i);
        if (end == std::string_view::npos) return false;
        std::string_view name, value;
        if (ChildGroupText(text, i + 1, end, "sn", name) && ChildGroupText(text, i + 1, end, "sv", value)) {
            const int id = ShapePropNameToId(Trimmed(name));
            value = Trimmed(value);
            if (id == spWrapPolygonVertices) {
                std::vector<TPoint32> polygon;
                if (ParseWrapPolygonText(value, polygon))
                    parsed.SetWrapPolygon(polygon.data(), static_cast<int>(polygon.size()));
            } else if (id >= 0) {
                size_t k = 0;
                int32_t v = 0;
                if (ReadInt(value, k, v) && k == value.size()) parsed.SetProp(id, v);
            }
        }
        i = end;
    }
    Assign(parsed);
    return true;
}

// Going inline the picture's own size becomes the natural size and the floating size its scales; going
// floating the picture keeps its place on the line and gets the references of a picture positioned in the
// column at its paragraph. The layout kind follows the change (a floating kind already set is kept, else
// square), so the list never claims to be inline with a floating rectangle or the reverse.
void TShapeProps::ConvertLayout(TShape& shape, bool toFloating) {
    const bool floating = shape.Props->LayoutKind != lkInline;
    if (toFloating == floating) return;
    if (!toFloating) {
        for (const TShapeProp& p : kShapeProps)
            if (p.id != spLockAspectRatio) RemoveProp(p.id);
        int32_t w = 1440, h = 1440;
        {
            TPictureUse use(*shape.Picture);
            int32_t pw = 0, ph = 0;
            if (use.Loaded() && shape.Picture->GetPixelExtent(pw, ph)) {
                w = pw;
                h = ph;
            }
        }
        NaturalWidth = Clamp32(static_cast<int64_t>(w) * 15);
        NaturalHeight = Clamp32(static_cast<int64_t>(h) * 15);
        if (!IsUndefinedRect(FloatRect)) {
            if (NaturalWidth > 0) ScaleX = PercentOfSize(FloatRect.right - FloatRect.left, NaturalWidth);
            if (NaturalHeight > 0) ScaleY = PercentOfSize(FloatRect.bottom - FloatRect.top, NaturalHeight);
        }
        FloatRect = TRect{kUndefinedValue, kUndefinedValue, kUndefinedValue, kUndefinedValue};
        LayoutKind = lkInline;
        return;
    }
    SetProp(spShapeType, kShapeTypePictureFrame);
    int32_t x = 0, top = 0;
    if (Answers<TModelLayoutServices>().anchorPosition) Answers<TModelLayoutServices>().anchorPosition(shape, x, top);
    const int32_t sx = UniformScale ? CommonScale : ScaleX;
    const int32_t sy = UniformScale ? CommonScale : ScaleY;
    const int32_t w = Clamp32(static_cast<int64_t>(NaturalWidth) * sx / 100);
    const int32_t h = Clamp32(static_cast<int64_t>(NaturalHeight) * sy / 100);
    FloatRect = TRect{x, Clamp32(static_cast<int64_t>(top) - h), Clamp32(static_cast<int64_t>(x) + w), top};
    if (!HasProp(spPosH)) {
        const int8_t alignment = shape.AnchorPar ? shape.AnchorPar->Format.Alignment : 0;
        SetProp(spPosH, alignment == 1 ? 2 : alignment == 2 ? 3 : 0);
    }
    if (!HasProp(spPosV)) SetProp(spPosV, 0);
    if (!HasProp(spPosRelH)) SetProp(spPosRelH, 2);
    if (!HasProp(spPosRelV)) SetProp(spPosRelV, 2);
    if (!HasProp(spLayoutInCell)) SetProp(spLayoutInCell, 1);
    if (UniformScale) {
        ScaleX = ScaleY = CommonScale;
        UniformScale = 0;
    }
    if (LayoutKind == lkInline) LayoutKind = lkSquare;
}
