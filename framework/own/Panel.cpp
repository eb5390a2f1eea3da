// TPanel: bevels, border, alignment inside them, and its painting.
#include "framework/own/Panel.h"

#include <windows.h>

#include "framework/components/PublishedTypes.h"
#include "framework/themes/Themes.h"

namespace {

// Draws a container's nested edges and caption, and keeps its children clear of those edges. The
// property setters go through Changed, which realigns the children and repaints; the border style
// instead re-creates the window. AlignControls and Paint both work from the bevel and border
// widths and must agree on them, or children would cover the edges or leave gaps.
const TTypeInfo* PanelBevelType() {
    static const TTypeInfo* t = MakeEnumType("TPanelBevel", {"bvNone", "bvLowered", "bvRaised"});
    return t;
}

}  // namespace

const TClassInfo& TPanel::StaticClass() {
    static const TClassInfo info(
        "TPanel", &TCustomControl::StaticClass(), ClassCreator<TPanel>(),
        {Published<&TPanel::bevelInner_, &TPanel::SetBevelInner>("BevelInner", PanelBevelType()),
         Published<&TPanel::bevelOuter_, &TPanel::SetBevelOuter>("BevelOuter", PanelBevelType())});
    return info;
}

// Under visual styles the panel is not opaque and paints the parent's themed background behind it.
TPanel::TPanel(TComponent* owner) : TCustomControl(owner) {
    SetColor(kColorBtnFace);
    const uint16_t base = csAcceptsControls | csCaptureMouse | csClickEvents | csDoubleClicks;
    SetControlStyle(ThemeServices().IsEnabled() ? base | csParentBackground : base | csOpaque);
}

void TPanel::Changed() {
    // The widths set the children's area as well as the drawing, so a repaint alone would leave
    // the children at their old places.
    Realign();
    Invalidate();
}

void TPanel::SetBevelInner(TPanelBevel value) {
    bevelInner_ = value;
    Changed();
}

void TPanel::SetBevelOuter(TPanelBevel value) {
    bevelOuter_ = value;
    Changed();
}

void TPanel::SetBevelWidth(int32_t value) {
    bevelWidth_ = value;
    Changed();
}

void TPanel::SetBorderWidth(int32_t value) {
    borderWidth_ = value;
    Changed();
}

void TPanel::SetBorderStyle(uint8_t value) {
    if (value == borderStyle_) return;
    borderStyle_ = value;
    // The style reaches the window through FillWindowParams, so an existing window has to be made
    // again; without a handle the stored value waits for creation.
    if (HandleAllocated()) RecreateWnd();
}

void TPanel::FillWindowParams(TWindowParams& params) {
    TCustomControl::FillWindowParams(params);
    if (borderStyle_ != 0) {
        params.style &= ~WS_BORDER;
        params.exStyle |= WS_EX_CLIENTEDGE;
    }
    // Without these class styles Windows does not redraw the whole client area on a resize;
    // Dispatch invalidates on WM_WINDOWPOSCHANGED instead.
    params.windowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TPanel::AlignControls(TControl* control, TRect rect) {
    // With a border of 3, a bevel width of 2 and only the outer bevel set, the inset is 5 on each
    // side.
    int inset = borderWidth_;
    if (bevelOuter_ != bvNone) inset += bevelWidth_;
    if (bevelInner_ != bvNone) inset += bevelWidth_;
    rect = {rect.left + inset, rect.top + inset, rect.right - inset, rect.bottom - inset};
    TCustomControl::AlignControls(control, rect);
}

void TPanel::Dispatch(TMessage& m) {
    switch (m.msg) {
        case FM_TEXTCHANGED: Invalidate(); return;
        case WM_WINDOWPOSCHANGED:
            Invalidate();
            break;
    }
    TCustomControl::Dispatch(m);
}

void Frame3D(TCanvas& canvas, TRect& rect, TColorValue top, TColorValue bottom, int width) {
    canvas.Pen().SetWidth(1);
    // Right and bottom become the last pixel inside for the drawing and are moved back out after
    // the loop. One ring in 0,0,10,10 runs from 0 to 9 and returns 1,1,9,9.
    --rect.right;
    --rect.bottom;
    for (int i = 0; i < width; ++i) {
        canvas.Pen().SetColor(top);
        const TPoint32 upper[3] = {{rect.left, rect.bottom}, {rect.left, rect.top}, {rect.right, rect.top}};
        canvas.Polyline(upper, 2);
        canvas.Pen().SetColor(bottom);
        // GDI leaves out the last point of a line, so this one ends at left - 1 to colour the
        // bottom left corner too.
        const TPoint32 lower[3] = {{rect.right, rect.top}, {rect.right, rect.bottom}, {rect.left - 1, rect.bottom}};
        canvas.Polyline(lower, 2);
        rect = {rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    }
    ++rect.right;
    ++rect.bottom;
}

static void Bevel(TCanvas& canvas, TRect& rect, TPanelBevel bevel, int width) {
    if (bevel == bvNone) return;
    const bool raised = bevel == bvRaised;
    Frame3D(canvas, rect, raised ? kColorBtnHighlight : kColorBtnShadow, raised ? kColorBtnShadow : kColorBtnHighlight,
            width);
}

void TPanel::Paint() {
    TCanvas& canvas = Canvas();
    TRect r = GetClientRect();
    Bevel(canvas, r, bevelOuter_, bevelWidth_);
    // Each call shrinks r, so the order is outer bevel, border in the panel's colour, inner bevel;
    // what is left is the interior.
    Frame3D(canvas, r, Color(), Color(), borderWidth_);
    Bevel(canvas, r, bevelInner_, bevelWidth_);
    if (!ThemeServices().IsEnabled()) {
        canvas.Brush().SetStyle(bsSolid);
        canvas.Brush().SetColor(Color());
        canvas.FillRect(r);
    }
    const std::string caption = GetCaption();
    if (caption.empty()) return;
    canvas.AssignFont(&Font());
    canvas.Brush().SetStyle(bsClear);
    const int h = canvas.GetCharHeight();
    // DT_VCENTER needs DT_SINGLELINE to take effect, so the vertical centring is done here: height
    // 13 within 0 to 20 gives 3 to 16.
    r.top = (r.top + r.bottom - h) / 2;
    r.bottom = r.top + h;
    RECT wr{r.left, r.top, r.right, r.bottom};
    DrawTextA(canvas.RequireHandle(), caption.c_str(), static_cast<int>(caption.size()), &wr,
              DT_EXPANDTABS | DT_VCENTER | DT_CENTER);
}
