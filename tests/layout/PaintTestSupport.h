// The page painter's tests: documents paginated as PageFixture builds them, tables built in code, the service
// bitmap cleared and read back, the regions of a paint, and the options and seams a test changes put back.
#pragma once
#include <windows.h>
#include <winternl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PaginationTestSupport.h"
#include "document/BorderSet.h"
#include "document/ColorManager.h"
#include "document/TableRow.h"
#include "foundation/Options.h"
#include "foundation/ServicesScope.h"
#include "graphics/ServiceBitmap.h"
#include "layout/Box.h"
#include "layout/DocView.h"
#include "layout/PagePaint.h"

namespace painttest {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int32_t kOrigin = 8;  // device x and y at which the tests paint a page

using TPagePaintScope = TServicesScope<TPagePaintServices, SetPagePaintServices>;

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
        options_ = Options();
        scheme_.Assign(CurrentInterfaceScheme());
        ClearBitmap();
    }
    void TearDown() override {
        Options() = options_;
        CurrentInterfaceScheme().Assign(scheme_);
        ColorManager().ApplyCurrentScheme();
        ServiceBitmap().ResetClip();
        PageFixture::TearDown();
    }

    // A table row of empty one-paragraph cells (no glyph among the pixels a test reads) with these right edges
    // (twips from the text's left), every border as given.
    TTableRow* AddRow(const std::vector<int32_t>& rightXs, const TCellBorder& border = Border(0, kNoBorderLine)) {
        auto* row = new TTableRow;
        row->SetCellCount(static_cast<int32_t>(rightXs.size()));
        for (size_t c = 0; c < rightXs.size(); ++c) {
            row->Cells[c].RightX = rightXs[c];
            for (TCellBorder& side : row->Cells[c].Borders) side = border;
        }
        doc->TableRows.Add(row);
        for (size_t c = 0; c < rightXs.size(); ++c) Add("{cell}", stMain, DefaultTableParFormat);
        Add("{row:" + std::to_string(row->Handle()) + "}", stMain, DefaultTableParFormat);
        return row;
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
    TOptions options_;
    TColorScheme scheme_;
};

}  // namespace painttest
