// The list asks Windows for a leave notice on the first move inside it, since a pointer leaving fast gives
// no last move over no row. Rows take the board's colours from the toolbar look at each paint, so that a
// changed colour scheme shows at the next paint.
#include "dialogs/panes/SectionListBox.h"

#include <windows.h>

#include "framework/FrameworkMessages.h"
#include "framework/components/ClassRegistry.h"
#include "framework/base/ControlCanvas.h"
#include "framework/themes/ToolbarLook.h"
#include "graphics/Brush.h"
#include "graphics/Font.h"
#include "foundation/numbers/Units.h"

const TClassInfo& TSectionListBox::StaticClass() {
    static const TClassInfo info("TSectionListBox", &TListBoxEx::StaticClass(), ClassCreator<TSectionListBox>());
    return info;
}

TSectionListBox::TSectionListBox(TComponent* owner) : TListBoxEx(owner) {
    SetStyle(lbOwnerDrawFixed);
    SetItemHeight(ScaleForLargeFont(kSectionRowHeight));
    SetIntegralHeight(true);
}

void TSectionListBox::MouseMove(TShiftState shift, int x, int y) {
    TListBoxEx::MouseMove(shift, x, y);
    if (!tracking_ && HandleAllocated()) {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, Handle(), 0};
        tracking_ = TrackMouseEvent(&track) != 0;
    }
    if (OnHoverRow) OnHoverRow(ItemAtPos(TPoint32{x, y}));
}

void TSectionListBox::Dispatch(TMessage& message) {
    if (message.msg == WM_MOUSELEAVE || message.msg == FM_MOUSELEAVE) {
        if (message.msg == WM_MOUSELEAVE) tracking_ = false;  // Windows forgets the request once it answered
        if (OnHoverRow) OnHoverRow(-1);
    }
    TListBoxEx::Dispatch(message);
}

// The selected row on the look's selection colours; the others on the list's own colour in the look's text
// colour, or its second text colour while the list (or the pane around it) is disabled.
void TSectionListBox::DrawItem(int32_t index, const TRect& rect, TOwnerDrawState state) {
    const TToolbarLook look = CurrentToolbarLook();
    const bool selected = (state & ODS_SELECTED) != 0;
    const bool enabled = Enabled() && (!Parent() || Parent()->Enabled());
    TCanvas& canvas = Canvas();
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(selected ? look.selectionBackground : Color());
    canvas.FillRect(rect);
    if (index < 0 || index >= Items().Count()) return;
    canvas.Brush().SetStyle(bsClear);
    canvas.Font().SetColor(selected ? look.selectionText : enabled ? look.text : look.secondText);
    canvas.TextOut(rect.left + 2, rect.top + 1, Items().Get(index));
    if (OnRowPainted) OnRowPainted(index, selected);
}
