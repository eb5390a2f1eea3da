// The thumbnails' arithmetic. Two half lines per level: the label line and the wrapped text's line.
#include "dialogs/lists/ListPreview.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "document/Doc.h"
#include "document/fonts/FontManager.h"
#include "document/formatting/FormatOps.h"
#include "document/HandleTable.h"
#include "document/paragraphs/Par.h"
#include "document/lists/AutoList.h"
#include "document/shapes/Shape.h"
#include "foundation/FormatRec.h"
#include "foundation/numbers/Units.h"
#include "foundation/ParPropIndex.h"
#include "graphics/GdiScope.h"

// Paints a list's thumbnail into an off-screen bitmap and copies it to the target in one BitBlt.
// DrawListPreview resolves the label look and font of the used levels, takes the tallest label as
// the line height, lets PlanPreviewLines spread the lines, then draws each line as a label with
// two text bars. The label measurements serve both the layout record and the drawing, so the two
// must stay in step. A caller that wants the document's text format in the labels runs
// ListLevelDocFormats first and passes its array in; LevelLabelFormat merges it with the level's
// own format.
TPreviewLines PlanPreviewLines(int32_t rectHeight, int32_t lineHeight, int32_t lineCount, bool outline,
                               int32_t currentLevel) {
    TPreviewLines plan;
    lineHeight = std::max(1, lineHeight);
    if (lineCount == kAutoLineCount) {
        const int32_t n = (rectHeight - 2 * kPreviewMargin) / (2 * lineHeight);
        plan.oneLine = n <= 1;
        // At least two lines are planned even where fewer fit; oneLine then records that the
        // second does not fit whole.
        plan.lines = std::min(kListLevelCount, std::max(2, n));
    } else {
        plan.lines = std::max(1, lineCount);
    }
    const int32_t spare =
        std::max(0, (rectHeight - 2 * lineHeight * plan.lines - 2 * kPreviewMargin) / (2 * plan.lines));
    // A gap too small to split goes above the text.
    plan.gapAbove = spare < 2 ? spare : spare - spare / 2;
    // An odd gap gives its extra pixel to the top: 5 becomes 3 above and 2 below.
    plan.gapBelow = spare < 2 ? 0 : spare / 2;
    plan.pitch = plan.gapAbove + lineHeight + plan.gapBelow;
    if (outline && currentLevel > 0) {
        // The current level sits near the middle, but the view does not run past the last level:
        // with nine levels and four lines, level 5 starts it at 3 and level 8 at 5. With room for
        // one line the current level itself comes first.
        plan.firstLevel = plan.oneLine ? currentLevel
                                       : std::min(kListLevelCount - plan.lines,
                                                  std::max(0, currentLevel - plan.lines / 2));
    }
    return plan;
}

TPixelSize BulletPictureSize(int32_t naturalWidth, int32_t naturalHeight, int32_t fontHeight, int32_t boxWidth,
                             int32_t boxHeight) {
    double height = fontHeight * 0.85;
    // Without a natural height there are no proportions to keep, so the picture is taken as
    // square.
    double width = naturalHeight > 0 ? height * naturalWidth / naturalHeight : height;
    // The side that exceeds its box more sets one ratio for both, which keeps the proportions: a
    // 200 x 50 picture beside a font 20 high starts at 68 x 17, and a box of 60 brings it to 60 x
    // 15.
    const double ratio = std::max(width / std::max(1, boxWidth), height / std::max(1, boxHeight));
    if (ratio > 1) {
        width /= ratio;
        height /= ratio;
    }
    return {std::max(2, static_cast<int32_t>(std::lround(width))),
            std::max(2, static_cast<int32_t>(std::lround(height)))};
}

namespace {

constexpr COLORREF kPreviewBarColor = RGB(192, 192, 192);
constexpr int32_t kPreviewBarHeight = 3;
constexpr int32_t kPreviewLabelGap = 7;  // between a label and its text bar
constexpr int32_t kPreviewMaxLabelHalfPoints = 36;
constexpr int32_t kPreviewHalfPoints = 20;

int32_t PreviewFontPixels(HDC dc, int32_t halfPoints) {
    // A half point is 1/144 inch, so 20 half points at 96 dpi give 13 pixels. The minus sign makes
    // GDI match the character height rather than the cell height.
    return -MulDiv(halfPoints, GetDeviceCaps(dc, LOGPIXELSY), 144);
}

// The caller owns the returned font and must delete it; the callers here hand it to a TGdiObject.
HFONT MakePreviewFont(HDC dc, const std::string& face, int32_t halfPoints, bool bold, bool italic) {
    LOGFONTW font{};
    font.lfHeight = PreviewFontPixels(dc, halfPoints);
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    font.lfItalic = italic ? 1 : 0;
    font.lfCharSet = DEFAULT_CHARSET;
    const std::wstring wide(face.begin(), face.end());
    // lfFaceName is a fixed array, so a longer name is cut to LF_FACESIZE - 1 characters and still
    // ends in a zero.
    lstrcpynW(font.lfFaceName, wide.c_str(), LF_FACESIZE);
    return CreateFontIndirectW(&font);
}

bool IsDefinedValue(int32_t v) {
    return v != kUndefined;
}

// A level's label as drawn: its font, size, weight and colour. A bullet takes neither weight nor slant from
// anything but its own format.
struct TPreviewLabelLook {
    std::string face = "Arial";
    int32_t halfPoints = kPreviewHalfPoints;
    bool bold = false, italic = false, caps = false;
    COLORREF color = 0;
};

// The merged format can still hold undefined values, so each property is tested and the look's own
// default stays where one is missing.
TPreviewLabelLook PreviewLabelLook(const TAutoList& list, int level, const TCharFormatRec& docFormat, COLORREF text) {
    const TCharFormatRec f = LevelLabelFormat(list, level, docFormat);
    TPreviewLabelLook look;
    if (IsDefinedValue(f[cpFont])) {
        const std::string face = GetFontEntryName(f[cpFont]);
        if (!face.empty()) look.face = face;
    }
    // The cap keeps one huge label from setting the line height of the whole thumbnail: 72 half
    // points are drawn as 36.
    if (IsDefinedValue(f[cpSize]) && f[cpSize] > 0) look.halfPoints = std::min(kPreviewMaxLabelHalfPoints, f[cpSize]);
    look.bold = IsDefinedValue(f[cpBold]) && f[cpBold] != 0;
    look.italic = IsDefinedValue(f[cpItalic]) && f[cpItalic] != 0;
    // Small capitals are not told apart here: either property turns the label into full capitals.
    look.caps = (IsDefinedValue(f[cpSmallCaps]) && f[cpSmallCaps] != 0) ||
                (IsDefinedValue(f[cpAllCaps]) && f[cpAllCaps] != 0);
    // A negative colour counts as none and takes the window text colour, like an undefined one.
    look.color = IsDefinedValue(f[cpColor]) && f[cpColor] >= 0 ? static_cast<COLORREF>(f[cpColor]) : text;
    return look;
}

int32_t PreviewCharHeight(HDC dc, HFONT font) {
    TSelection selected(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    return metrics.tmHeight;
}

void PreviewBar(HDC dc, int32_t left, int32_t right, int32_t top, COLORREF color) {
    // A wide label or a deep indent can reach the right margin, and then there is no bar to draw.
    if (right <= left) return;
    const RECT r{left, top, right, top + kPreviewBarHeight};
    TGdiObject<HBRUSH> brush(CreateSolidBrush(color));
    FillRect(dc, &r, brush);
}

int32_t PreviewIndentPixels(const TParFormatRec& format, int which) {
    const int32_t v = GetParProp(format, which);
    // An undefined indent counts as 0. The division cuts towards zero, so 48 pixels become 9 and
    // -24 become -4.
    return IsDefinedValue(v) ? TwipsToPixels(v) / kIndentScale : 0;
}

void PreviewCentredText(HDC dc, const std::wstring& text, const RECT& rect, COLORREF color) {
    SetTextColor(dc, color);
    SetBkMode(dc, TRANSPARENT);
    // DrawTextW takes a writable rectangle, hence the copy. DT_VCENTER works only together with
    // DT_SINGLELINE.
    RECT r = rect;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// The label of level (a simple list's item counted from its start).
std::wstring PreviewLabelText(const TAutoList& list, int level, int item, const TDoc& doc, bool caps) {
    std::wstring text;
    // The lines of a simple list stand for successive items, so the number is made from a copy
    // whose start is moved on: a start of 3 shows 5 for item 2. The caller's list stays unchanged.
    if (list.Simple && item > 0) {
        TAutoList counted;
        counted.Assign(list);
        counted.Levels[0].StartNumber += item;
        doc.GetListLevelText(counted, 0, text, nullptr);
    } else {
        doc.GetListLevelText(list, level, text, nullptr);
    }
    if (caps) CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

}  // namespace

void DrawListPreview(const TAutoList* list, bool mixed, int32_t currentLevel, const TDoc& doc, uint32_t backColor,
                     TListPreviewLayout* layout, uint32_t flags, int32_t lineCount, const tagRECT& rect, HDC__* target,
                     const TCharFormatRec* levelFormats) {
    // Cleared before any early return, so a caller never reads the record of an earlier thumbnail.
    if (layout) *layout = TListPreviewLayout{};
    const int32_t width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return;
    TMemoryDC dc(target);
    // Made from the target and not from dc, because a new memory DC holds a monochrome bitmap and
    // a bitmap compatible with it would lose the colours.
    TGdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(target, width, height));
    TSelection bitmapSelected(dc, bitmap);
    const RECT all{0, 0, width, height};
    {
        TGdiObject<HBRUSH> back(CreateSolidBrush(backColor));
        FillRect(dc, &all, back);
    }
    const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    TGdiObject<HFONT> arial(MakePreviewFont(dc, "Arial", kPreviewHalfPoints, false, false));
    if (!list) {
        TSelection font(dc, arial);
        PreviewCentredText(dc, mixed ? L"(None)" : L"(No list)", all, text);
        BitBlt(target, rect.left, rect.top, width, height, dc, 0, 0, SRCCOPY);
        return;
    }
    const bool outline = !list->Simple;
    const int levels = list->UsedLevelCount();
    // A negative level, meaning none, becomes 0 here so that it can index the arrays; currentLevel
    // itself stays negative for the highlight test further down.
    const int shownLevel = outline ? std::clamp(currentLevel, 0, kListLevelCount - 1) : 0;

    // One font per level; the line height is the tallest label's.
    TGdiObject<HFONT> fonts[kListLevelCount];
    TPreviewLabelLook looks[kListLevelCount];
    // Starting from the default font keeps the lines at ordinary text height when the labels are
    // smaller.
    int32_t lineHeight = PreviewCharHeight(dc, arial);
    for (int l = 0; l < levels; ++l) {
        looks[l] = PreviewLabelLook(*list, l, levelFormats ? levelFormats[l] : DefaultCharFormat, text);
        fonts[l].reset(MakePreviewFont(dc, looks[l].face, looks[l].halfPoints, looks[l].bold, looks[l].italic));
        const int32_t labelHeight = PreviewCharHeight(dc, fonts[l]);
        lineHeight = std::max(lineHeight, labelHeight);
        if (const TShape* picture = list->Levels[l].PictureBullet; picture && picture->Props) {
            const TPixelSize size = BulletPictureSize(picture->Props->NaturalWidth, picture->Props->NaturalHeight,
                                                      labelHeight, kPictureBox, kPictureBox);
            lineHeight = std::max(lineHeight, size.cy);
        }
    }
    // Gives the size drawLabel needs to place a label. A picture uses the same box as in the line
    // height above, except in a swatch, where it may fill nine tenths of each side: at most 36
    // pixels in a swatch 40 wide.
    const auto labelSize = [&](int l, const std::wstring& label) {
        const TShape* picture = list->Levels[l].PictureBullet;
        const int32_t fontHeight = PreviewCharHeight(dc, fonts[l]);
        if (picture && picture->Props) {
            const bool only = (flags & lpfBulletOnly) != 0;
            return BulletPictureSize(picture->Props->NaturalWidth, picture->Props->NaturalHeight, fontHeight,
                                     only ? width * 9 / 10 : kPictureBox, only ? height * 9 / 10 : kPictureBox);
        }
        TSelection font(dc, fonts[l]);
        SIZE size{};
        GetTextExtentPoint32W(dc, label.c_str(), static_cast<int>(label.size()), &size);
        return TPixelSize{size.cx, fontHeight};
    };
    const auto drawLabel = [&](int l, const std::wstring& label, int32_t x, int32_t top, const TPixelSize& size) {
        if (TShape* picture = list->Levels[l].PictureBullet) {
            picture->PaintPicture(dc, TRect{x, top, x + size.cx, top + size.cy}, backColor, 0);
            return;
        }
        TSelection font(dc, fonts[l]);
        SetTextColor(dc, looks[l].color);
        SetBkMode(dc, TRANSPARENT);
        TextOutW(dc, x, top, label.c_str(), static_cast<int>(label.size()));
    };

    // The swatch needs no line plan, so it ends here and leaves the layout record cleared.
    if (flags & lpfBulletOnly) {
        const std::wstring label = PreviewLabelText(*list, shownLevel, 0, doc, looks[shownLevel].caps);
        const TPixelSize size = labelSize(shownLevel, label);
        drawLabel(shownLevel, label, (width - size.cx) / 2, (height - size.cy) / 2, size);
        BitBlt(target, rect.left, rect.top, width, height, dc, 0, 0, SRCCOPY);
        return;
    }

    const TPreviewLines plan =
        PlanPreviewLines(height, lineHeight, lineCount, outline, currentLevel < 0 ? -1 : shownLevel);
    const int32_t p = plan.pitch;
    if (layout) {
        // The whole list is as wide as its widest label with indents and both margins, but not
        // narrower than the thumbnail.
        int32_t full = width;
        for (int l = 0; l < levels; ++l) {
            const TParFormatRec& f = list->Levels[l].ParFormat;
            const std::wstring label = PreviewLabelText(*list, l, 0, doc, looks[l].caps);
            full = std::max(full, PreviewIndentPixels(f, ppLeftIndent) + PreviewIndentPixels(f, ppFirstIndent) +
                                      2 * kPreviewMargin + labelSize(l, label).cx);
        }
        layout->FullWidth = full;
        // The full height keeps the thumbnail's pitch: nine levels at a pitch of 20 need 9 * 2 *
        // 20 + 14 = 374 pixels.
        layout->FullHeight = std::max(height, (outline ? kListLevelCount : std::max(2, plan.lines)) * 2 * p +
                                                  2 * kPreviewMargin);
        // A first level of 3 at a pitch of 20 gives 120, so the full preview can open where the
        // thumbnail began.
        layout->ScrollY = 2 * p * plan.firstLevel;
        // A simple list has no fixed number of items, so its line count alone does not make it
        // truncated; an outline must show every level.
        if (full > width || plan.oneLine || (outline && plan.lines < kListLevelCount)) {
            layout->Truncated = 1;
            layout->FullWidth += 20;
        }
    }
    for (int line = 0; line < plan.lines; ++line) {
        const int i = plan.firstLevel + line;
        // A plan for one line still holds two, so when the current level is the last one the
        // second line would lie beyond the levels.
        if (outline && i >= kListLevelCount) break;
        const int l = outline ? i : 0;
        const TListLevel& level = list->Levels[l];
        const std::wstring label = PreviewLabelText(*list, l, outline ? 0 : i, doc, looks[l].caps);
        const TPixelSize size = labelSize(l, label);
        const int32_t top = kPreviewMargin + 2 * p * line;
        // The first-line indent is added to the left indent and may be negative: 50 and -25 pixels
        // put the label at 7 + 10 - 5 = 12, left of the wrapped bar at 17.
        const int32_t x = kPreviewMargin + PreviewIndentPixels(level.ParFormat, ppLeftIndent) +
                          PreviewIndentPixels(level.ParFormat, ppFirstIndent);
        const int32_t room = lineHeight - size.cy;
        // The label is centred in the line height. An odd pixel goes above a picture but below a
        // text: a room of 5 moves them down by 3 and 2.
        drawLabel(l, label, x, top + plan.gapAbove + (level.PictureBullet ? (room + 1) / 2 : room / 2), size);
        const int32_t right = width - kPreviewMargin;
        const int32_t firstBar = x + size.cx + (level.Follow == 2 ? 0 : kPreviewLabelGap);
        // The label's bar is centred in the upper half line and the wrapped text's in the lower
        // one. Only the former turns black for the current level; the test uses the unclamped
        // value, so a negative level highlights nothing.
        PreviewBar(dc, firstBar, right, top + (p - kPreviewBarHeight) / 2, outline && l == currentLevel ? RGB(0, 0, 0) : kPreviewBarColor);
        PreviewBar(dc, kPreviewMargin + PreviewIndentPixels(level.ParFormat, ppLeftIndent), right, top + p + (p - kPreviewBarHeight) / 2,
            kPreviewBarColor);
    }
    if (flags & lpfDefault) {
        static const COLORREF kKindColors[] = {RGB(255, 0, 0), RGB(0, 128, 0), RGB(0, 0, 255)};
        TGdiObject<HFONT> mark(MakePreviewFont(dc, "Times New Roman", height < 120 ? 14 : 16, true, false));
        TSelection font(dc, mark);
        // The kind picks the colour, clamped so that a value outside 0 to 2 cannot index past the
        // table.
        SetTextColor(dc, kKindColors[std::clamp(list->GetListKind(), 0, 2)]);
        SetBkMode(dc, TRANSPARENT);
        // With right alignment the x of TextOutW is the right edge of the letter, which keeps it 3
        // pixels from the border whatever its width.
        SetTextAlign(dc, TA_RIGHT | TA_TOP);
        TextOutW(dc, width - 3, 1, L"D", 1);
        SetTextAlign(dc, TA_LEFT | TA_TOP);
    }
    BitBlt(target, rect.left, rect.top, width, height, dc, 0, 0, SRCCOPY);
}

TCharFormatRec LevelLabelFormat(const TAutoList& list, int level, const TCharFormatRec& docFormat) {
    TCharFormatRec format = list.Levels[level].CharFormat;
    const bool bullet = list.IsBulletLevel(level);
    for (int p = 0; p < kCharPropCount; ++p) {
        if (format[p] != kUndefined) continue;
        const bool ownOnly = p == cpBold || p == cpItalic || p == cpStrike || p == cpDoubleStrike ||
                             p == cpSmallCaps || p == cpAllCaps || p == cpVertPos || p == cpSpacing || p == cpKerning;
        // The text's own value may be undefined too and is copied as it is, so callers must still
        // test for kUndefined.
        format[p] = bullet && ownOnly ? 0 : docFormat[p];
    }
    return format;
}

void ListLevelDocFormats(TDoc& doc, const TAutoList* docList, TCharFormatRec (&formats)[9]) {
    for (TCharFormatRec& f : formats) f = DefaultCharFormat;
    if (!docList) return;
    const bool outline = !docList->Simple;
    // Paragraphs name their list by handle, so the scan compares handles and not list contents.
    const int32_t handle = static_cast<int32_t>(docList->Handle());
    bool found[kListLevelCount] = {};
    for (int32_t p = 0; p < doc.GetParCount(); ++p) {
        const TPar& par = *doc.GetPar(p);
        if (par.Format.AutoList != handle) continue;
        const int level = outline ? std::clamp<int>(par.Format.ListLevel, 0, kListLevelCount - 1) : 0;
        // The first paragraph of a level in document order decides; later ones are passed over.
        if (found[level]) continue;
        found[level] = true;
        // The paragraph mark is the last character, hence the count less one; the lower bound
        // keeps the index from going negative.
        doc.GetCharFormatInPar(p, std::max(0, par.GetCharCount() - 1), formats[level]);
        if (!outline) break;
    }
    // A simple list looks up one paragraph only, and its format serves all the levels so that
    // callers can index any of them.
    if (!outline)
        for (int l = 1; l < kListLevelCount; ++l) formats[l] = formats[0];
}
