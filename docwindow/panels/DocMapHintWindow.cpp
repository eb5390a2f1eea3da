// The headings map's in-place hint: the heading's text in the map's font on the info colours, drawn where the map
// draws it, so that it seems to continue the row.
#include "docwindow/panels/DocMapHintWindow.h"

#include <windows.h>

#include <algorithm>

#include "docwindow/panels/DocMap.h"
#include "foundation/settings/Options.h"
#include "graphics/Brush.h"
#include "graphics/Font.h"

namespace {

TDocMapHintPlace gPlace;

}  // namespace

TDocMapHintPlace& DocMapHintPlace() {
    return gPlace;
}

const TClassInfo& TDocMapHintWindow::StaticClass() {
    static const TClassInfo info("TDocMapHintWindow", &THintWindow::StaticClass(), ClassCreator<TDocMapHintWindow>());
    return info;
}

TDocMapHintWindow::TDocMapHintWindow(TComponent* owner) : THintWindow(owner) {
    SetColor(kColorInfoBk);
}

// The border's pixel and the text's two-pixel inset put the hint's text on the row's text.
TRect TDocMapHintWindow::CalcHintRect(int32_t, std::wstring&, void*) {
    const TDocMapHintPlace& place = DocMapHintPlace();
    TRect r{place.textLeft - 1, place.rowTop + 5 - 1, place.textLeft - 1 + place.textWidth + 6,
            place.rowTop + 5 - 1 + place.rowHeight + 2};
    const int32_t screenRight = GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN);
    if (r.right > screenRight) {
        const int32_t shift = r.right - screenRight;
        r.left -= shift;
        r.right -= shift;
    }
    return r;
}

void TDocMapHintWindow::ActivateHint(TRect rect, const std::wstring& text) {
    text_ = text;
    ShowExactlyAt(rect);
}

void TDocMapHintWindow::Paint() {
    TCanvas& c = Canvas();
    c.Font().SetName("Arial");
    c.Font().SetSize(DocMapFontPoints(Options().view.docMapFntSize));
    c.Font().SetColor(kColorInfoText);
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(kColorInfoBk);
    c.FillRect(GetClientRect());
    c.TextOutW(2, 0, text_);
}
