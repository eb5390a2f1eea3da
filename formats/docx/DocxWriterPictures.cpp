// Pictures: DrawingML for pictures in and over the text, VML for rules and picture bullets, and the media
// files behind them, stored once per distinct picture.
#include <windows.h>

#include <cstdio>
#include <new>
#include <vector>

#include "document/Doc.h"
#include "document/shapes/DocGraphic.h"
#include "document/shapes/PictureBudget.h"
#include "document/shapes/Shape.h"
#include "formats/docx/DocxNames.h"
#include "formats/docx/DocxWriterInternal.h"
#include "foundation/runtime/Errors.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/xml/Xml.h"

namespace {

// The shortest "%g" form.
std::string Points(double twips) {
    // Twenty twips make a point, so 240 gives "12" and 250 gives "12.5". "%g" keeps six
    // significant digits and drops trailing zeros, which fits easily in 32 characters.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", twips / 20.0);
    return buf;
}

// The size from the file's attributes: no handle is opened, which costs far more for every picture of a long
// document. -1 when there is no such file.
int64_t FileSizeByAttributes(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    // A directory counts as no file, so -1 also covers a path that names a folder.
    if (!GetFileAttributesExW(WideFileName(path).c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return -1;
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // The low half is unsigned, so sizes from 2 GB up don't turn negative.
    return static_cast<int64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
}

std::string Emu(int64_t twips) {
    return std::to_string(twips * kEmuPerTwip);
}

}  // namespace

// Reads a picture's file once, when it is small enough to keep for comparisons, through the picture's own handle
// (opening the file again costs more than reading it); SourceBytes stays empty otherwise.
void TDocxWriteState::LoadSmallFile(TMedia& m) {
    // The limits are 4 MB for one file and 64 MB for all kept files together.
    constexpr int64_t kLargestKept = 4 << 20;
    constexpr int64_t kMostKept = 64 << 20;
    // The flag is set before any check, so a file that is too large or can't be read isn't tried
    // again.
    if (m.SourceBytesTried) return;
    m.SourceBytesTried = true;
    // This only tests the running total. The caller adds the bytes to KeptSourceBytes, and only
    // for entries that stay in Media. A size of -1 (no file) or 0 ends here too.
    if (m.Size <= 0 || m.Size > kLargestKept || KeptSourceBytes + m.Size > kMostKept) return;
    try {
        // The bytes count only when their number matches the size taken from the attributes. A
        // short read or a file changed meanwhile falls through and is dropped.
        if (m.Graphic->ReadFileBytes(m.SourceBytes) && static_cast<int64_t>(m.SourceBytes.size()) == m.Size) return;
    } catch (const std::bad_alloc&) {
    }
    // Swapping with an empty vector gives the memory back, which clear() would not do. Empty
    // SourceBytes tells WriteMedia to compare on disk.
    std::vector<uint8_t>().swap(m.SourceBytes);
}

// Returns the relationship id for the picture's media file. A picture met before adds no entry to
// Media, but its relationship is still written, with the earlier file's name as target.
std::string TDocxWriteState::WriteMedia(TShape& shape) {
    TDocGraphic& picture = *shape.Picture;
    ++ImageCount;
    const bool jpeg = picture.GetKind() == pkJpeg;
    AddDefault(jpeg ? dxJpeg : dxPng);
    std::string name = "image" + std::to_string(ImageCount) + (jpeg ? ".jpeg" : ".png");
    TMedia media;
    media.Name = name;
    media.Graphic = &picture;
    // A metafile takes the other branch even when it has a file, because it is stored as PNG bytes
    // and not as the file itself.
    if (picture.HasFile() && picture.GetKind() != pkMetafile) {
        media.Source = picture.GetFileName();
        media.Size = FileSizeByAttributes(media.Source);
        // Pictures of a long document repeat a few files: a file is read only when another of its size comes,
        // and small ones are kept to compare the next ones in memory; larger ones are compared on disk. A file
        // that is gone is left to the zip step, which says so.
        for (TMedia& m : Media) {
            // The cheap tests come first: entries held as bytes have no source, and files of
            // different sizes can't be equal. With no size for the new file, nothing is compared.
            if (media.Size < 0 || m.Source.empty() || m.Size != media.Size) continue;
            bool same = m.Source == media.Source;
            if (!same) {
                // The earlier entry is already in Media, so its bytes are added to the total here.
                // The tried flag ensures they are added only once.
                if (!m.SourceBytesTried) {
                    LoadSmallFile(m);
                    KeptSourceBytes += static_cast<int64_t>(m.SourceBytes.size());
                }
                LoadSmallFile(media);  // counted once it is kept as a media file of its own
                // Memory is used only when both files are held. If either was too large or over
                // the total, both are compared on disk.
                same = !m.SourceBytes.empty() && !media.SourceBytes.empty() ? media.SourceBytes == m.SourceBytes
                                                                            : FileBytesEqual(m.Source, media.Source);
            }
            if (same) {
                // If the second picture repeats the first, it points to image1 and the third
                // becomes image3, so numbers in the package may have gaps.
                name = m.Name;  // the number just taken stays unused
                // An empty name marks the entry as a repeat, and the code after the branches then
                // adds nothing to Media.
                media.Name.clear();
                break;
            }
        }
    } else {
        // Pictures without a source file are matched by object, not by content: two objects with
        // equal bytes are stored twice.
        for (const TMedia& m : Media)
            if (m.Graphic == &picture && m.Source.empty()) {
                name = m.Name;
                media.Name.clear();
                break;
            }
        if (!media.Name.empty()) {
            if (!picture.EnsurePngData()) Abort();
            media.Bytes.assign(picture.PngData.begin(), picture.PngData.end());
            // The bytes must be copied into the entry before this, as the picture may be unloaded
            // once memory runs over the budget.
            if (PictureMemoryExceeded()) picture.SetUnloaded(true);
        }
    }
    if (!media.Name.empty()) {
        // The count and the name are taken before the move, which leaves the entry's members
        // empty.
        KeptSourceBytes += static_cast<int64_t>(media.SourceBytes.size());
        MediaNames.push_back(media.Name);
        Media.push_back(std::move(media));
    }
    return WriteRelationships(ImagePart, OoxmlPartRelationshipType(opImage), "media/" + name);
}

void TDocxWriteState::WriteVmlPicture(TShape& shape, TXML* parent) {
    const TShapeProps& props = *shape.Props;
    TXML* pict = parent->AddChild("w:pict");
    TXML* vshape = pict->AddChild("v:shape");
    // The scales are percentages: a natural width of 1440 twips at 50 gives 720 twips, written as
    // "36pt".
    vshape->AddAttr("style", "width:" + Points(props.NaturalWidth * props.ScaleX / 100.0) +
                                 "pt;height:" + Points(props.NaturalHeight * props.ScaleY / 100.0) + "pt");
    const std::string id = WriteMedia(shape);
    TXML* data = vshape->AddChild("v:imagedata");
    data->AddAttr("r:id", id);
    data->AddAttr("o:title", "");
}

void TDocxWriteState::WriteDrawing(TShape& shape, TXML* run) {
    const TShapeProps& props = *shape.Props;
    // A horizontal line becomes a VML rectangle and returns early, so it takes no media file and
    // no drawing id.
    if (shape.IsHorizontalLine()) {
        TXML* rect = run->AddChild("w:pict")->AddChild("v:rect");
        std::string style;
        const int32_t width = props.GetProp(spWidthHR), height = props.GetProp(spHeightHR);
        if (width > 0) style = "width:" + Points(width) + "pt";
        // The semicolon is added only after a width, so a height alone still makes a valid style.
        if (height > 0) style += (style.empty() ? "" : ";") + std::string("height:") + Points(height) + "pt";
        if (!style.empty()) rect->AddAttr("style", style);
        const int32_t pct = props.GetProp(spPctHR);
        // Zero is written as a value; only a negative percentage leaves the attribute out.
        if (pct >= 0) rect->AddIntAttr("o:hrpct", pct);
        const int32_t align = props.GetProp(spAlignHR);
        rect->AddAttr("o:hralign", align == 1 ? "center" : align == 2 ? "right" : "left");
        rect->AddAttr("o:hrstd", "t");
        rect->AddAttr("o:hrnoshade", "t");
        rect->AddAttr("o:hr", "t");
        rect->AddAttr("fillcolor", "#" + ColorValue(props.GetProp(spFillColor)));
        rect->AddAttr("stroked", "f");
        return;
    }
    const bool inlineShape = props.LayoutKind == lkInline;
    TXML* container = run->AddChild("w:drawing")->AddChild(inlineShape ? "wp:inline" : "wp:anchor");
    int64_t cx, cy;
    if (inlineShape) {
        int32_t sx = props.ScaleX, sy = props.ScaleY;
        // With a uniform fit to the page, the common scale replaces both separate scales.
        if (props.FitToPage && props.UniformScale) sx = sy = props.CommonScale;
        cx = static_cast<int64_t>(props.NaturalWidth) * sx / 100;
        cy = static_cast<int64_t>(props.NaturalHeight) * sy / 100;
    } else {
        // The wrap distances are written as stored, without the twip conversion that the offsets
        // and sizes get.
        container->AddIntAttr("distL", props.GetProp(spWrapDistLeft));
        container->AddIntAttr("distT", props.GetProp(spWrapDistTop));
        container->AddIntAttr("distR", props.GetProp(spWrapDistRight));
        container->AddIntAttr("distB", props.GetProp(spWrapDistBottom));
        container->AddAttr("simplePos", "0");
        container->AddIntAttr("relativeHeight", props.ZOrder);
        container->AddAttr("behindDoc", props.GetProp(spBehindDocument) ? "1" : "0");
        container->AddAttr("locked", "0");
        container->AddAttr("layoutInCell", props.GetProp(spLayoutInCell) ? "1" : "0");
        container->AddAttr("allowOverlap", "1");
        // The schema wants this element even when simplePos is "0". It also fixes the order of the
        // children: positions, extent, wrap, docPr, frame locks, then the graphic.
        TXML* simple = container->AddChild("wp:simplePos");
        simple->AddAttr("x", "0");
        simple->AddAttr("y", "0");
        static const char* const kRelH[8] = {"margin", "page", "column", "character", "leftMargin", "rightMargin",
                                             "insideMargin", "outsideMargin"};
        static const char* const kRelV[8] = {"margin", "page", "paragraph", "line", "topMargin", "bottomMargin",
                                             "insideMargin", "outsideMargin"};
        static const char* const kAlignH[6] = {"", "left", "center", "right", "inside", "outside"};
        static const char* const kAlignV[6] = {"", "top", "center", "bottom", "inside", "outside"};
        auto position = [&](const char* name, int32_t rel, const char* const* rels, int32_t align,
                            const char* const* aligns, int32_t offset) {
            TXML* e = container->AddChild(name);
            // A value outside the table falls back to "margin", so 9 is written like 0.
            e->AddAttr("relativeFrom", rels[rel >= 0 && rel < 8 ? rel : 0]);
            // Alignments 1 to 5 are written by name and the offset is then left out. Zero or any
            // other value writes the offset instead, multiplied in 64 bits.
            if (align > 0 && align < 6) e->AddChild("wp:align")->SetText(std::wstring(aligns[align], aligns[align] + std::char_traits<char>::length(aligns[align])));
            else e->AddChild("wp:posOffset")->SetText(std::to_wstring(static_cast<int64_t>(offset) * kEmuPerTwip));
        };
        const TRect& r = props.FloatRect;
        position("wp:positionH", props.GetProp(spPosRelH), kRelH, props.GetProp(spPosH), kAlignH, r.left);
        position("wp:positionV", props.GetProp(spPosRelV), kRelV, props.GetProp(spPosV), kAlignV, r.top);
        // Both branches leave cx and cy in twips. Emu converts them for wp:extent and again for
        // a:ext, so the two sizes agree.
        cx = static_cast<int64_t>(r.right - r.left);
        cy = static_cast<int64_t>(r.bottom - r.top);
    }
    TXML* extent = container->AddChild("wp:extent");
    extent->AddAttr("cx", Emu(cx));
    extent->AddAttr("cy", Emu(cy));
    if (!inlineShape) {
        static const char* const kWraps[6] = {"", "wp:wrapTopAndBottom", "wp:wrapSquare", "wp:wrapNone",
                                              "wp:wrapTight", "wp:wrapThrough"};
        // Layout kinds outside 1 to 5 are written as 3, no wrapping.
        const int32_t mode = props.LayoutKind >= 1 && props.LayoutKind <= 5 ? props.LayoutKind : 3;
        TXML* wrap = container->AddChild(kWraps[mode]);
        if (mode == 2 || mode == 4 || mode == 5) {
            static const char* const kSides[4] = {"bothSides", "left", "right", "largest"};
            wrap->AddAttr("wrapText", kSides[FileWrapSide(props.WrapSide)]);
        }
        if (mode == 4 || mode == 5) {
            const bool own = props.HasWrapPolygon();
            TXML* polygon = wrap->AddChild("wp:wrapPolygon");
            polygon->AddAttr("edited", own ? "1" : "0");
            std::vector<TPoint32> points;
            if (own) props.GetWrapPolygon(points);
            // Without points, even when the shape claims its own polygon, the outline is the full
            // rectangle, already closed by repeating its first corner.
            if (points.empty())
                points = {{0, 0}, {kWrapUnits, 0}, {kWrapUnits, kWrapUnits}, {0, kWrapUnits}, {0, 0}};
            else
                points.insert(points.begin(), points.back());
            auto point = [&](const char* name, const TPoint32& pt) {
                TXML* e = polygon->AddChild(name);
                e->AddIntAttr("x", pt.x);
                e->AddIntAttr("y", pt.y);
            };
            point("wp:start", points[0]);
            for (size_t k = 1; k < points.size(); ++k) point("wp:lineTo", points[k]);
        }
    }
    TXML* docPr = container->AddChild("wp:docPr");
    // The ids come from one numbering shared by the whole package, so drawings in headers and
    // notes don't clash with those in the body.
    docPr->AddIntAttr("id", static_cast<int32_t>(DocPrIds.Take(*shape.Props)));
    docPr->AddAttr("name", "");
    if (props.GetProp(spLockAspectRatio)) {
        TXML* locks = container->AddChild("wp:cNvGraphicFramePr")->AddChild("a:graphicFrameLocks");
        // The prefix is declared here as well, because the declaration on a:graphic covers only
        // that sibling element.
        locks->AddAttr("xmlns:a", OoxmlNamespace("/drawingml/2006/main"));
        locks->AddAttr("noChangeAspect", "1");
    }
    const std::string pictureNs = OoxmlNamespace("/drawingml/2006/picture");
    TXML* graphic = container->AddChild("a:graphic");
    graphic->AddAttr("xmlns:a", OoxmlNamespace("/drawingml/2006/main"));
    TXML* data = graphic->AddChild("a:graphicData");
    data->AddAttr("uri", pictureNs);
    TXML* pic = data->AddChild("pic:pic");
    pic->AddAttr("xmlns:pic", pictureNs);
    TXML* nv = pic->AddChild("pic:nvPicPr");
    TXML* cNvPr = nv->AddChild("pic:cNvPr");
    cNvPr->AddAttr("id", "0");
    cNvPr->AddAttr("name", "");
    nv->AddChild("pic:cNvPicPr");
    TXML* fill = pic->AddChild("pic:blipFill");
    // Call this once per drawing: each call raises ImageCount and writes a relationship.
    const std::string id = WriteMedia(shape);
    fill->AddChild("a:blip")->AddAttr("r:embed", id);
    // An empty srcRect means no cropping, and the empty fillRect after it stretches the picture
    // over the whole frame.
    fill->AddChild("a:srcRect");
    fill->AddChild("a:stretch")->AddChild("a:fillRect");
    TXML* spPr = pic->AddChild("pic:spPr");
    spPr->AddAttr("bwMode", "auto");
    TXML* xfrm = spPr->AddChild("a:xfrm");
    TXML* off = xfrm->AddChild("a:off");
    off->AddAttr("x", "0");
    off->AddAttr("y", "0");
    TXML* ext = xfrm->AddChild("a:ext");
    ext->AddAttr("cx", Emu(cx));
    ext->AddAttr("cy", Emu(cy));
    spPr->AddChild("a:prstGeom")->AddAttr("prst", "rect");
    // The last child is the prstGeom just added, so nothing may be added to spPr between these two
    // lines.
    spPr->Child(spPr->Count() - 1)->AddChild("a:avLst");
    spPr->AddChild("a:noFill");
    // The fit flag is noted for inline and floating pictures alike, even when the scale is not
    // uniform and the common scale was not used.
    if (props.FitToPage) Comment(container, VmqName(vpZoomToFitPage), "1");
}
