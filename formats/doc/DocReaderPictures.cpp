// Inline pictures of Word binary files: a PICF in the data stream, followed by a Windows metafile (Word 6 mapping
// modes 1 to 8) or by Office drawing records whose blip store entry holds the picture. Every record stays within
// its parent, a zero length ends the walk, and an inflated metafile never grows past its header's size or the
// picture budget.
#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/paragraphs/Par.h"
#include "document/shapes/DocGraphic.h"
#include "document/shapes/PictureBudget.h"
#include "document/shapes/Shape.h"
#include "formats/doc/DocReaderInternal.h"
#include "foundation/zip/Compression.h"
#include "foundation/streams/Stream.h"
#include "graphics/Png.h"

namespace {

// The most an inflated metafile may take, whatever its header claims.
constexpr uint32_t kMaxInflated = 64u << 20;

// Deflated metafile data inflated to at most limit bytes; empty when it is corrupt or larger.
std::vector<uint8_t> Inflate(const uint8_t* p, size_t n, uint32_t limit) {
    std::vector<uint8_t> out;
    TMemoryStream source;
    source.Write(p, static_cast<int32_t>(n));
    source.Seek(0, 0);
    TZDecompressionStream z(source);
    uint8_t buffer[16384];
    for (;;) {
        const int32_t got = z.Read(buffer, sizeof buffer);
        if (got < 0) return {};
        if (got == 0) break;
        if (out.size() + static_cast<size_t>(got) > limit) return {};
        out.insert(out.end(), buffer, buffer + got);
    }
    return out;
}

struct TBlip {
    std::vector<uint8_t> bytes;
    TPictureKind kind = pkNone;
};

// A packed DIB as PNG bytes; empty when the bitmap cannot be loaded.
std::vector<uint8_t> DibToPng(const uint8_t* p, size_t n) {
    try {
        TMemoryStream in;
        in.Write(p, static_cast<int32_t>(std::min<size_t>(n, INT32_MAX)));
        in.MoveTo(0);
        TPNGImage image;
        image.LoadFromPackedDib(in, in.Size());
        TMemoryStream out;
        image.SaveToStream(out);
        const auto* bytes = static_cast<const uint8_t*>(out.Memory());
        return std::vector<uint8_t>(bytes, bytes + out.Size());
    } catch (...) {
        return {};
    }
}

// A blip record at p (its 8-byte header first), n bytes in all.
TBlip LoadBlip(const uint8_t* p, size_t n) {
    TBlip blip;
    TByteReader c(p, n);
    const uint16_t verInst = c.U16At(0), type = c.U16At(2);
    const uint32_t length = c.U32At(4);
    if (!c.Ok() || length > n - 8) return blip;
    const uint16_t instance = verInst >> 4;
    size_t at = 8 + 16;
    switch (type) {
        case 0xF01A: case 0xF01B: {  // EMF, WMF: a 34-byte metafile header, byte 32 the compression
            if (instance != (type == 0xF01A ? 0x3D4 : 0x216)) at += 16;
            const size_t header = at;
            at += 34;
            if (at > 8 + length) return blip;
            const uint32_t size = c.U32At(header);
            const uint8_t compression = c.U8At(header + 32);
            const uint8_t* data = p + at;
            const size_t count = 8 + length - at;
            if (compression == 0) {
                blip.bytes = Inflate(data, count, std::min(size, kMaxInflated));
                if (blip.bytes.empty()) return blip;
            } else {
                blip.bytes.assign(data, data + count);
            }
            blip.kind = pkMetafile;
            return blip;
        }
        case 0xF01D: case 0xF01E: {  // JPEG, PNG: a tag byte, then the file as it stands
            if (instance != (type == 0xF01D ? 0x46A : 0x6E0) && instance != 0x46B && instance != 0x6E2) at += 16;
            at += 1;
            if (at > 8 + length) return blip;
            blip.bytes.assign(p + at, p + 8 + length);
            blip.kind = type == 0xF01D ? pkJpeg : pkPng;
            return blip;
        }
        case 0xF01F: {  // DIB: a tag byte, then a packed DIB, which becomes a PNG
            if (instance != 0x7A8) at += 16;
            at += 1;
            if (at > 8 + length) return blip;
            blip.bytes = DibToPng(p + at, 8 + length - at);
            if (!blip.bytes.empty()) blip.kind = pkPng;
            return blip;
        }
        default: return blip;
    }
}

using TShapePropList = std::vector<std::pair<int32_t, int32_t>>;

// The group booleans of a shape: each flag's value bit, with its "in use" bit 16 places above it.
constexpr int32_t kGroupBooleans = 0x03BF;
constexpr std::pair<uint32_t, int32_t> kRuleBooleans[] = {{11, spHorizRule}, {12, spNoShadeHR}, {13, spStandardHR}};

// The properties an inline shape keeps from its property tables: aspect lock, fill and line, horizontal line.
void ReadShapeOpt(const uint8_t* p, size_t n, TShapePropList& props) {
    TByteReader c(p, n);
    size_t at = 0;
    for (int records = 0; records < 64 && at + 8 <= n; ++records) {
        const uint16_t verInst = c.U16At(at), type = c.U16At(at + 2);
        const uint32_t length = c.U32At(at + 4);
        if (length == 0 || length > n - at - 8) return;
        if (type == 0xF00B || type == 0xF121 || type == 0xF122) {
            const size_t count = std::min<size_t>(verInst >> 4, length / 6);
            size_t limit = length;  // complex data shorten the table's room
            for (size_t i = 0; i < count && (i + 1) * 6 <= limit; ++i) {
                const uint16_t id = c.U16At(at + 8 + i * 6);
                const uint32_t value = c.U32At(at + 8 + i * 6 + 2);
                const int32_t pid = id & 0x3FFF;
                if (id & 0x8000) {
                    limit = value < limit ? limit - value : 0;
                    continue;
                }
                if (pid == spLockAspectRatio || pid == spFillColor || pid == spFilled || pid == spLine ||
                    (pid >= spPctHR && pid <= spWidthHR) || (pid >= spStandardHR && pid <= spHorizRule))
                    props.push_back({pid, static_cast<int32_t>(value)});
                else if (pid == spLockBooleans && (value & 0x80))
                    props.push_back({spLockAspectRatio, 1});
                else if (pid == kGroupBooleans)
                    for (const auto& [bit, flag] : kRuleBooleans)
                        if (value & (1u << (bit + 16))) props.push_back({flag, static_cast<int32_t>(value >> bit & 1)});
            }
        }
        at += 8 + length;
    }
}

// The records after a PICF: a shape container gives its properties; the first blip store entry the picture.
TBlip ReadInlineShape(const uint8_t* p, size_t n, TShapePropList& props) {
    TByteReader c(p, n);
    size_t at = 0;
    for (int records = 0; records < 64 && at + 8 <= n; ++records) {
        const uint16_t type = c.U16At(at + 2);
        const uint32_t length = c.U32At(at + 4);
        if (length == 0 || length > n - at - 8) break;
        if (type == 0xF004) {
            ReadShapeOpt(p + at + 8, length, props);
            at += 8 + length;
            continue;
        }
        if (type != 0xF007 || length < 36) break;
        // FBSE: size at 20, foDelay at 28, cbName at 33; the blip follows the name in the record.
        const uint8_t cbName = c.U8At(at + 8 + 33);
        const size_t blipAt = at + 8 + 36 + 2u * cbName;
        if (blipAt + 8 > at + 8 + length) break;
        return LoadBlip(p + blipAt, at + 8 + length - blipAt);
    }
    return {};
}

// A shape holding the blip's picture, not yet added; nil when there is no picture to hold.
TShape* NewPictureShape(TDoc& doc, const TBlip& blip) {
    if (blip.kind == pkNone || blip.bytes.empty() || blip.bytes.size() > 0x7FFFFFFF) return nullptr;
    auto* shape = new TShape(&doc);
    if (!shape->Picture->AttachFile(std::string(), blip.bytes.data(), static_cast<int32_t>(blip.bytes.size()))) {
        delete shape;
        return nullptr;
    }
    shape->Picture->SetKind(blip.kind);
    if (PictureMemoryExceeded()) shape->Picture->SetUnloaded(true);
    return shape;
}

}  // namespace

// Character 1 with the picture location: a PICF in "Data".
void TWordReader::ReadInlinePicture() {
    if (CharState.extra[ceOle] == 1) return;
    const int32_t location = CharState.extra[cePicLocation];
    if (location == kUndefined || location < 0) return;
    TByteReader d(data_.data(), data_.size());
    const size_t at = static_cast<uint32_t>(location);
    const uint32_t lcb = d.U32At(at);
    const uint16_t cbHeader = d.U16At(at + 4);
    if (!d.Ok() || lcb < 0x44 || cbHeader < 0x44 || cbHeader > lcb || !d.Fits(at, lcb)) return;
    const uint16_t mm = d.U16At(at + 6);
    const int16_t dxaGoal = static_cast<int16_t>(d.U16At(at + 28)), dyaGoal = static_cast<int16_t>(d.U16At(at + 30));
    const uint16_t mx = d.U16At(at + 32), my = d.U16At(at + 34);
    const uint8_t fit = d.U8At(at + 44);
    const uint8_t* body = data_.data() + at + cbHeader;
    const size_t bodySize = lcb - cbHeader;
    TBlip blip;
    TShapePropList props;
    if (mm >= 1 && mm <= 8) {
        blip.bytes.assign(body, body + bodySize);
        blip.kind = pkMetafile;
    } else if (mm != 98 && mm != 99 && Fib.word97) {
        blip = ReadInlineShape(body, bodySize, props);
    }
    TShape* shape = NewPictureShape(Doc, blip);
    if (!shape && !props.empty()) shape = new TShape(&Doc);
    if (!shape) return;
    for (const auto& [id, value] : props) shape->Props->SetProp(id, value);
    // A horizontal line shows its fill colour; without one, a shape holding no picture goes.
    const bool line = shape->IsHorizontalLine() && shape->SetColorPicture();
    if (!line && shape->Picture->GetKind() != pkMetafile && shape->Picture->GetKind() != pkPng &&
        shape->Picture->GetKind() != pkJpeg) {
        delete shape;
        return;
    }
    shape->Props->NaturalWidth = std::max<int32_t>(1, dxaGoal);
    shape->Props->NaturalHeight = std::max<int32_t>(1, dyaGoal);
    shape->Props->ScaleX = std::clamp<int32_t>(mx / 10, 1, 1000);
    shape->Props->ScaleY = std::clamp<int32_t>(my / 10, 1, 1000);
    shape->Props->FitToPage = (fit & 0x0F) == 1;
    Doc.AddShape(shape);
    Par->AppendObjectChar(ckAnchoredObject, shape->Handle());
}

// ---- drawn objects: character 8, anchored to a shape of the drawing tables

namespace {

constexpr int kMaxRecordDepth = 8;
constexpr int kMaxRecords = 1 << 20;

struct TRecord {
    uint16_t verInst, type;
    const uint8_t* body;
    size_t length;
};

// The records of a block, each within it; a zero length or a record running past the block ends the walk;
// fn answering false ends it too.
template <class F>
void ForEachRecord(const uint8_t* p, size_t n, F fn) {
    size_t at = 0;
    for (int count = 0; at + 8 <= n && count < kMaxRecords; ++count) {
        TByteReader c(p + at, n - at);
        const uint16_t verInst = c.U16At(0), type = c.U16At(2);
        const uint32_t length = c.U32At(4);
        if (length == 0 || length > n - at - 8) return;
        if (!fn(TRecord{verInst, type, p + at + 8, length})) return;
        at += 8 + length;
    }
}

// The drawing data of a Word 97 file: the drawing group's container, then each drawing's container after its
// one-byte label (0 the main document's, 1 the headers'). A label is stepped over where a drawing follows it.
template <typename F>
void ForEachDrawingRecord(const uint8_t* p, size_t n, F fn) {
    size_t at = 0;
    for (int count = 0; at + 8 <= n && count < kMaxRecords; ++count) {
        TByteReader c(p + at, n - at);
        const uint16_t type = c.U16At(2);
        if (type != 0xF000 && type != 0xF002 && at + 9 <= n && c.U16At(3) == 0xF002) {
            ++at;
            continue;
        }
        const uint32_t length = c.U32At(4);
        if (length == 0 || length > n - at - 8) return;
        if (!fn(TRecord{c.U16At(0), type, p + at + 8, length})) return;
        at += 8 + length;
    }
}

// What a picture-frame shape of the drawing says: its blip number, text-box number and properties.
struct TFoundShape {
    bool found = false;
    int32_t blip = -1;     // index into the collected blip store entries
    int32_t textBox = -1;  // text-box number
    std::vector<std::pair<int32_t, int32_t>> props;
    std::vector<TPoint32> polygon;
};

// The property table of an OPT record: simple properties, then the complex ones' data in the same order.
void ReadShapeProperties(const TRecord& opt, TFoundShape& shape) {
    TByteReader c(opt.body, opt.length);
    const size_t count = std::min<size_t>(opt.verInst >> 4, opt.length / 6);
    size_t complexAt = count * 6;
    for (size_t i = 0; i < count; ++i) {
        const uint16_t id = c.U16At(i * 6);
        const uint32_t value = c.U32At(i * 6 + 2);
        const int32_t pid = id & 0x3FFF;
        if (id & 0x8000) {  // complex: its data follow the table
            if (pid == spWrapPolygonVertices && value >= 6 && c.Fits(complexAt, value)) {
                const uint16_t n = c.U16At(complexAt), cb = c.U16At(complexAt + 4);
                const size_t size = cb == 0xFFF0 ? 4 : cb;
                for (size_t k = 0; k < n && (size == 4 || size == 8) && c.Fits(complexAt + 6 + k * size, size); ++k) {
                    const size_t at = complexAt + 6 + k * size;
                    if (size == 8)
                        shape.polygon.push_back({static_cast<int32_t>(c.U32At(at)), static_cast<int32_t>(c.U32At(at + 4))});
                    else
                        shape.polygon.push_back({static_cast<int16_t>(c.U16At(at)), static_cast<int16_t>(c.U16At(at + 2))});
                }
            }
            complexAt += value;
            continue;
        }
        if (id & 0x4000) {  // a blip id
            shape.blip = static_cast<int32_t>(value) - 1;
        } else if (pid == spLockAspectRatio || (pid >= spWrapDistLeft && pid <= spWrapDistBottom) ||
                   (pid >= spPosH && pid <= spPosRelV) || pid == spLayoutInCell) {
            shape.props.push_back({pid, static_cast<int32_t>(value)});
        } else if (pid == spLockBooleans && (value & 0x80)) {
            shape.props.push_back({spLockAspectRatio, 1});
        } else if (pid == spTextBoxId) {
            shape.textBox = static_cast<int32_t>(value / 65536) - 1;
        }
    }
}

// The picture frame of that shape id in a drawing's containers.
void FindShape(const uint8_t* p, size_t n, uint32_t spid, int depth, TFoundShape& out) {
    bool matched = false;
    ForEachRecord(p, n, [&](const TRecord& r) {
        if ((r.type == 0xF003 || r.type == 0xF004) && depth < kMaxRecordDepth) {
            FindShape(r.body, r.length, spid, depth + 1, out);
        } else if (r.type == 0xF00A && r.length >= 8) {
            TByteReader c(r.body, r.length);
            matched = c.U32At(0) == spid && (r.verInst >> 4) == kShapeTypePictureFrame;
            if (matched) out.found = true;
        } else if (matched && (r.type == 0xF00B || r.type == 0xF121 || r.type == 0xF122)) {
            ReadShapeProperties(r, out);
        }
        return true;
    });
}

// The blip of a blip store entry: after its FBSE and name, or in "WordDocument" at foDelay.
TBlip ReadStoreBlip(const std::vector<uint8_t>& word, const uint8_t* bse, size_t n) {
    TByteReader c(bse, n);
    if (n < 36) return {};
    const uint32_t size = c.U32At(20), foDelay = c.U32At(28);
    const uint8_t cbName = c.U8At(33);
    if (foDelay > 0 && foDelay != 0xFFFFFFFFu) {
        TByteReader w(word.data(), word.size());
        if (!w.Fits(foDelay, size) || size < 8) return {};
        return LoadBlip(word.data() + foDelay, size);
    }
    const size_t at = 36 + 2u * cbName;
    if (at + 8 > n) return {};
    return LoadBlip(bse + at, n - at);
}

}  // namespace

// Character 8 (Word 97): the shape anchored at this CP; a picture frame with a picture becomes a picture shape,
// floating where its anchor says and the story allows.
bool TWordReader::ReadDrawnObject(uint32_t cp) {
    if (!Fib.word97 || (Story != 0 && Story != 2)) return false;
    TByteReader plc = Table(Story == 2 ? fibPlcSpaHdr : fibPlcSpaMom);
    const size_t count = plc.Size() >= 4 ? (plc.Size() - 4) / 30 : 0;
    const uint32_t local = cp - StoryBase;
    size_t entry = count;
    for (size_t i = 0; i < count; ++i)
        if (plc.U32At(4 * i) == local) {
            entry = i;
            break;
        }
    if (entry == count) return false;
    const size_t fspa = 4 * (count + 1) + 26 * entry;
    const uint32_t spid = plc.U32At(fspa);
    const int32_t left = static_cast<int32_t>(plc.U32At(fspa + 4)), top = static_cast<int32_t>(plc.U32At(fspa + 8));
    const int32_t right = static_cast<int32_t>(plc.U32At(fspa + 12)), bottom = static_cast<int32_t>(plc.U32At(fspa + 16));
    const uint16_t flags = plc.U16At(fspa + 20);
    if (!plc.Ok()) return false;
    TByteReader dgg = Table(fibDggInfo);
    if (dgg.Size() == 0) return false;
    // The blip store entries, in order, and the shape in the drawings.
    std::vector<std::pair<const uint8_t*, size_t>> blips;
    TFoundShape shape;
    for (uint32_t id : {spid, spid >= 1025 ? spid - 1024 : spid}) {
        shape = TFoundShape{};
        ForEachDrawingRecord(dgg.Data(), dgg.Size(), [&](const TRecord& r) {
            if (r.type == 0xF000 && blips.empty()) {
                ForEachRecord(r.body, r.length, [&](const TRecord& store) {
                    if (store.type == 0xF001)
                        ForEachRecord(store.body, store.length, [&](const TRecord& bse) {
                            if (bse.type == 0xF007) blips.push_back({bse.body, bse.length});
                            return true;
                        });
                    return true;
                });
            } else if (r.type == 0xF002 && !shape.found) {
                FindShape(r.body, r.length, id, 0, shape);
            }
            return true;
        });
        if (shape.found && (shape.blip >= 0 || shape.textBox >= 0)) break;
    }
    if (!shape.found) return false;
    if (shape.blip < 0) return shape.textBox >= 0 && InlineTextBox(shape.textBox);
    if (static_cast<size_t>(shape.blip) >= blips.size() || CharState.extra[ceOle] == 1) return false;
    TBlip blip = ReadStoreBlip(word_, blips[static_cast<size_t>(shape.blip)].first, blips[static_cast<size_t>(shape.blip)].second);
    TShape* picture = NewPictureShape(Doc, blip);
    if (!picture) return false;
    TShapeProps& p = *picture->Props;
    p.NaturalWidth = std::max<int32_t>(1, right - left);
    p.NaturalHeight = std::max<int32_t>(1, bottom - top);
    p.ShapeId = spid;
    for (const auto& [id, value] : shape.props) p.SetProp(id, value);
    if (!shape.polygon.empty()) p.SetWrapPolygon(shape.polygon.data(), static_cast<int>(shape.polygon.size()));
    const bool inShapeField = !FieldLevels.empty() && FieldLevels.back().field && FieldLevels.back().field->Type == 95;
    if (!Doc.GetStateFlag(sfReadInNote) && !inShapeField) p.LayoutKind = (flags >> 5) & 0x0F;
    if (Story == 2) picture->Layer = kHeaderFooterLayer;
    if (p.LayoutKind == lkInline) {
        Doc.AddShape(picture);
        Par->AppendObjectChar(ckAnchoredObject, picture->Handle());
        return false;
    }
    p.FloatRect = TRect{left, top, right, bottom};
    // The file's wrap side: 0 both sides, 1 left only, 2 right only, 3 the largest side.
    p.WrapSide = WrapSideOfFile((flags >> 9) & 0x0F);
    p.SetProp(spPosRelH, (flags >> 1) & 3);
    p.SetProp(spPosRelV, (flags >> 3) & 3);
    if (flags & 0x4000) p.SetProp(spBehindDocument, 1);
    Doc.AddShape(picture);
    auto* anchor = new TField;
    anchor->Kind = fkObjectAnchor;
    Doc.Fields.Add(anchor);
    LinkAnchorField(anchor, picture);
    Par->AppendFieldMark(ckFieldStart, anchor->Handle());
    Par->AppendFieldMark(ckFieldEnd, anchor->Handle());
    return false;
}
