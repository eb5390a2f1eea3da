// The painters' tests: documents paginated as PageFixture builds them, tables built in code, the service bitmap
// cleared and read back, the document window the window painter sees, the regions of a paint, and the options
// and seams a test changes put back.
#pragma once
#include <windows.h>
#include <winternl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "PaginationTestSupport.h"
#include "document/formatting/BorderSet.h"
#include "document/colors/ColorManager.h"
#include "document/paragraphs/ContentStream.h"
#include "document/services/DocViewInternal.h"
#include "document/tables/TableRow.h"
#include "foundation/settings/Options.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "graphics/ServiceBitmap.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"
#include "layout/LayoutWindowServices.h"
#include "layout/paint/PagePaint.h"

namespace painttest {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int32_t kOrigin = 8;  // device x and y at which the tests paint a page

using TPagePaintScope = TSeamScope<TPagePaintServices>;

// The pixel as a COLORREF (the bitmap stores 0x00RRGGBB).
inline uint32_t Pixel(int32_t x, int32_t y) {
    GdiFlush();
    const uint32_t p = ServiceBitmap().PixelAt(x, y);
    return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

// The process's GDI objects: GetGuiResources where it counts them; Wine answers 0 there, so then the live
// entries of the process's GDI handle table (the PEB's GdiSharedHandleTable: 64K entries of 24 bytes whose type
// byte, at offset 14, is 0 when the entry is free).
inline size_t LiveGdiObjects() {
    if (const DWORD n = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)) return n;
    using TQuery = LONG(WINAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
    const auto query = reinterpret_cast<TQuery>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    PROCESS_BASIC_INFORMATION info{};
    if (!query || query(GetCurrentProcess(), ProcessBasicInformation, &info, sizeof(info), nullptr) != 0) return 0;
    const auto* peb = reinterpret_cast<const uint8_t*>(info.PebBaseAddress);
    const uint8_t* table = *reinterpret_cast<const uint8_t* const*>(peb + 0xF8);
    if (!table) return 0;
    size_t live = 0;
    for (size_t i = 0; i < 0x10000; ++i) live += table[i * 24 + 14] != 0;
    return live;
}

// A copy of the service bitmap's pixels as COLORREFs, for tests that read many (Pixel flushes GDI each time).
class TBitmapShot {
public:
    TBitmapShot() {
        GdiFlush();
        const TServiceBitmap& b = ServiceBitmap();
        width_ = b.Width();
        height_ = b.Height();
        pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
        for (size_t i = 0; i < pixels_.size(); ++i) {
            const uint32_t p = b.Bits()[i];
            pixels_[i] = ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
        }
    }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    bool Holds(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    uint32_t At(int32_t x, int32_t y) const {
        return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
    }

private:
    int32_t width_ = 0, height_ = 0;
    std::vector<uint32_t> pixels_;
};

// Ink: the pixels of an area that are not its background.
struct TInk {
    int count = 0;
    TRect bounds{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    int darkest = 255;  // the smallest channel of any ink pixel
    bool Within(const TRect& r) const {
        return count == 0 ||
               (bounds.left >= r.left && bounds.top >= r.top && bounds.right <= r.right && bounds.bottom <= r.bottom);
    }
};

inline TInk ScanInk(const TBitmapShot& shot, const TRect& area, uint32_t background = kWhite) {
    TInk ink;
    const int32_t top = std::max(area.top, 0), bottom = std::min(area.bottom, shot.Height());
    const int32_t left = std::max(area.left, 0), right = std::min(area.right, shot.Width());
    for (int32_t y = top; y < bottom; ++y) {
        for (int32_t x = left; x < right; ++x) {
            const uint32_t p = shot.At(x, y);
            if (p == background) continue;
            ++ink.count;
            ink.bounds = TRect{std::min(ink.bounds.left, x), std::min(ink.bounds.top, y),
                               std::max(ink.bounds.right, x + 1), std::max(ink.bounds.bottom, y + 1)};
            ink.darkest = std::min(ink.darkest, static_cast<int>(std::min({p >> 16, (p >> 8) & 0xFF, p & 0xFF})));
        }
    }
    return ink;
}

// Everything of the service bitmap that is not white.
inline TInk ScanInk() {
    const TBitmapShot shot;
    return ScanInk(shot, TRect{0, 0, shot.Width(), shot.Height()});
}

inline void ClearBitmap(uint32_t color = kWhite) {
    TServiceBitmap& bitmap = ServiceBitmap();
    bitmap.ResetClip();
    bitmap.FillArea(0, 0, bitmap.Width(), bitmap.Height(), static_cast<TColorValue>(color));
}

// Pixels of the rectangle that are not the colour.
inline int CountOther(const TRect& r, uint32_t color) {
    int n = 0;
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x) n += Pixel(x, y) != color;
    return n;
}
inline int CountColor(const TRect& r, uint32_t color) {
    return (r.right - r.left) * (r.bottom - r.top) - CountOther(r, color);
}

// The document window the window painter sees (its document area in the window's coordinates, and its handle),
// for the window's answers clientSize, clientArea and beginPaint.
inline int32_t gClientWidth = 1000, gClientHeight = 600, gOriginX = 0, gOriginY = 0;
inline HWND gWindow = nullptr;

inline bool FakeClient(TDoc&, bool, int32_t& width, int32_t& height) {
    width = gClientWidth;
    height = gClientHeight;
    return true;
}
inline void FakeOrigin(TDoc&, int32_t& x, int32_t& y) {
    x = gOriginX;
    y = gOriginY;
}
inline void* FakeWindow(TDoc&) {
    return gWindow;
}
inline bool FakeArea(TDoc&, TRect& area) {
    area = TRect{gOriginX, gOriginY, gOriginX + gClientWidth, gOriginY + gClientHeight};
    return true;
}
inline bool FakeBeginPaint(TDoc&, TWindowPaint& paint) {
    paint.window = gWindow;
    return true;
}

// The regions the window painter makes for one paint, freed afterwards.
class TPaintRegionsScope {
public:
    explicit TPaintRegionsScope(TDoc& doc, bool partial) : regions_(doc.View().Regions) {
        regions_.Selection = reinterpret_cast<HRGN__*>(CreateRectRgn(0, 0, 0, 0));
        if (partial) regions_.Partial = reinterpret_cast<HRGN__*>(CreateRectRgn(0, 0, 0, 0));
    }
    ~TPaintRegionsScope() {
        for (HRGN__** region : {&regions_.Selection, &regions_.Partial, &regions_.ShapeFrame}) {
            if (*region) DeleteObject(reinterpret_cast<HRGN>(*region));
            *region = nullptr;
        }
    }
    TPaintRegionsScope(const TPaintRegionsScope&) = delete;
    TPaintRegionsScope& operator=(const TPaintRegionsScope&) = delete;

    // The rectangle lies wholly in the region.
    static bool Holds(HRGN__* region, const TRect& r) {
        if (!region) return false;
        HRGN rect = CreateRectRgn(r.left, r.top, r.right, r.bottom);
        const int left = CombineRgn(rect, rect, reinterpret_cast<HRGN>(region), RGN_DIFF);
        DeleteObject(rect);
        return left == NULLREGION;
    }
    // The bounding box of a region; empty when it is.
    static TRect Bounds(HRGN__* region) {
        RECT r{};
        if (!region || GetRgnBox(reinterpret_cast<HRGN>(region), &r) == NULLREGION) return TRect{};
        return TRect{r.left, r.top, r.right, r.bottom};
    }

private:
    TDocView::TPaintRegions& regions_;
};

// A header's page fields taking a page's values, as the flow's field update does it: every 'Q' of the text of
// the header or footer becomes 'R'. False when the field has no range.
inline bool RewriteHeaderText(TDoc& doc, TField* field, TDocRangeRec& range) {
    if (!view_internal::FieldRange(doc, field, range)) return false;
    for (int32_t p = range.StartPos.ParIndex; p <= range.EndPos.ParIndex && p < doc.GetParCount(); ++p) {
        TPar& par = *doc.GetPar(p);
        uint8_t* bytes = par.Content.Data();
        for (int32_t i = 0; i < par.Content.Length();) {
            if (bytes[i] == 0) {
                i += kRecordSize;
                continue;
            }
            if (bytes[i] == 'Q') bytes[i] = 'R';
            ++i;
        }
        par.ContentChanged();
    }
    return true;
}

inline TCellBorder Border(int32_t width, int32_t style = kSingleBorderLine, uint32_t color = 0) {
    TCellBorder b;
    b.Width = width;
    b.Style = style;
    b.Color = static_cast<int32_t>(color);
    return b;
}

// A paginated document painted into the service bitmap; the options, the scheme and the bitmap's clip go back
// to what they were.
class PaintFixture : public pagetest::PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        scheme_.Assign(CurrentInterfaceScheme());
        ClearBitmap();
    }
    void TearDown() override {
        CurrentInterfaceScheme().Assign(scheme_);
        ColorManager().ApplyCurrentScheme();
        ServiceBitmap().ResetClip();
        PageFixture::TearDown();
    }

    // A table row of one-paragraph cells with these right edges (twips from the text's left), every border as
    // given; the cells are empty (no glyph among the pixels a test reads) unless texts name their notations.
    TTableRow* AddRow(const std::vector<int32_t>& rightXs, const TCellBorder& border = Border(0, kNoBorderLine),
                      const std::vector<std::string>& texts = {}) {
        auto* row = new TTableRow;
        row->SetCellCount(static_cast<int32_t>(rightXs.size()));
        for (size_t c = 0; c < rightXs.size(); ++c) {
            row->Cells[c].RightX = rightXs[c];
            for (TCellBorder& side : row->Cells[c].Borders) side = border;
        }
        doc->TableRows.Add(row);
        for (size_t c = 0; c < rightXs.size(); ++c)
            Add((c < texts.size() ? texts[c] : std::string()) + "{cell}", stMain, DefaultTableParFormat);
        Add("{row:" + std::to_string(row->Handle()) + "}", stMain, DefaultTableParFormat);
        return row;
    }

    // A floating shape anchored in the text of a new header of the section's default slot.
    TShape* AddHeaderWithShape(TSection* section, const std::string& text, TField*& header) {
        auto* shape = new TShape(doc.get());
        doc->AddShape(shape);
        shape->Layer = kHeaderFooterLayer;
        shape->Props->LayoutKind = lkSquare;
        shape->Props->FloatRect = TRect{0, 0, 900, 300};
        auto* anchor = new TField;
        doc->Fields.Add(anchor);
        anchor->Kind = fkObjectAnchor;
        LinkAnchorField(anchor, shape);
        const std::string a = std::to_string(anchor->Handle());
        header = AddHeaderFooter(section, hfOddHeader, text + "[" + a + "]" + a);
        return shape;
    }

    TPage* Page(int i) const { return doc->GetPage(i); }

    // The page at (kOrigin, kOrigin) of the service bitmap; ranges nil for a full paint.
    void PaintPage(int i, const TCompoundFragment* ranges = nullptr) {
        Page(i)->Paint(ServiceBitmap().DC(), kOrigin, kOrigin, ranges);
        GdiFlush();
    }

    // The page's rectangle on the bitmap.
    TRect PageRect(int i) const {
        const TRect& v = Page(i)->ViewBounds;
        return TRect{kOrigin, kOrigin, kOrigin + v.Width(), kOrigin + v.Height()};
    }

    // Device rectangle of a box of a painted page.
    static TRect DeviceRect(const TBox& box) {
        const TPoint32 at = box.PointToPage(TPoint32{0, 0});
        return TRect{kOrigin + at.x, kOrigin + at.y, kOrigin + at.x + box.ViewBounds.Width(),
                     kOrigin + at.y + box.ViewBounds.Height()};
    }

    // The first box of the page's tree (depth first) with any of the flags, or of the class.
    static TBox* Find(TBox& box, uint32_t flags, int classIndex = -1) {
        for (int i = 0; i < box.ChildCount(); ++i) {
            TBox* child = box.Child(i);
            if ((flags && child->Is(flags)) || (classIndex >= 0 && child->ClassIndex == classIndex)) return child;
            if (TBox* found = Find(*child, flags, classIndex)) return found;
        }
        return nullptr;
    }

private:
    TOptionsScope options_;
    TColorScheme scheme_;
};

}  // namespace painttest
