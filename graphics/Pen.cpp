// TPen.
#include "graphics/Pen.h"

#include <windows.h>

#include "graphics/GraphicsUnit.h"
#include "graphics/HandleCache.h"

// Keeps a pen as a description in an entry of the pen cache. The setters do not write to the
// entry, which other pens may share: they copy the description, change one field and pass it to
// SetData. The GDI pen is made when RequireHandle first finds the entry without one, and stays in
// the entry for later calls.
static_assert(sizeof(TPenDescription) == 16, "no padding: descriptions are compared byte for byte");

TPen::TPen() : TPen(TPenDescription()) {}

TPen::TPen(const TPenDescription& description) : TGraphicsObject(PenCache(), &description) {}

const TPenDescription& TPen::Data() const {
    return *static_cast<const TPenDescription*>(Description());
}

void TPen::Assign(TPersistent* source) {
    if (auto* pen = dynamic_cast<TPen*>(source)) {
        ShareEntryOf(*pen);
        return;
    }
    TGraphicsObject::Assign(source);
}

void TPen::GetData(TPenDescription& description) const {
    description = Data();
    // Descriptions are compared byte for byte, so a leftover handle value would make equal pens
    // look different.
    description.handle = 0;
}

void TPen::SetData(const TPenDescription& description) {
    SetDescription(&description);
}

TColorValue TPen::GetColor() const {
    return Data().color;
}

void TPen::SetColor(TColorValue color) {
    TPenDescription d;
    GetData(d);
    d.color = color;
    SetData(d);
}

int TPen::GetWidth() const {
    return Data().width;
}

void TPen::SetWidth(int width) {
    if (width < 0) return;
    TPenDescription d;
    GetData(d);
    d.width = width;
    SetData(d);
}

HPEN TPen::RequireHandle() {
    TResourceEntry* e = Entry();
    if (!e->handle) {
        LOGPEN lp = {};
        lp.lopnStyle = PS_SOLID;
        lp.lopnWidth.x = Data().width;
        lp.lopnColor = ResolveColor(Data().color);
        e->handle = CreatePenIndirect(&lp);
    }
    Cache().Touch(e);
    return static_cast<HPEN>(e->handle);
}
