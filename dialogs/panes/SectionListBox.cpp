// The list asks Windows for a leave notice on the first move inside it, since a pointer leaving fast gives
// no last move over no row.
#include "dialogs/panes/SectionListBox.h"

#include <windows.h>
#undef GetObject  // the item lists' own GetObject, not the GDI one

#include "framework/FrameworkMessages.h"
#include "framework/components/ClassRegistry.h"

const TClassInfo& TSectionListBox::StaticClass() {
    static const TClassInfo info("TSectionListBox", &TListBoxEx::StaticClass(), ClassCreator<TSectionListBox>());
    return info;
}

TSectionListBox::TSectionListBox(TComponent* owner) : TListBoxEx(owner) {}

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
