// Inline pictures: the picture character, its PICF with an OfficeArt inline shape and the blip in "Data".
#include <algorithm>
#include <cmath>
#include <cstring>

#include "document/lists/AutoList.h"
#include "document/Doc.h"
#include "document/shapes/DocGraphic.h"
#include "document/shapes/PictureBudget.h"
#include "document/shapes/Shape.h"
#include "formats/doc/DocWriterInternal.h"
#include "formats/doc/EscherRecord.h"
#include "foundation/runtime/Memory.h"

namespace {



constexpr int32_t kMaxGoal = 31680;
constexpr int32_t kLockAspectRatio = 120;
constexpr int32_t kFillColor = 0x0181;

enum : uint8_t { kBlipJpeg = 5, kBlipPng = 6 };

// The picture's bytes as the file keeps them: the source PNG or JPEG, a metafile as PNG.
bool BlipData(TDocGraphic& graphic, std::vector<uint8_t>& bytes, uint8_t& type) {
    const TPictureKind kind = graphic.GetKind();
    if ((kind == pkPng || kind == pkJpeg) && graphic.HasFile()) {
        TMemory m;
        try {
            m.LoadFromFile(graphic.GetFileName());
        } catch (...) {
            return false;
        }
        bytes.assign(m.Data(), m.Data() + m.Length());
        type = kind == pkPng ? kBlipPng : kBlipJpeg;
        return !bytes.empty();
    }
    const bool wasUnloaded = graphic.IsUnloaded();
    if (wasUnloaded) graphic.SetUnloaded(false);
    const bool ok = graphic.EnsurePngData();
    if (ok) bytes = graphic.PngData;
    if (wasUnloaded && PictureMemoryExceeded()) graphic.SetUnloaded(true);
    type = kBlipPng;
    return ok && !bytes.empty();
}

void Put16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace

void TWordWriter::CollectPictureBullets() {
    for (int i = 0; i < Doc.AutoLists.Count(); ++i) {
        const auto* list = static_cast<const TAutoList*>(Doc.AutoLists[i]);
        if (!list->Used || list->ListNumber <= 0) continue;
        for (int l = 0; l < list->UsedLevelCount(); ++l)
            if (TShape* bullet = list->Levels[l].PictureBullet) {
                BulletIndex[{list, l}] = static_cast<uint32_t>(PictureBullets.size());
                PictureBullets.push_back(bullet);
            }
    }
}

void TWordWriter::WriteInlinePicture(TShape& shape, bool hidden) {
    const bool line = shape.IsHorizontalLine();
    std::vector<uint8_t> blip;
    uint8_t blipType = kBlipPng;
    if (!line && !BlipData(*shape.Picture, blip, blipType)) return;  // nothing to show: no character either
    FlushRun();
    const uint32_t location = static_cast<uint32_t>(Data.size());
    PutChar(1);
    TBytes extra;
    PutSprm(extra, sprmCPicLocation);
    PutLong(extra, location);
    PutSprm(extra, sprmCFSpec);
    PutByte(extra, 1);
    if (hidden || (shape.Flags & shfHidden)) {
        PutSprm(extra, sprmCFVanish);
        PutByte(extra, 1);
    }
    AddOneCharRun(RunFormat, extra);
    HasPic = true;
    DataUsed = true;

    uint8_t picf[0x44] = {};
    Put16(picf + 4, 0x44);
    Put16(picf + 6, 0x64);  // an OfficeArt shape follows
    const TShapeProps& props = *shape.Props;
    if (line) {
        int32_t height = props.GetProp(spHeightHR);
        if (height < 2 || height > kMaxGoal) height = 30;
        Put16(picf + 28, static_cast<uint32_t>(props.NaturalWidth));
        Put16(picf + 30, static_cast<uint32_t>(height));
        Put16(picf + 32, static_cast<uint32_t>(props.ScaleX));
        Put16(picf + 34, static_cast<uint32_t>(props.ScaleY));
    } else {
        const int32_t larger = std::max(props.NaturalWidth, props.NaturalHeight);
        const double f = larger > kMaxGoal ? static_cast<double>(kMaxGoal) / larger : 1.0;
        Put16(picf + 28, static_cast<uint32_t>(std::lround(props.NaturalWidth * f)));
        Put16(picf + 30, static_cast<uint32_t>(std::lround(props.NaturalHeight * f)));
        Put16(picf + 32, static_cast<uint32_t>(std::lround(props.ScaleX * 10 / f)));
        Put16(picf + 34, static_cast<uint32_t>(std::lround(props.ScaleY * 10 / f)));
    }
    TMemory out;
    out.AppendBuffer(picf, sizeof picf);
    TEscherRecord sp(0x000F, 0xF004);
    TEscherRecord* fsp = sp.AddChild(line ? 0x0012 : 0x04B2, 0xF00A);
    const uint32_t fspData[2] = {0, 0x0A00};
    fsp->data.AppendBuffer(fspData, sizeof fspData);
    TEscherRecord* opt = sp.AddChild(0x0003, 0xF00B);
    const int32_t fill = props.GetProp(kFillColor);
    const bool hasFill = fill != kUndefined;
    if (line) {
        if (hasFill) opt->AddProperty(kFillColor, static_cast<uint32_t>(fill));
        opt->AddProperty(0x01BF, 0x00100010);
        opt->AddProperty(0x01FF, 0x00080000);
    } else {
        const int32_t lock = props.GetProp(kLockAspectRatio);
        opt->AddProperty(0x007F, static_cast<uint32_t>((lock == kUndefined ? 0 : lock) << 7) + 0x00E10000u);
        opt->AddProperty(0x4104, 1);
        opt->AddProperty(0x01FF, 0x00080000);
        if (hasFill) opt->AddProperty(kFillColor, static_cast<uint32_t>(fill));
    }
    bool tertiary = line;
    for (int32_t id = spPctHR; id <= spWidthHR; ++id) tertiary |= props.GetProp(id) != kUndefined;
    if (tertiary) {
        TEscherRecord* opt3 = sp.AddChild(0x0003, 0xF122);
        for (int32_t id = spPctHR; id <= spWidthHR; ++id)
            if (props.GetProp(id) != kUndefined) opt3->AddProperty(static_cast<uint16_t>(id), static_cast<uint32_t>(props.GetProp(id)));
        if (line) opt3->AddProperty(0x03BF, 0x38003800);
    }
    TEscherRecord* anchor = sp.AddChild(0x0000, 0xF010);
    const uint32_t anchorValue = line ? 0x80000000u : 0;
    anchor->data.AppendBuffer(&anchorValue, 4);
    sp.WriteTo(out);
    if (!line) {
        TEscherRecord bse(static_cast<uint16_t>(blipType << 4 | 2), 0xF007);
        uint8_t fbse[36] = {};
        fbse[0] = fbse[1] = blipType;
        const uint32_t size = static_cast<uint32_t>(blip.size()) + 25;
        std::memcpy(fbse + 20, &size, 4);
        bse.data.AppendBuffer(fbse, sizeof fbse);
        TEscherRecord* record = bse.AddChild(blipType == kBlipPng ? 0x6E00 : 0x46A0, blipType == kBlipPng ? 0xF01E : 0xF01D);
        const uint8_t uidAndTag[17] = {};
        record->data.AppendBuffer(uidAndTag, sizeof uidAndTag);
        record->data.AppendBuffer(blip.data(), static_cast<int32_t>(blip.size()));
        bse.WriteTo(out);
    }
    const uint32_t total = static_cast<uint32_t>(out.Length());
    std::memcpy(out.Data(), &total, 4);
    Data.insert(Data.end(), out.Data(), out.Data() + out.Length());
    if (PictureMemoryExceeded() && !shape.Picture->IsUnloaded()) shape.Picture->SetUnloaded(true);
}

// ---------------------------------------------------------------- floating shapes

void TWordWriter::WriteShapeAnchor(TShape& shape) {
    TAnchors& list = Story == 3 ? HeaderShapes : MainShapes;
    list.cps.push_back(Cp(TextEnd()) - StoryBase);
    FlushRun();
    PutChar(8);
    TBytes spec;
    PutSprm(spec, sprmCFSpec);
    PutByte(spec, 1);
    AddOneCharRun(RunFormat, spec);
    HasPic = true;
    list.shapes.push_back(&shape);
    const uint32_t lid = (Story == 3 ? 2048u : 1025u) + static_cast<uint32_t>(list.shapes.size());
    // The drawing numbers its shapes by their order, so the shape takes the number this file gives it.
    shape.Props->ShapeId = lid;
    const TShapeProps& props = *shape.Props;
    auto bits = [&](int32_t id) {
        const int32_t v = props.GetProp(id);
        return v == kUndefined ? 0u : static_cast<uint32_t>(v) & 3u;
    };
    const int32_t behind = props.GetProp(spBehindDocument);
    const uint16_t flags = static_cast<uint16_t>(bits(0x390) << 1 | bits(0x392) << 3 |
                                                 (static_cast<uint32_t>(props.LayoutKind) & 15) << 5 |
                                                 static_cast<uint32_t>(FileWrapSide(props.WrapSide)) << 9 |
                                                 (behind != kUndefined && behind != 0 ? 1u : 0u) << 14);
    TBytes spa;
    PutLong(spa, lid);
    PutLong(spa, static_cast<uint32_t>(props.FloatRect.left));
    PutLong(spa, static_cast<uint32_t>(props.FloatRect.top));
    PutLong(spa, static_cast<uint32_t>(props.FloatRect.right));
    PutLong(spa, static_cast<uint32_t>(props.FloatRect.bottom));
    PutWord(spa, flags);
    PutLong(spa, 0);  // cTxbx
    list.spa.insert(list.spa.end(), spa.begin(), spa.end());
}

namespace {

// Wrap mode 3 first, then ascending z-order.
std::vector<size_t> ShapeOrder(const std::vector<TShape*>& shapes) {
    std::vector<size_t> order(shapes.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const bool na = shapes[a]->Props->LayoutKind == lkNoWrap, nb = shapes[b]->Props->LayoutKind == lkNoWrap;
        if (na != nb) return na;
        return shapes[a]->Props->ZOrder < shapes[b]->Props->ZOrder;
    });
    return order;
}

void AddShapeContainer(TEscherRecord& group, TShape& shape, uint32_t spid, uint32_t pib) {
    const TShapeProps& props = *shape.Props;
    TEscherRecord* sp = group.AddChild(0x000F, 0xF004);
    TEscherRecord* fsp = sp->AddChild(0x04B2, 0xF00A);
    const uint32_t fspData[2] = {spid, 0x0A00};
    fsp->data.AppendBuffer(fspData, sizeof fspData);
    TEscherRecord* opt = sp->AddChild(0x0003, 0xF00B);
    const int32_t lock = props.GetProp(spLockAspectRatio);
    opt->AddProperty(0x007F, lock != kUndefined && lock != 0 ? 0x00E10080u : 0x00E10000u);
    opt->AddProperty(0x4104, pib);
    opt->AddProperty(0x0106, 2);
    TMemory complex;
    for (int i = 0; i < props.PairCount(); ++i) {
        const TShapePropPair& pair = props.Pair(i);
        if (pair.Id <= spPibFlags || pair.Id == spLayoutInCell || pair.Id == spBehindDocument) continue;
        if (pair.Id == spWrapPolygonVertices) continue;  // the wrap polygon goes as complex data below
        opt->AddProperty(static_cast<uint16_t>(pair.Id), static_cast<uint32_t>(pair.Value));
    }
    if (props.HasWrapPolygon()) {
        std::vector<TPoint32> points;
        props.GetWrapPolygon(points);
        if (!points.empty()) points.push_back(points.front());
        const uint16_t n = static_cast<uint16_t>(std::min<size_t>(points.size(), 0xFFFF));
        complex.AppendWord(n);
        complex.AppendWord(n);
        complex.AppendWord(8);
        for (uint16_t k = 0; k < n; ++k) {
            complex.AppendInt(points[k].x);
            complex.AppendInt(points[k].y);
        }
        opt->AddProperty(0x8383, static_cast<uint32_t>(complex.Length()));
    }
    const int32_t behind = props.GetProp(spBehindDocument);
    const bool inFront = props.LayoutKind == lkNoWrap && !(behind != kUndefined && behind != 0);
    opt->AddProperty(0x03BF, inFront ? 0x00600000u : 0x00200020u);
    if (complex.Length()) opt->data.AppendMemory(complex);
    TEscherRecord* anchor = sp->AddChild(0x0002, 0xF010);
    const uint32_t zero = 0, one = 1;
    anchor->data.AppendBuffer(&zero, 4);
    TEscherRecord* client = sp->AddChild(0x0002, 0xF011);
    client->data.AppendBuffer(&one, 4);
}

void AddDrawing(TEscherRecord& dg, uint16_t drawingId, const std::vector<TShape*>& shapes,
                const std::vector<size_t>& order, uint32_t groupSpid, uint32_t firstPib, bool main) {
    TEscherRecord* fdg = dg.AddChild(static_cast<uint16_t>(drawingId << 4), 0xF008);
    const uint32_t fdgData[2] = {static_cast<uint32_t>(shapes.size() + 1),
                                 groupSpid + (main ? 1 : 0) + static_cast<uint32_t>(shapes.size())};
    fdg->data.AppendBuffer(fdgData, sizeof fdgData);
    TEscherRecord* group = dg.AddChild(0x000F, 0xF003);
    TEscherRecord* top = group->AddChild(0x000F, 0xF004);
    TEscherRecord* fspgr = top->AddChild(0x0001, 0xF009);
    const uint8_t zeros[16] = {};
    fspgr->data.AppendBuffer(zeros, sizeof zeros);
    TEscherRecord* fsp = top->AddChild(0x0002, 0xF00A);
    const uint32_t fspData[2] = {groupSpid, 5};
    fsp->data.AppendBuffer(fspData, sizeof fspData);
    for (size_t k = 0; k < order.size(); ++k) {
        const size_t i = order[k];
        const uint32_t spid = groupSpid + (main ? 1 : 0) + 1 + static_cast<uint32_t>(i);
        AddShapeContainer(*group, *shapes[i], spid, firstPib + static_cast<uint32_t>(k));
    }
    if (main) {
        TEscherRecord* bg = dg.AddChild(0x000F, 0xF004);
        TEscherRecord* bfsp = bg->AddChild(0x0012, 0xF00A);
        const uint32_t bgData[2] = {1025, 0x0E00};
        bfsp->data.AppendBuffer(bgData, sizeof bgData);
        TEscherRecord* opt = bg->AddChild(0x0003, 0xF00B);
        opt->AddProperty(0x01BF, 0x00100000);
        opt->AddProperty(0x01CB, 0);
        opt->AddProperty(0x01FF, 0x00080000);
        opt->AddProperty(0x0304, 9);
        opt->AddProperty(0x033F, 0x00010001);
        TEscherRecord* client = bg->AddChild(0x0002, 0xF011);
        const uint32_t one = 1;
        client->data.AppendBuffer(&one, 4);
    }
}

}  // namespace

void TWordWriter::WriteDrawingData() {
    const size_t m = MainShapes.shapes.size(), n = HeaderShapes.shapes.size();
    if (m == 0 && n == 0) return;
    const uint32_t h = n > 0 ? 1 : 0;
    const std::vector<size_t> mainOrder = ShapeOrder(MainShapes.shapes), headerOrder = ShapeOrder(HeaderShapes.shapes);
    TEscherRecord dgg(0x000F, 0xF000);
    TEscherRecord* fdgg = dgg.AddChild(0x0000, 0xF006);
    const uint32_t fdggData[4] = {4096, h + 2, static_cast<uint32_t>(m + n) + h + 1, h + 1};
    fdgg->data.AppendBuffer(fdggData, sizeof fdggData);
    const uint32_t idcl1[2] = {h + 1, static_cast<uint32_t>(m) + 2};
    fdgg->data.AppendBuffer(idcl1, sizeof idcl1);
    if (h) {
        const uint32_t idcl2[2] = {1, static_cast<uint32_t>(n) + 1};
        fdgg->data.AppendBuffer(idcl2, sizeof idcl2);
    }
    TEscherRecord* store = dgg.AddChild(static_cast<uint16_t>((m + n) << 4 | 0xF), 0xF001);
    auto addBlip = [&](TShape& shape) {
        std::vector<uint8_t> blip;
        uint8_t type = kBlipPng;
        BlipData(*shape.Picture, blip, type);
        const uint32_t delay = static_cast<uint32_t>(WordDoc.size());
        // The blip record goes to the main stream; the store keeps its offset.
        PutWord(WordDoc, type == kBlipPng ? 0x6E00 : 0x46A0);
        PutWord(WordDoc, type == kBlipPng ? 0xF01E : 0xF01D);
        PutLong(WordDoc, static_cast<uint32_t>(blip.size()) + 17);
        WordDoc.insert(WordDoc.end(), 17, 0);
        WordDoc.insert(WordDoc.end(), blip.begin(), blip.end());
        TEscherRecord* bse = store->AddChild(static_cast<uint16_t>(type << 4 | 2), 0xF007);
        uint8_t fbse[36] = {};
        fbse[0] = fbse[1] = type;
        const uint32_t size = static_cast<uint32_t>(blip.size()) + 25, cRef = 1;
        std::memcpy(fbse + 20, &size, 4);
        std::memcpy(fbse + 24, &cRef, 4);
        std::memcpy(fbse + 28, &delay, 4);
        bse->data.AppendBuffer(fbse, sizeof fbse);
    };
    for (size_t i : mainOrder) addBlip(*MainShapes.shapes[i]);
    for (size_t i : headerOrder) addBlip(*HeaderShapes.shapes[i]);
    TMemory out;
    dgg.WriteTo(out);
    out.AppendByte(0);
    TEscherRecord mainDg(0x000F, 0xF002);
    AddDrawing(mainDg, static_cast<uint16_t>(h + 1), MainShapes.shapes, mainOrder, 1024, 1, true);
    mainDg.WriteTo(out);
    if (h) {
        out.AppendByte(1);
        TEscherRecord headerDg(0x000F, 0xF002);
        AddDrawing(headerDg, 1, HeaderShapes.shapes, headerOrder, 2048, static_cast<uint32_t>(m) + 1, false);
        headerDg.WriteTo(out);
    }
    SetFibPair(fpDggInfo, TablePos(), static_cast<uint32_t>(out.Length()));
    Table.insert(Table.end(), out.Data(), out.Data() + out.Length());
}

void TWordWriter::WriteShapeTables() {
    const uint32_t end = Cp(TextEndFc);
    auto write = [&](const TAnchors& list, TFibPair pair) {
        if (list.shapes.empty()) return;
        TBytes plc;
        for (uint32_t cp : list.cps) PutLong(plc, cp);
        PutLong(plc, end);
        plc.insert(plc.end(), list.spa.begin(), list.spa.end());
        SetFibPair(pair, TablePos(), static_cast<uint32_t>(plc.size()));
        Table.insert(Table.end(), plc.begin(), plc.end());
    };
    write(HeaderShapes, fpPlcSpaHdr);
    write(MainShapes, fpPlcSpaMom);
}
