// Pictures as img elements with their files copied beside the page, horizontal lines as styled hr elements, and
// characters of symbol fonts as small rendered PNG images (browsers lack those fonts' glyphs).
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/fonts/FontManager.h"
#include "document/shapes/DocGraphic.h"
#include "document/shapes/PictureBudget.h"
#include "document/shapes/Shape.h"
#include "formats/ColorText.h"
#include "formats/DocSave.h"
#include "formats/html/HtmlWriter.h"
#include "formats/html/HtmlWriterInternal.h"
#include "foundation/strings/CodePages.h"
#include "foundation/runtime/Errors.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/FormatRec.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/program/WinAdditions.h"
#include "graphics/PictureConversions.h"
#include "graphics/Png.h"

namespace {

// EMU as a CSS length.
std::string EmuCss(int32_t emu) {
    // A nonzero length is cut to whole twips before conversion, so any remainder below one twip is
    // lost. Zero skips the conversion and gives a bare 0, which CSS accepts without a unit.
    return emu == 0 ? std::string("0") : TwipsToCss(emu / kEmuPerTwip);
}

// 1440 twips make an inch and 96 pixels do too, so 2880 twips give 192 pixels. The product is
// taken in 64 bits because twips * 96 can exceed 32 bits, and the division drops the fraction: 100
// twips give 6.
int32_t TwipsToPixels96(int32_t twips) {
    return static_cast<int32_t>(static_cast<int64_t>(twips) * 96 / 1440);
}

}  // namespace

// A fresh name beside the page: "Img" and six digits (a clip's names carry the tick count too), never one that
// is there already.
std::string THtmlWriteState::NewPictureName(const std::string& ext) {
    const std::string tick = Page.Clip ? std::to_string(GetPositiveTickCount()) : std::string();
    std::string name;
    do {
        char digits[16];
        // The counter advances on every try, so a taken name leads to the next number and the loop
        // moves on. A counter at 7 gives 000008; numbers beyond six digits just grow longer.
        std::snprintf(digits, sizeof digits, "%.6d", ++PictureCounter);
        name = Page.PictureFolder + "Img" + tick + digits + ext;
    } while (PathExists(PageFolder() + name));
    return name;
}

std::string THtmlWriteState::PictureName(TShape& shape) {
    const auto found = PictureNames.find(&shape);
    if (found != PictureNames.end()) return found->second;
    const std::string name = NewPictureName(shape.Picture->GetKind() == pkJpeg ? ".jpg" : ".png");
    PictureNames[&shape] = name;
    return name;
}

// A clip names its files by full "file://" paths: the page itself is not kept.
std::string THtmlWriteState::PictureSource(const std::string& name) const {
    if (Page.Clip) return "file://" + UrlPath(PageFolder() + name);
    return UrlPath(name);
}

void THtmlWriteState::WriteHorizontalLine(TShape& shape) {
    const TShapeProps& props = *shape.Props;
    std::string width;
    const int32_t pct = props.GetProp(spPctHR);
    // The percentage is held in tenths: 500 gives a 50% width with 25% margins on both sides.
    // Whole division applies, so 755 gives 75% and margins of 12%. Values outside 10 to 1000 fall
    // back to the absolute width, or to 100% when that is below 1.
    if (pct >= 10 && pct <= 1000) {
        const int32_t percent = pct / 10, side = (100 - percent) / 2;
        width = std::to_string(percent) + "%;margin-left:" + std::to_string(side) + "%;margin-right:" +
                std::to_string(side) + "%";
    } else {
        const int32_t w = props.GetProp(spWidthHR);
        width = w < 1 ? std::string("100%") : TwipsToCss(w);
    }
    std::string align;
    const int32_t a = props.GetProp(spAlignHR);
    // This text goes last in the style, so its margin replaces the one set with the percentage
    // width above. Other alignment values add nothing.
    if (a == 0) align = ";text-align:left;margin-left:0";
    else if (a == 2) align = ";text-align:right;margin-right:0";
    int32_t height = props.GetProp(spHeightHR);
    // Heights outside 2 to 31680 twips (22 inches) are replaced by 30 twips, which is 1.5 points.
    if (height < 2 || height > 31680) height = 30;
    int32_t fill = props.GetProp(spFillColor);
    if (fill == kUndefined) fill = 0x808080;
    const std::string rule = "<hr style=\"width:" + width + ";height:" + TwipsToCss(height) + ";background:" +
                             ColorToHtml(fill) + ";border:0" + align + "\">";
    // A rule cannot stand inside a p element: the paragraph is closed around it and opened again after it, and
    // a paragraph that holds nothing else gives the rule alone.
    FlushRun();
    // FlushRun has to come first, since this test looks at the very end of Out. If Out ends with
    // the opening tag, the paragraph is still empty and the tag is taken back; two rules in a row
    // therefore leave no empty paragraph between them.
    if (Out.size() >= ParTag.size() && Out.compare(Out.size() - ParTag.size(), ParTag.size(), ParTag) == 0)
        Out.resize(Out.size() - ParTag.size());
    else
        Out += "</p>\r\n";
    Out += rule + "\r\n" + ParTag;
}

void THtmlWriteState::WritePicture(TShape& shape) {
    if (shape.IsHorizontalLine()) {
        WriteHorizontalLine(shape);
        return;
    }
    TDocGraphic& picture = *shape.Picture;
    const std::string name = PictureName(shape);
    const std::string folder = PageFolder();
    ForceFolder(ExtractFilePath(folder + name));
    const std::string target = folder + name;
    bool written = false;
    // A picture that has a file and is not a metafile is copied byte for byte; the others are
    // written as PNG data. The copy may overwrite, which a shape written a second time needs
    // because it keeps its name.
    if (picture.GetKind() != pkMetafile && picture.HasFile()) {
        written = CopyFileW(WideFileName(picture.GetFileName()).c_str(), WideFileName(target).c_str(), FALSE) != 0;
    } else if (picture.EnsurePngData()) {
        SaveStringToFile(target, std::string(reinterpret_cast<const char*>(picture.PngData.data()),
                                             picture.PngData.size()));
        written = true;
        // The picture is marked unloaded only after its bytes have been saved, as the save reads
        // them from PngData.
        if (PictureMemoryExceeded()) picture.SetUnloaded(true);
    }
    // This stands before any output, so no img element is added for a file that was not written.
    if (!written) Abort();
    FlushRun();
    Out += "<img border=\"0\" src=\"" + HtmlAttrText(std::string_view(PictureSource(name))) + "\"";
    const TShapeProps& props = *shape.Props;
    // A picture fitted to its room inside a cell takes the cell's width.
    if (props.FitToPage && Doc.GetPar(ParIndex)->Format.InTable) {
        Out += " style=\"width:100%;max-height:100%\">";
        return;
    }
    const bool floating = props.LayoutKind != lkInline;
    int32_t width = 0, height = 0;
    if (floating) {
        const int32_t posH = props.GetProp(spPosH);
        std::string left, right;
        if (props.LayoutKind == lkTopAndBottom) {
            Out += " style=\"display:block";
            // Automatic margins on both sides centre the block. Position 1 zeroes the left margin
            // and position 3 the right one, which pushes the picture to that edge.
            left = posH == 1 ? "0" : "auto";
            right = posH == 3 ? "0" : "auto";
        } else {
            const bool toRight = posH == 3;
            // Only position 3 floats right; every other value floats left. The wrap distance is
            // kept on the side facing the text, and the outer side gets 0.
            Out += std::string(" style=\"float:") + (toRight ? "right" : "left");
            left = toRight ? EmuCss(props.GetProp(spWrapDistLeft)) : "0";
            right = toRight ? "0" : EmuCss(props.GetProp(spWrapDistRight));
        }
        // The CSS shorthand order is top, right, bottom, left.
        Out += ";margin:" + EmuCss(props.GetProp(spWrapDistTop)) + " " + right + " " +
               EmuCss(props.GetProp(spWrapDistBottom)) + " " + left + "\"";
        width = shape.Rect.Width();
        height = shape.Rect.bottom - shape.Rect.top;
        // Without a usable rectangle the size comes from the natural size and the scale in
        // percent: 2880 twips at 50 give 1440, written as 96 pixels.
        if (width <= 0 || height <= 0) {
            width = props.NaturalWidth * props.ScaleX / 100;
            height = props.NaturalHeight * props.ScaleY / 100;
        }
    } else {
        int32_t sx = 100, sy = 100;
        shape.GetScale(sx, sy);
        if (LabelScale > 0) sx = sy = LabelScale;  // a picture bullet takes its label's scale
        width = static_cast<int32_t>(static_cast<int64_t>(props.NaturalWidth) * sx / 100);
        height = static_cast<int32_t>(static_cast<int64_t>(props.NaturalHeight) * sy / 100);
    }
    Out += " width=\"" + std::to_string(TwipsToPixels96(width)) + "\" height=\"" +
           std::to_string(TwipsToPixels96(height)) + "\">";
}

// Draws one character into an enhanced metafile sized to its measured extent, converts that to a
// bitmap and saves it as PNG at the given path.
void RenderSymbolGlyph(const TSymbolGlyph& glyph, const std::string& path) {
    const std::wstring face = GetFontEntryNameW(glyph.Font);
    // Size is in half-points, so 20 means 10 points; the minimum is 1 point.
    const int points = std::max(1, glyph.Size / 2);
    HDC screen = GetDC(nullptr);
    const int pixels = MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72);
    // A negative height asks GDI for the character height rather than the cell height. Ten points
    // at 96 dpi give 13 pixels.
    HFONT font = CreateFontW(-pixels, 0, 0, 0, glyph.Bold ? FW_BOLD : FW_NORMAL, glyph.Italic != 0, 0, 0,
                             FontManager().RegFontCharset(glyph.Font), 0, 0, 0, 0, face.c_str());
    const wchar_t ch = static_cast<wchar_t>(glyph.Code);
    SIZE size{1, 1};
    HGDIOBJ old = SelectObject(screen, font);
    GetTextExtentPoint32W(screen, &ch, 1, &size);
    SelectObject(screen, old);
    // Keeps the bitmap at least one pixel each way, even for a character with no extent.
    size.cx = std::max<LONG>(1, size.cx);
    size.cy = std::max<LONG>(1, size.cy);
    HDC meta = CreateEnhMetaFileW(screen, nullptr, nullptr, nullptr);
    // The screen context is released only now because it served as the reference device for the
    // metafile.
    ReleaseDC(nullptr, screen);
    if (!meta) {
        DeleteObject(font);
        Abort();
    }
    RECT all{0, 0, size.cx, size.cy};
    FillRect(meta, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    old = SelectObject(meta, font);
    SetBkMode(meta, TRANSPARENT);
    SetTextColor(meta, static_cast<COLORREF>(glyph.Color & 0xFFFFFF));
    TextOutW(meta, 0, 0, &ch, 1);
    // The font must be out of the context before it is deleted below.
    SelectObject(meta, old);
    HENHMETAFILE emf = CloseEnhMetaFile(meta);
    DeleteObject(font);
    try {
        TPNGImage png;
        MetafileToBitmap(emf, png, TSize32{size.cx, size.cy});
        png.SaveToFile(path);
    } catch (...) {
        // Conversion or saving may throw; the metafile handle is freed on this path as well as on
        // the normal one.
        DeleteEnhMetaFile(emf);
        throw;
    }
    DeleteEnhMetaFile(emf);
}

void THtmlWriteState::WriteSymbolGlyph(uint32_t code) {
    TSymbolGlyph glyph;
    glyph.Font = Cur[cpFont];
    // An undefined size counts as 20 half-points, that is 10 points.
    glyph.Size = Cur[cpSize] == kUndefined ? 20 : Cur[cpSize];
    glyph.Bold = Cur[cpBold] > 0;
    glyph.Italic = Cur[cpItalic] > 0;
    glyph.Color = Cur[cpColor] == kAutoColorValue || Cur[cpColor] == kUndefined ? 0 : Cur[cpColor];
    glyph.Code = code;
    const TSymbolGlyph* found = nullptr;
    // An image is reused only if font, size, bold, italic, colour and code all match, so each
    // distinct look is rendered once.
    for (const TSymbolGlyph& g : Glyphs)
        if (g.Font == glyph.Font && g.Size == glyph.Size && g.Bold == glyph.Bold && g.Italic == glyph.Italic &&
            g.Color == glyph.Color && g.Code == glyph.Code) {
            found = &g;
            break;
        }
    if (!found) {
        // Never over a file of an earlier page in the same folder.
        do {
            // The growing counter changes the name on each try even when the tick count has not
            // moved.
            glyph.Name = Page.PictureFolder + "symbol" +
                         std::to_string(static_cast<int64_t>(GetPositiveTickCount()) + ++GlyphCounter) + ".png";
        } while (PathExists(PageFolder() + glyph.Name));
        const std::string path = PageFolder() + glyph.Name;
        ForceFolder(ExtractFilePath(path));
        RenderSymbolGlyph(glyph, path);
        // The glyph is remembered only after rendering has returned, so a render that throws
        // leaves no entry pointing to a missing image.
        Glyphs.push_back(glyph);
        found = &Glyphs.back();
    }
    FlushRun();
    Out += "<img border=\"0\" src=\"" + HtmlAttrText(std::string_view(PictureSource(found->Name))) + "\">";
}
