// The document window's answers to the model and to the layout engine, installed at the window's start-up.
#include "docwindow/DocWindowInstall.h"

#include <windows.h>

#include "document/services/DocWatcher.h"
#include "document/services/ModelWindowServices.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocFormMouse.h"
#include "docwindow/TypingPopups.h"
#include "docwindow/rulers/Ruler.h"
#include "docwindow/rulers/RulerLayout.h"
#include "document/Doc.h"
#include "document/services/DocServices.h"
#include "document/services/DocViewServices.h"
#include "framework/application/App.h"
#include "framework/panels/ScrollBarEx.h"
#include "framework/components/ClassRegistry.h"
#include "layout/LayoutWindowServices.h"
#include "layout/pagination/Pagination.h"
#include "layout/paint/Painting.h"

namespace {

TDocForm* UsableForm(TDoc& doc) {
    TDocForm* form = FormOf(doc);
    return form && form->IsUsable() ? form : nullptr;
}

// The document is going: its window lets go of it and goes too, so no window outlives its document.
class TWindowWatcher final : public TDocWatcher {
public:
    void Closing(TDoc& doc, bool) override {
        if (TDocForm* form = FormOf(doc)) {
            TypingPopupsWindowGone(*form);
            form->HideTextCaret();
            form->Doc = nullptr;
            doc.Form = nullptr;
            form->Release();
        }
    }
    // A selection made in the document closes the typing pop-ups.
    void SelectionChanged(TDoc&) override { TypingPopupsSelectionChanged(); }
};

TWindowWatcher gWatcher;
bool gWatching = false;

TDocForm* MakeForm(TDoc& doc) {
    return TDocForm::Make(doc);
}

void* WindowHandle(TDoc& doc) {
    TDocForm* form = UsableForm(doc);
    return form && form->HandleAllocated() ? form->Handle() : nullptr;
}

bool FormHasFocus(TDoc& doc) {
    TDocForm* form = UsableForm(doc);
    return form && form->HasFocus();
}

void MarkPending(TDoc& doc) {
    if (TDocForm* form = UsableForm(doc)) form->MarkCaretPending();
}

bool ClientSize(TDoc& doc, bool fresh, int32_t& width, int32_t& height) {
    TDocForm* form = UsableForm(doc);
    if (!form || !form->HandleAllocated()) return false;
    if (fresh) form->LayoutClientArea(form->WindowClientRect());
    width = form->ViewRect.width;
    height = form->ViewRect.height;
    return true;
}

void HideDocCaret(TDoc& doc) {
    if (TDocForm* form = UsableForm(doc)) form->HideTextCaret();
}

void MakeDocCaret(TDoc& doc) {
    if (TDocForm* form = UsableForm(doc)) form->MakeCaret();
}

void RebuildDocCaret(TDoc& doc) {
    if (TDocForm* form = UsableForm(doc)) form->RebuildCaret();
}

void RelayoutDocWindow(TDoc& doc) {
    if (TDocForm* form = UsableForm(doc)) form->Relayout();
}

void LayoutDocClient(TDoc& doc) {
    TDocForm* form = UsableForm(doc);
    if (!form || !form->HandleAllocated()) return;
    form->LayoutClientArea(form->WindowClientRect());
}

void UpdateDocScrollBars(TDoc& doc) {
    if (TDocForm* form = UsableForm(doc)) form->UpdateScrollBars();
}

// The current document is the one whose window is the frame's active child (or has the focus without a frame).
bool IsCurrent(TDoc& doc) {
    TDocForm* form = UsableForm(doc);
    if (!form) return false;
    TForm* frame = Application() ? Application()->MainForm() : nullptr;
    if (frame && frame->FormStyle() == fsMDIForm) return frame->GetActiveMDIChild() == form;
    return form->HasFocus();
}

bool ClientArea(TDoc& doc, TRect& area) {
    TDocForm* form = UsableForm(doc);
    if (!form || !form->HandleAllocated()) return false;
    const TDocFormRect& r = form->ViewRect;
    area = TRect{r.left, r.top, r.left + r.width, r.top + r.height};
    return true;
}

// The window's caret and the rulers' dotted lines go before a paint.
bool BeginPaint(TDoc& doc, TWindowPaint& paint) {
    TDocForm* form = UsableForm(doc);
    if (!form) return false;
    paint.window = form->HandleAllocated() ? form->Handle() : nullptr;
    paint.focused = form->HasFocus();
    paint.caretTaken = (form->Flags & dffCaretShown) != 0;
    form->HideTextCaret();
    form->EraseFeedback();  // the object gestures' marks; the next step draws them over the new paint
    // The rulers' dotted lines go before the view is painted over them; the next drag step draws them anew.
    for (TRuler* ruler : {form->Ruler, form->VerRuler})
        if (ruler) ruler->EraseDragFeedback();
    return true;
}

bool CaretMayShow(TDoc& doc) {
    TDocForm* form = UsableForm(doc);
    return form && form->CaretMayShow();
}

uint32_t WindowState(TDoc& doc) {
    TDocForm* form = UsableForm(doc);
    return form ? form->Flags : 0;
}

bool IsSelecting(TDoc& doc) {
    TDocForm* form = UsableForm(doc);
    return form && (form->Flags & (dffUnitSelecting | dffColumnBlock)) != 0;
}

// While the engine paints the other pane's picture the window is laid out for that pane: it is the live one.
bool PaneRect(TDoc& doc, TRect& rect) {
    TDocForm* form = UsableForm(doc);
    if (!form || !form->HandleAllocated()) return false;
    rect = form->ActivePaneRect;
    return rect.right > rect.left && rect.bottom > rect.top;
}

// The picture carries the pane's rulers and scroll bars as they stand for it, and the corner square between them.
void PaintPaneChrome(TDoc& doc, HDC dc) {
    TDocForm* form = UsableForm(doc);
    if (!form) return;
    TScrollBarEx* vertical = form->VertScrollBar;
    TScrollBarEx* horizontal = form->HorzScrollBar;
    const bool vertShown = vertical && vertical->Visible(), horzShown = horizontal && horizontal->Visible();
    if (vertShown) vertical->PaintTo(dc, vertical->Left(), vertical->Top());
    if (horzShown) horizontal->PaintTo(dc, horizontal->Left(), horizontal->Top());
    for (TRuler* ruler : {form->Ruler, form->VerRuler})
        if (ruler && ruler->Visible()) ruler->PaintInto(dc);
    if (vertShown && horzShown) {
        const RECT corner{vertical->Left(), horizontal->Top(), vertical->Left() + vertical->Width(),
                          horizontal->Top() + horizontal->Height()};
        FillRect(dc, &corner, GetSysColorBrush(COLOR_BTNFACE));
    }
}

}  // namespace

void InstallDocWindow() {
    RegisterClassList({&TDocForm::StaticClass(), &TRuler::StaticClass()});
    InstallRulers();
    if (!gWatching) TWatchers<TDocWatcher>::Add(gWatcher);
    gWatching = true;
    Install<TModelWindowServices>({
        .createForm = MakeForm,
        .windowState = WindowState,
    });
    Install<TLayoutWindowServices>({
        .windowHandle = WindowHandle,
        .hasFocus = FormHasFocus,
        .clientSize = ClientSize,
        .clientArea = ClientArea,
        .relayoutWindow = RelayoutDocWindow,
        .layoutClientArea = LayoutDocClient,
        .updateScrollBars = UpdateDocScrollBars,
        .beginPaint = BeginPaint,
        .markCaretPending = MarkPending,
        .hideCaret = HideDocCaret,
        .makeCaret = MakeDocCaret,
        .rebuildCaret = RebuildDocCaret,
        .caretMayShow = CaretMayShow,
        .isSelecting = IsSelecting,
        .inactivePaneRect = PaneRect,
        .paintPaneChrome = PaintPaneChrome,
    });
    TDocViewServices docView = Answers<TDocViewServices>();
    docView.isCurrentDoc = IsCurrent;
    Install<TDocViewServices>(docView);
}

void RemoveDocWindow() {
    FreeTypingPopups();
    if (gWatching) TWatchers<TDocWatcher>::Remove(gWatcher);
    gWatching = false;
    RemoveRulers();
    Install<TModelWindowServices>({});
    Install<TLayoutWindowServices>({});
    TDocViewServices docView = Answers<TDocViewServices>();
    docView.isCurrentDoc = nullptr;
    Install<TDocViewServices>(docView);
}
