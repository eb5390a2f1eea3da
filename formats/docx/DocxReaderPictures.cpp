// The Word Open XML reader: pictures. DrawingML pictures in line or anchored, VML pictures and horizontal
// rules, and pictures the package only links to, which become INCLUDEPICTURE fields loaded after reading.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <windows.h>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/paragraphs/Par.h"
#include "document/shapes/DocGraphic.h"
#include "document/shapes/PictureBudget.h"
#include "document/shapes/Shape.h"
#include "editing/commands/PictureShapes.h"
#include "formats/DocOpen.h"
#include "formats/docx/DocxLookups.h"
#include "formats/docx/DocxReaderInternal.h"
#include "foundation/strings/CodePages.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/TempFiles.h"
#include "foundation/xml/Xml.h"
#include "foundation/zip/Zip.h"

namespace {

// Turns the pictures of a Word package into shapes of the document. Sizes in the file, EMU or VML
// lengths, become whole-percent scales against a picture's natural size, or twips for rules and
// floating positions. ReadDrawing and ReadVmlPicture both get their shape from PictureFromBlip,
// which looks the relationship up in CurrentPart, so CurrentPart must be the part that holds the
// element. ReadDrawing also puts its shape into Ctx.CurPar, while ReadVmlPicture hands it back for
// the caller to place. A null shape may also mean that a linked picture has already been written
// to the paragraph as a field.
constexpr int64_t kEmuPerPoint = 12700;
constexpr int64_t kEmuTwip = 635;
constexpr int64_t kEmuPerInch = 914400;
constexpr int64_t kEmuPerPixel = 9525;  // a CSS pixel is three quarters of a point
constexpr int64_t kEmuPerCm = 360000;
constexpr int64_t kEmuPerMm = 36000;
constexpr uint8_t kFieldIncludePicture = 67;

// A VML length: the last two characters are the unit, the rest the number.
int64_t VmlLength(const std::string& value) {
    if (value.size() <= 2) return 0;
    const std::string unit = value.substr(value.size() - 2);
    const double number = std::atof(value.substr(0, value.size() - 2).c_str());
    // The bound keeps the product well inside int64_t, since 1e7 inches is about 9.1e12 EMU;
    // infinities and NaN from atof would make the rounding meaningless.
    if (!std::isfinite(number) || std::fabs(number) > 1e7) return 0;
    int64_t per = kEmuPerPoint;
    if (unit == "in") per = kEmuPerInch;
    else if (unit == "px") per = kEmuPerPixel;
    else if (unit == "cm") per = kEmuPerCm;
    else if (unit == "mm") per = kEmuPerMm;
    return static_cast<int64_t>(std::llround(number * static_cast<double>(per)));
}

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// Percent of the natural size, 1 to 1000.
int32_t ScaleFor(int64_t emu, int32_t natural) {
    if (natural <= 0 || emu <= 0) return 100;
    const int64_t scaled = (emu * 1440 * 2 + static_cast<int64_t>(natural) * 9144) / (static_cast<int64_t>(natural) * 9144 * 2);
    return static_cast<int32_t>(std::clamp<int64_t>(scaled, 1, 1000));
}

// A missing attribute, text without a number and a negative value all give 0, which ReadDrawing
// takes as "no size given". Larger values are capped so that they fit the 32-bit result.
int32_t EmuAttr(const TXML& e, const std::string& name) {
    std::wstring v;
    if (!e.GetAttr(name, v)) return 0;
    const long long n = std::wcstoll(v.c_str(), nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(n, 0, 0x7FFFFFFF));
}

}  // namespace

TShape* TDocxReader::PictureFromBlip(TXML& e) {
    std::wstring id;
    if (e.Name() == "a:blip") {
        // An embedded copy is preferred; the link is used only when the blip has no r:embed.
        if (!e.GetAttr("r:embed", id)) e.GetAttr("r:link", id);
    } else if (e.Name() == "v:imagedata") {
        e.GetAttr("r:id", id);
    } else {
        return nullptr;
    }
    std::string target;
    bool external = false;
    if (!FindRelationship(id, target, external)) return nullptr;
    if (external) {
        std::wstring name = Utf8ToWide(target);
        // Each replacement shortens the name by two characters, so the loop ends.
        for (size_t at; (at = name.find(L"%20")) != std::wstring::npos;) name.replace(at, 3, L" ");
        TField* field = Doc.CreateField(fkField, kFieldIncludePicture, L"INCLUDEPICTURE \"" + name + L"\"");
        // The field goes straight into the current paragraph with a single blank between its
        // marks. The null returned below tells the caller there is no shape to place, not that
        // nothing was written.
        Ctx.CurPar->AppendFieldMark(ckFieldStart, field->Handle());
        Ctx.CurPar->AppendText(" ");
        Ctx.CurPar->AppendFieldMark(ckFieldEnd, field->Handle());
        return nullptr;
    }
    const std::string path = ResolveTarget(CurrentPart, target);
    if (path.empty() || !Ctx.Package) return nullptr;
    const std::string entry = EntryPath(path);
    const int64_t size = Ctx.Package->EntrySize(entry);
    // A picture larger than all decoded pictures may take is left out.
    if (size <= 0 || size > kPictureMemoryLimit) return nullptr;
    // The size is checked and counted before anything is written to disk, and counts towards the
    // same total as the rest of the package. It stays counted even if the extraction then fails.
    if (Extracted + size > kDocxMaxExtracted) throw EDocxTooLarge();
    Extracted += size;
    const size_t dot = path.rfind('.');
    // The length includes the dot, so ".jpeg" (5) is kept, while anything over 6 characters, or a
    // path without a dot, gets ".tmp".
    const std::string ext = dot == std::string::npos || path.size() - dot > 6 ? std::string(".tmp") : path.substr(dot);
    const std::string file = GetUniqueTempFileName(ext);
    TShape* shape = nullptr;
    if (Ctx.Package->ExtractToFile(entry, file)) shape = CreatePictureShape(Doc, file, pfkDetect, psfSilent);
    // The temporary file goes whether or not the extraction and the shape succeeded, so the shape
    // cannot count on it after this.
    DeleteFileW(WideFileName(file).c_str());
    return shape;
}

TShape* TDocxReader::ReadVmlPicture(TXML& e) {
    // FindChild gives an empty element rather than null for a missing child, which is why lookups
    // here are chained and tested with IsEmpty.
    TXML* el = e.FindChild("v:shape");
    if (el->IsEmpty()) el = e.FindChild("v:rect");
    VmlWidth = VmlHeight = 0;
    bool hasWidth = false, hasHeight = false;
    const std::string style = Attr(*el, "style");
    size_t at = 0;
    // The last declaration needs no semicolon: the end is then the string's size, and stepping one
    // past it stops the loop. An empty style makes one pass, finds no colon and ends.
    while (at <= style.size()) {
        const size_t semi = std::min(style.find(';', at), style.size());
        const std::string decl = style.substr(at, semi - at);
        at = semi + 1;
        const size_t colon = decl.find(':');
        if (colon == std::string::npos) continue;
        const std::string name = Trim(decl.substr(0, colon)), value = Trim(decl.substr(colon + 1));
        // The first declaration of a name wins even when its value yields 0, because the flag is
        // set before the length is parsed.
        if (name == "width" && !hasWidth) {
            hasWidth = true;
            VmlWidth = VmlLength(value);
        } else if (name == "height" && !hasHeight) {
            hasHeight = true;
            VmlHeight = VmlLength(value);
        }
    }
    TShape* shape = el->IsEmpty() ? nullptr : PictureFromBlip(*el->FindChild("v:imagedata"));
    if (shape) {
        if (hasWidth && VmlWidth > 0) shape->Props->ScaleX = ScaleFor(VmlWidth, shape->Props->NaturalWidth);
        if (hasHeight && VmlHeight > 0) shape->Props->ScaleY = ScaleFor(VmlHeight, shape->Props->NaturalHeight);
        if (Attr(*el->FindChild("o:lock"), "aspectratio") == "t") shape->Props->SetProp(spLockAspectRatio, 1);
    } else if (!el->IsEmpty() && Attr(*el, "o:hr") == "t") {
        shape = new TShape(&Doc);
        Doc.AddShape(shape);
        TShapeProps& p = *shape->Props;
        // EMU to twips, at 12700 EMU and 20 twips to the point: a height of 1.5pt is 19050 EMU and
        // becomes 30. Unlike the picture scales above, a given length of 0 is stored too.
        if (hasWidth) p.SetProp(spWidthHR, static_cast<int32_t>(std::clamp<int64_t>(VmlWidth * 20 / 12700, 0, 31680)));
        if (hasHeight)
            p.SetProp(spHeightHR, static_cast<int32_t>(std::clamp<int64_t>(VmlHeight * 20 / 12700, 0, 31680)));
        std::wstring pct;
        // Without the attribute the value is 1000; one that does not parse leaves the property
        // undefined instead.
        if (el->GetAttr("o:hrpct", pct)) {
            int32_t n;
            p.SetProp(spPctHR, ParseDocxInt(pct, n) ? n : kUndefined);
        } else {
            p.SetProp(spPctHR, 1000);
        }
        const std::string align = Attr(*el, "o:hralign");
        p.SetProp(spAlignHR, align == "center" ? 1 : align == "right" ? 2 : 0);
        const std::string fill = Attr(*el, "fillcolor");
        // Only the six digits after "#" are taken, so text following them is ignored. Shorter
        // forms and colour names go to HtmlColor, and a name it does not know leaves the fill
        // unset.
        if (fill.size() > 6 && fill[0] == '#') {
            p.SetProp(spFillColor, ParseDocxColor(fill.substr(1, 6)));
        } else if (!fill.empty()) {
            const int32_t color = HtmlColor(fill);
            if (color != kUndefined) p.SetProp(spFillColor, color);
        }
        shape->SetColorPicture();
    }
    // The two lengths are scratch values for this call and hold nothing for the caller afterwards.
    VmlWidth = VmlHeight = 0;
    return shape;
}

void TDocxReader::ReadDrawing(TXML& e) {
    TXML* container = e.FindChild("wp:inline");
    bool isInline = !container->IsEmpty();
    if (!isInline) container = e.FindChild("wp:anchor");
    if (container->IsEmpty()) return;
    // Inside a note an anchored picture is treated as inline, so its wrapping and position are not
    // read.
    isInline = isInline || Doc.GetStateFlag(sfReadInNote) || InNote;
    const TXML* extent = container->FindChild("wp:extent");
    const int64_t cx = EmuAttr(*extent, "cx"), cy = EmuAttr(*extent, "cy");
    TXML* blip = container->FindChild("a:graphic")->FindChild("a:graphicData")->FindChild("pic:pic")->FindChild(
        "pic:blipFill")->FindChild("a:blip");
    TShape* shape = PictureFromBlip(*blip);
    // Covers drawings that hold no picture as well as linked ones, whose field PictureFromBlip has
    // already written.
    if (!shape) return;
    TShapeProps& p = *shape->Props;
    int32_t docPrId = 0;
    if (ParseDocxInt(Attr(*container->FindChild("wp:docPr"), "id"), docPrId) && docPrId > 0)
        p.ShapeId = static_cast<uint32_t>(docPrId);
    bool lock = false;
    if (ReadBoolAttr(*container->FindChild("wp:cNvGraphicFramePr")->FindChild("a:graphicFrameLocks"), "noChangeAspect",
                     lock))
        p.SetProp(spLockAspectRatio, lock ? 1 : 0);
    if (cx > 0) p.ScaleX = ScaleFor(cx, p.NaturalWidth);
    if (cy > 0) p.ScaleY = ScaleFor(cy, p.NaturalHeight);
    if (isInline) {
        p.LayoutKind = lkInline;
        if (!container->FindChild("vmq:zoomToFitPage")->IsEmpty()) p.FitToPage = 1;
        // An inline picture is one object character in the text; it needs no anchor field, and the
        // rest of the method is for floating pictures.
        Ctx.CurPar->AppendObjectChar(ckAnchoredObject, shape->Handle());
        return;
    }
    bool flag = false;
    if (ReadBoolAttr(*container, "behindDoc", flag) && flag) p.SetProp(spBehindDocument, 1);
    if (ReadBoolAttr(*container, "layoutInCell", flag)) p.SetProp(spLayoutInCell, flag ? 1 : 0);
    if (HasAttr(*container, "relativeHeight")) p.ZOrder = IntAttr(*container, "relativeHeight", 0);
    // Square wrapping stands when the anchor names no wrap element. Otherwise the first match in
    // table order decides, and a wrapText value not tested below leaves the side as it was.
    p.LayoutKind = lkSquare;
    static const struct { const char* name; int32_t mode; } kWraps[] = {
        {"wp:wrapThrough", lkThrough}, {"wp:wrapTight", lkTight}, {"wp:wrapNone", lkNoWrap},
        {"wp:wrapSquare", lkSquare}, {"wp:wrapTopAndBottom", lkTopAndBottom}};
    for (const auto& w : kWraps) {
        const TXML* wrap = container->FindChild(w.name);
        if (wrap->IsEmpty()) continue;
        p.LayoutKind = w.mode;
        const std::string side = Attr(*wrap, "wrapText");
        if (side == "left") p.WrapSide = wsLeftOnly;
        else if (side == "right") p.WrapSide = wsRightOnly;
        else if (side == "largest") p.WrapSide = wsLargestSide;
        const TXML* polygon = wrap->FindChild("wp:wrapPolygon");
        std::vector<TPoint32> points;
        for (int i = 0; i < polygon->Count() && points.size() < static_cast<size_t>(kMaxWrapPolygonPoints); ++i) {
            const TXML* pt = polygon->Child(i);
            int32_t x, y;
            // Only wp:lineTo points enter the polygon; one with an unreadable coordinate is
            // skipped and the others are kept.
            if (pt->Name() == "wp:lineTo" && ParseDocxInt(Attr(*pt, "x"), x) && ParseDocxInt(Attr(*pt, "y"), y))
                points.push_back({x, y});
        }
        if (!points.empty()) p.SetWrapPolygon(points.data(), static_cast<int>(points.size()));
        break;
    }
    // Undefined marks a side for which no position was read; the right and bottom edges are
    // derived below only where left and top have been set.
    p.FloatRect = TRect{kUndefined, kUndefined, kUndefined, kUndefined};
    // Handles one axis. The tables' order is the stored value, so entries must not be moved:
    // alignments count from 1 ("center" is 2), references from 0 ("page" is 1). The loops fix the
    // table lengths at 5 and 8.
    auto position = [&](const char* name, const char* const* aligns, const char* const* refs, int alignProp,
                        int refProp, int32_t& origin) {
        const TXML* pos = container->FindChild(name);
        if (pos->IsEmpty()) return;
        const std::wstring_view alignText = pos->FindChild("wp:align")->Text();
        bool aligned = false;
        for (int k = 0; k < 5; ++k)
            if (alignText == Utf8ToWide(aligns[k])) {
                p.SetProp(alignProp, k + 1);
                origin = 0;
                aligned = true;
            }
        int32_t offset;
        // An alignment takes precedence over an offset. Offsets turn from EMU into twips, so
        // 457200 becomes 720; with neither, the origin stays undefined.
        if (!aligned && ParseDocxInt(pos->FindChild("wp:posOffset")->Text(), offset)) origin = offset / 635;
        const std::string from = Attr(*pos, "relativeFrom");
        for (int k = 0; k < 8; ++k)
            if (from == refs[k]) p.SetProp(refProp, k);
    };
    static const char* const kHAlign[] = {"left", "center", "right", "inside", "outside"};
    static const char* const kHRef[] = {"margin", "page", "column", "character", "leftMargin", "rightMargin",
                                        "insideMargin", "outsideMargin"};
    static const char* const kVAlign[] = {"top", "center", "bottom", "inside", "outside"};
    static const char* const kVRef[] = {"margin", "page", "paragraph", "line", "topMargin", "bottomMargin",
                                        "insideMargin", "outsideMargin"};
    position("wp:positionH", kHAlign, kHRef, 911, 912, p.FloatRect.left);
    position("wp:positionV", kVAlign, kVRef, 913, 914, p.FloatRect.top);
    // The far edges come from the extent, not from the rounded scale: 914400 EMU adds 1440 twips.
    if (p.FloatRect.left != kUndefined) p.FloatRect.right = p.FloatRect.left + static_cast<int32_t>(cx / kEmuTwip);
    if (p.FloatRect.top != kUndefined) p.FloatRect.bottom = p.FloatRect.top + static_cast<int32_t>(cy / kEmuTwip);
    static const char* const kDist[] = {"distL", "distT", "distR", "distB"};
    // Relies on the four distance properties having consecutive numbers in the order left, top,
    // right, bottom.
    for (int k = 0; k < 4; ++k)
        if (HasAttr(*container, kDist[k])) p.SetProp(spWrapDistLeft + k, IntAttr(*container, kDist[k], 0));
    if (InHeaderFooter) shape->Layer = kHeaderFooterLayer;
    // A floating picture is tied to the text by an anchor field: a start and an end mark with
    // nothing between them, at the place in the paragraph where the drawing was read.
    auto* anchor = new TField;
    anchor->Kind = fkObjectAnchor;
    Doc.Fields.Add(anchor);
    LinkAnchorField(anchor, shape);
    Ctx.CurPar->AppendFieldMark(ckFieldStart, anchor->Handle());
    Ctx.CurPar->AppendFieldMark(ckFieldEnd, anchor->Handle());
}
