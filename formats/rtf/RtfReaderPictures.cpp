// The RTF reader's pictures and shapes: \pict as an inline picture or as the picture of a \shp, picture
// bullets, shape properties and text boxes (whose text is read as ordinary paragraphs).
#include <algorithm>
#include <cstring>
#include <string>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/paragraphs/Par.h"
#include "document/shapes/DocGraphic.h"
#include "document/shapes/PictureBudget.h"
#include "document/shapes/Shape.h"
#include "formats/DocOpen.h"
#include "formats/rtf/RtfReaderInternal.h"
#include "foundation/streams/ByteReader.h"
#include "foundation/Constants.h"

namespace {

constexpr int32_t kPropShapeType = spShapeType, kPropPib = spPib, kPropWrapPolygon = spWrapPolygonVertices;
// Shape types the reader tells apart: ReadShape keeps a shape only when its type is 75, and
// ReadShapeText reads text only when it is 202.
constexpr int32_t kShapePictureFrame = 75, kShapeTextBox = 202;
// Compared with the type of the last open object: in such a field ReadPict skips a picture that
// has no \shp around it, and ReadShape places its shape inline.
constexpr uint8_t kFieldShape = 95;

// Picture kinds named by the \pict words.
enum : uint8_t { kPictNone, kPictEmf, kPictWmf, kPictPng, kPictJpeg };

// The pixel size a PNG's header gives; false when the bytes are no PNG.
bool PngPixelSize(const std::vector<uint8_t>& data, int32_t& width, int32_t& height) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 13, 10, 26, 10};
    TByteReader r(data.data(), data.size());
    const uint8_t* signature = r.BytesAt(0, sizeof kSignature);
    // After the 8 signature bytes come the first chunk's 4-byte length and 4-byte name, so the
    // big-endian width stands at 16 and the height at 20. r.Ok() judges the three reads together,
    // before the signature pointer is used.
    const uint32_t w = r.U32BEAt(16), h = r.U32BEAt(20);
    if (!r.Ok() || !std::equal(kSignature, kSignature + 8, signature)) return false;
    // ReadPictData multiplies a pixel size by 15, so a side above 0x7FFFFFFF / 15 = 143165576
    // would overflow int32_t.
    if (w == 0 || h == 0 || w > 0x7FFFFFFF / 15 || h > 0x7FFFFFFF / 15) return false;
    width = static_cast<int32_t>(w);
    height = static_cast<int32_t>(h);
    return true;
}

// The pixel size of a JPEG's first frame header.
bool JpegPixelSize(const std::vector<uint8_t>& data, int32_t& width, int32_t& height) {
    TByteReader r(data.data(), data.size());
    if (data.size() < 4 || r.U16BEAt(0) != 0xFFD8) return false;
    size_t at = 2;
    // The furthest read of a step is the two bytes at at + 7, which this bound keeps inside the
    // data.
    while (at + 9 < data.size()) {
        if (r.U8At(at) != 0xFF) return false;
        const uint8_t marker = r.U8At(at + 1);
        const size_t length = r.U16BEAt(at + 2);
        // Markers C0 to CF are frame headers except C4, C8 and CC. Behind the marker and the
        // length stands one precision byte, then the height and the width.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            height = r.U16BEAt(at + 5);
            width = r.U16BEAt(at + 7);
            return width > 0 && height > 0;
        }
        // The length counts its own two bytes but not the marker's two: a segment at 2 with length
        // 16 is followed by one at 20. Even a length of 0 moves on by 2, so the loop ends.
        at += 2 + length;
    }
    return false;
}

}  // namespace

// ReadShape and ReadPict set Shape while they read their group, and ReadShapeText clears it while
// it reads a box's text.
bool TRtfReader::ShapeIsCurrent() const {
    return Shape != nullptr;
}

// Pairs of hexadecimal digits up to the closing brace, which is consumed; a broken pair ends the data.
size_t TRtfReader::ReadHexData(std::vector<uint8_t>& out) {
    out.clear();
    while (Ensure(1)) {
        const uint8_t c = *In.Cur;
        if (c == '}') {
            Skip(1);
            break;
        }
        // HexDigitValues gives 255 for a byte that is no hex digit; the digits "4A" become 4 << 4
        // | 10 = 0x4A.
        const uint8_t hi = HexDigitValues[c];
        if (hi == 255) {
            Skip(1);  // a line break or a space between pairs
            continue;
        }
        const int next = PeekAt(1);
        if (next < 0 || HexDigitValues[next] == 255) {
            // A broken pair ends the data; the group is skipped to its end.
            Skip(1);
            SkipGroupFromInside();
            break;
        }
        out.push_back(static_cast<uint8_t>(hi << 4 | HexDigitValues[next]));
        Skip(2);
        MaybeRefill();
    }
    return out.size();
}

// The body of \pict: the kind, the sizes and the data. True when a picture was taken.
bool TRtfReader::ReadPictData(TShape& shape) {
    uint8_t kind = kPictNone;
    int32_t goalWidth = 0, goalHeight = 0;
    bool haveData = false;
    // Both buffers are members that outlive a picture, so whatever an earlier one left has to go
    // first.
    PictureData.clear();
    JpegData.clear();
    while (Ensure(1)) {
        const uint8_t c = *In.Cur;
        if (c == '}') {
            Skip(1);
            break;
        }
        if (c == '{') {
            const char* p = reinterpret_cast<const char*>(In.Cur);
            const char* end = reinterpret_cast<const char*>(In.End);
            Ensure(16);
            int word = kRtfNoWord;
            if (IsRtfIgnorableGroup(p, end) && end - p > 4 && p[3] == '\\') {
                const char* w = p + 4;
                TRtfTokenRec t;
                ScanRtfControlWord(w, end, t, true);
                word = LookupRtfControlWord(t);
            }
            if (word == rw_jpegdata) {
                // Moves past "{\*" so that ScanWord takes "\jpegdata" itself. The bytes read here
                // win over the plain hex data below, as long as the kind stays JPEG.
                Skip(3);
                TRtfTokenRec token;
                ScanWord(token);
                ReadHexData(JpegData);
                kind = kPictJpeg;
            } else if (word == rw_picprop) {
                ReadDestination(rw_picprop);
            } else {
                SkipGroup();
            }
        } else if (AtControlWord()) {
            TRtfTokenRec token;
            ScanWord(token);
            const int32_t n = RtfTokenParam(token);
            switch (LookupRtfControlWord(token)) {
                case rw_emfblip: kind = kPictEmf; break;
                case rw_wmetafile: kind = kPictWmf; break;
                case rw_pngblip: kind = kPictPng; break;
                case rw_jpegblip: kind = kPictJpeg; break;
                case rw_picwgoal: goalWidth = n; break;
                case rw_pichgoal: goalHeight = n; break;
                case rw_picscalex: shape.Props->ScaleX = std::clamp(n, 1, 1000); break;
                case rw_picscaley: shape.Props->ScaleY = std::clamp(n, 1, 1000); break;
                case rw_zoomtofitpage: shape.Props->FitToPage = 1; break;
                default:
                    // \bin is followed by a counted run of raw bytes in which a brace or a
                    // backslash means nothing, so the run is passed by its count and not scanned.
                    if (IsRtfBinWord(token)) {
                        if (!token.Negative) SkipBytes(token.Magnitude);  // binary data is not supported
                        kind = kPictNone;
                    }
            }
        } else if (c == '\\') {
            Skip(std::min<size_t>(2, Avail()));
        } else if (HexDigitValues[c] != 255) {
            // ReadHexData consumes the closing brace of \pict itself, so the loop must end here
            // and not look for another.
            haveData = ReadHexData(PictureData) > 0;
            break;
        } else {
            Skip(1);
        }
        MaybeRefill();
    }
    // A horizontal line is known by its properties and needs no picture data, hence the test
    // before the data is asked for.
    if (shape.IsHorizontalLine()) {
        shape.SetColorPicture();
        return true;
    }
    if (kind == kPictNone || (!haveData && JpegData.empty())) return false;
    TDocGraphic& g = *shape.Picture;
    const std::vector<uint8_t>& bytes = kind == kPictJpeg && !JpegData.empty() ? JpegData : PictureData;
    if (bytes.size() > 0x7FFFFFFF) return false;
    if (!g.AttachFile(std::string(), bytes.data(), static_cast<int32_t>(bytes.size()))) return false;
    g.SetKind(kind == kPictPng ? pkPng : kind == kPictJpeg ? pkJpeg : pkMetafile);
    // Without a usable goal size the picture is measured in pixels, and a pixel is taken as 15
    // twips: 200 pixels give 3000. The scales read from the file go back to 100. A metafile is
    // marked loaded, in the comma expression, before GetPixelExtent measures it.
    if (goalWidth <= 0 || goalHeight <= 0) {
        int32_t w = 0, h = 0;
        const bool known = kind == kPictPng    ? PngPixelSize(bytes, w, h)
                           : kind == kPictJpeg ? JpegPixelSize(bytes, w, h)
                                               : (g.SetUnloaded(false), g.GetPixelExtent(w, h));
        if (!known) return false;
        shape.Props->ScaleX = shape.Props->ScaleY = 100;
        goalWidth = w * 15;
        goalHeight = h * 15;
    }
    shape.Props->NaturalWidth = goalWidth;
    shape.Props->NaturalHeight = goalHeight;
    // Over the memory budget the picture stays in the document but is marked unloaded. This comes
    // after the measuring, which marks a metafile loaded.
    if (PictureMemoryExceeded()) g.SetUnloaded(true);
    JpegData.clear();
    JpegData.shrink_to_fit();
    return true;
}

void TRtfReader::ReadPict() {
    // Without a current shape the picture is a shape of its own, which is made and placed or
    // deleted here; otherwise it is just the picture of the \shp that ReadShape is reading and
    // owns.
    const bool own = Shape == nullptr;
    if (own && Ctx.OpenObjects && Ctx.OpenObjects->Count() > 0 &&
        static_cast<TField*>(Ctx.OpenObjects->Last())->Type == kFieldShape &&
        static_cast<TField*>(Ctx.OpenObjects->Last())->Kind == fkField) {
        SkipGroupFromInside();
        return;
    }
    TShape* shape = own ? new TShape(&Doc) : Shape;
    bool taken = false;
    // The picture's own "\*\picprop" properties (a horizontal line's, say) land on it.
    TShape* const outer = Shape;
    Shape = shape;
    try {
        taken = ReadPictData(*shape);
    } catch (...) {
        Shape = outer;
        if (own) delete shape;
        throw;
    }
    Shape = outer;
    // The group has been read either way, so the cursor is right for what follows. A \shp's shape
    // is not deleted here: pkNone tells ReadShape to drop it.
    if (!taken || (own && SkipText)) {
        if (own) delete shape;
        else shape->Picture->SetKind(pkNone);
        return;
    }
    if (!own) return;
    Doc.AddShape(shape);
    // \levelpicture picks a bullet by its position in PictureBullets, so the list keeps the
    // reading order; no character goes into the text.
    if (Flags & rfListPictures)
        PictureBullets.Add(shape);
    else
        Par->AppendObjectChar(ckAnchoredObject, shape->Handle());
}

void TRtfReader::ReadShape() {
    if (ShapesSuppressed()) {
        ReadGroupBody(true);
        return;
    }
    TShape* savedShape = Shape;
    Flags |= rfInShape;
    auto* shape = new TShape(&Doc);
    // Removed so that the test after the body sees a type given by the file and not one from the
    // constructor.
    shape->Props->RemoveProp(kPropShapeType);
    Shape = shape;
    try {
        ReadGroupBody(true);
    } catch (...) {
        Shape = savedShape;
        delete shape;
        throw;
    }
    Shape = savedShape;
    Flags &= static_cast<uint16_t>(~rfInShape);
    // A text box ends here too: ReadShapeText has already put its text into the document.
    if (shape->Props->GetProp(kPropShapeType) != kShapePictureFrame || shape->Picture->GetKind() == pkNone) {
        delete shape;
        return;
    }
    if (Ctx.OpenObjects && Ctx.OpenObjects->Count() > 0 &&
        static_cast<TField*>(Ctx.OpenObjects->Last())->Type == kFieldShape) {
        shape->Props->LayoutKind = lkInline;
        Doc.AddShape(shape);
        Par->AppendObjectChar(ckAnchoredObject, shape->Handle());
        return;
    }
    if (shape->Props->LayoutKind <= 0) shape->Props->LayoutKind = 2;
    if (Flags & rfInHeaderFooter) shape->Layer = kHeaderFooterLayer;
    Doc.AddShape(shape);
    // A shape outside a shape field hangs on an anchor field: a start and an end mark in the
    // paragraph with nothing between them, linked to the shape.
    auto* anchor = new TField;
    anchor->Kind = fkObjectAnchor;
    Doc.Fields.Add(anchor);
    LinkAnchorField(anchor, shape);
    Par->AppendFieldMark(ckFieldStart, anchor->Handle());
    Par->AppendFieldMark(ckFieldEnd, anchor->Handle());
}

void TRtfReader::ReadShapeValue() {
    int id = -1;
    // ShapePropName comes from the \sn group read before this \sv. Without a current shape the
    // picture property alone passes the tests below; its value is a \pict group and is therefore
    // read as a body, not as text.
    if (Shape || ShapesSuppressed()) id = ShapePropNameToId(ShapePropName);
    if (ShapesSuppressed() && !(Flags & rfPictureProps) && id != kPropPib) id = -1;
    if (id < 0 || (!Shape && id != kPropPib)) {
        SkipGroupFromInside();
        return;
    }
    if (id == kPropPib) {
        ReadGroupBody(false);
        return;
    }
    std::string text;
    ReadGroupText(&text, nullptr, 0);
    Skip(1);
    if (id == kPropWrapPolygon) {
        std::vector<TPoint32> points;
        size_t at = 0;
        // Takes the "(x,y)" pairs and ignores what stands between them:
        // "4;(0,0);(0,90);(90,90);(0,0)" gives four points, and the closing one is dropped below.
        // Pairs after the 4096th point are passed over.
        while ((at = text.find('(', at)) != std::string::npos) {
            const size_t close = text.find(')', at);
            if (close == std::string::npos) break;
            const std::string pair = text.substr(at + 1, close - at - 1);
            const size_t comma = pair.find(',');
            at = close;
            if (comma == std::string::npos || points.size() >= 4096) continue;
            char* endX = nullptr;
            char* endY = nullptr;
            const long x = std::strtol(pair.c_str(), &endX, 10);
            const long y = std::strtol(pair.c_str() + comma + 1, &endY, 10);
            // The x must end exactly at the comma and the y at the end of the pair, so "(12a,5)"
            // is left out and the other points stay.
            if (endX != pair.c_str() + comma || *endY != 0 || endX == pair.c_str()) continue;
            points.push_back({static_cast<int32_t>(x), static_cast<int32_t>(y)});
        }
        // A polygon written closed repeats its first point at the end; the model's polygon is open.
        if (points.size() > 3 && points.back().x == points.front().x && points.back().y == points.front().y)
            points.pop_back();
        if (!points.empty()) Shape->Props->SetWrapPolygon(points.data(), static_cast<int>(points.size()));
        return;
    }
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // The whole text has to be a number: "12" is set, "12pt" leaves the property as it was.
    if (end != text.c_str() && *end == 0) Shape->Props->SetProp(id, static_cast<int32_t>(v));
}

// A text box's paragraphs become ordinary paragraphs of the text; the box itself is dropped by ReadShape.
void TRtfReader::ReadShapeText() {
    // The type must have been read before \shptxt, since the text is skipped when no type 202 is
    // known yet.
    if (!Shape || Shape->Props->GetProp(kPropShapeType) != kShapeTextBox) {
        SkipGroupFromInside();
        return;
    }
    // While this flag is set, \cellx and \row do nothing and CellEnd makes an ordinary paragraph
    // end, so a table in the box becomes plain paragraphs.
    TStateFlagScope noTables(Doc, sfReadNoTables, true);
    const int8_t inTable = Par->Format.InTable;
    TShape* saved = Shape;
    Shape = nullptr;  // the text's own pictures are inline pictures
    PushState();
    // The box may stand in the middle of a table row. That row's definitions and cell count are
    // set aside, so table words in the box cannot change them.
    const TRtfTableContext table = SaveTableContext();
    ReadGroupBody(false);
    Par->Format.InTable = inTable;
    RestoreTableContext(table);
    PopState();
    Par->Format.InTable = inTable;
    Shape = saved;
}
