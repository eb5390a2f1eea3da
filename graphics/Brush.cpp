// TBrush.
#include "graphics/Brush.h"

#include <windows.h>

#include "graphics/Bitmap.h"
#include "graphics/GraphicsUnit.h"
#include "graphics/HandleCache.h"

// Gives the brush value semantics over descriptions held in a shared cache. A setter copies the
// current description with GetData, edits the copy and hands it back through SetData, so an entry
// that other brushes may share is not edited in place. The GDI brush is made only when
// RequireHandle asks for it. The size check is the 64-bit layout: 8 + 4 + 1 + 3 + 8 = 24.
static_assert(sizeof(TBrushDescription) == 24, "no padding: descriptions are compared byte for byte");

TBrush::TBrush() : TBrush(TBrushDescription()) {}

TBrush::TBrush(const TBrushDescription& description) : TGraphicsObject(BrushCache(), &description) {}

const TBrushDescription& TBrush::Data() const {
    return *static_cast<const TBrushDescription*>(Description());
}

void TBrush::Assign(TPersistent* source) {
    if (auto* brush = dynamic_cast<TBrush*>(source)) {
        ShareEntryOf(*brush);
        return;
    }
    TGraphicsObject::Assign(source);
}

void TBrush::GetData(TBrushDescription& description) const {
    description = Data();
    // Descriptions are compared byte for byte, so a handle left in the copy would make two equal
    // brushes look different.
    description.handle = 0;
}

void TBrush::SetData(const TBrushDescription& description) {
    SetDescription(&description);
}

TColorValue TBrush::GetColor() const {
    return Data().color;
}

void TBrush::SetColor(TColorValue color) {
    TBrushDescription d;
    GetData(d);
    d.color = color;
    if (d.style == bsClear) d.style = bsSolid;
    SetData(d);
}

TBrushStyle TBrush::GetStyle() const {
    return static_cast<TBrushStyle>(Data().style);
}

void TBrush::SetStyle(TBrushStyle style) {
    TBrushDescription d;
    GetData(d);
    d.style = style;
    // With one fixed colour, clear brushes with the same bitmap have equal descriptions, whatever
    // colour they had before.
    if (style == bsClear) d.color = kColorWhite;
    SetData(d);
}

TBitmap* TBrush::GetBitmap() const {
    return Data().bitmap;
}

void TBrush::SetBitmap(TBitmap* bitmap) {
    TBrushDescription d;
    GetData(d);
    d.bitmap = bitmap;
    SetData(d);
}

// A pattern brush takes the bitmap as a device-dependent image; GDI keeps its own copy of the pattern.
HBRUSH TBrush::RequireHandle() {
    TResourceEntry* e = Entry();
    // The handle is stored in the entry, so brushes sharing it reuse one GDI object. If creation
    // fails it stays null and the next call tries again.
    if (!e->handle) {
        const TBrushDescription& d = Data();
        LOGBRUSH lb = {};
        lb.lbColor = ResolveColor(d.color);
        if (d.bitmap) {
            d.bitmap->SetHandleType(kDeviceDependentBitmap);
            lb.lbStyle = BS_PATTERN;
            lb.lbHatch = reinterpret_cast<ULONG_PTR>(d.bitmap->RequireHandle());
        } else {
            lb.lbStyle = d.style == bsClear ? BS_HOLLOW : BS_SOLID;
        }
        e->handle = CreateBrushIndirect(&lb);
    }
    Cache().Touch(e);
    return static_cast<HBRUSH>(e->handle);
}
