// The caret's life: made and placed when the window has the focus, marked pending when it may show, shown only
// at idle time so a burst of keys does not make it flicker, and never hidden more often than shown.
#include <windows.h>

#include <vector>

#include "docwindow/DocForm.h"
#include "document/Doc.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/settings/Options.h"
#include "framework/application/App.h"
#include "foundation/runtime/Errors.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapImage.h"
#include "layout/caret/CaretBitmap.h"
#include "layout/view/DocView.h"

namespace {

constexpr uint8_t kStatePrinting = 3;
constexpr uint32_t kSpotlightHidesCaret = 0x100;
constexpr uint32_t WM_DOCIDLE = WM_APP + 0x222;  // posted when the caret waits to show

// The caret's size, hot spot and pixels in one number (never 0).
uint64_t CaretShapeKey(const TDocView::TCaretSizeRec& size, HBITMAP bitmap) {
    uint64_t key = 1469598103934665603ull;
    const auto mix = [&key](uint64_t value) { key = (key ^ value) * 1099511628211ull; };
    mix(static_cast<uint32_t>(size.Width));
    mix(static_cast<uint32_t>(size.Height));
    mix(static_cast<uint32_t>(size.XOffset));
    mix(static_cast<uint32_t>(size.YOffset));
    BITMAP info{};
    if (bitmap && GetObjectA(bitmap, sizeof info, &info) && info.bmWidthBytes > 0 && info.bmHeight > 0) {
        std::vector<uint8_t> bits(static_cast<size_t>(info.bmWidthBytes) * static_cast<size_t>(info.bmHeight));
        const LONG read = GetBitmapBits(bitmap, static_cast<LONG>(bits.size()), bits.data());
        for (LONG i = 0; i < read; ++i) mix(bits[static_cast<size_t>(i)]);
    }
    return key | 1;
}

// The caret bitmap in the screen's format: the system draws the caret from a bitmap it selects into a context of
// the screen, which takes no bitmap of another depth (the shared one is 24-bit), and the caret never showed.
// Nil when it cannot be made: the caret is then solid.
HBITMAP ScreenCopy(TBitmap& bitmap) {
    HBITMAP source = bitmap.RequireHandle();
    DIBSECTION record{};
    if (!source || !GetObjectA(source, sizeof(BITMAP), &record.dsBm)) return nullptr;
    record.dsBmih.biSize = 0;  // a bitmap of the screen's own format
    record.dsBm.bmPlanes = record.dsBm.bmBitsPixel = 0;
    try {
        return CopyBitmapImage(source, nullptr, nullptr, nullptr, record);
    } catch (const EAbort&) {
        return nullptr;
    }
}

}  // namespace

// Another window of the thread may have made the thread's one caret meanwhile.
bool TDocForm::CaretIsThreads() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return HandleAllocated() && GetGUIThreadInfo(GetCurrentThreadId(), &info) && info.hwndCaret == Handle();
}

bool TDocForm::HasFocus() const {
    return HandleAllocated() && GetFocus() == Handle();
}

bool TDocForm::CaretMayShow() const {
    if (!Doc || !HasFocus()) return false;
    return !Doc->HasSelection() && Doc->SelectedShapes.Count() == 0 && !Doc->GetStateFlag(kStatePrinting) &&
           !BlocksEditing();
}

bool TDocForm::MarkCaretPending() {
    const bool may = CaretMayShow();
    if (may) {
        if (!(Flags & dffCaretPending) && HandleAllocated()) PostMessageA(Handle(), WM_DOCIDLE, 0, 0);
        Flags |= dffCaretPending;
    } else {
        Flags &= ~dffCaretPending;
    }
    return may;
}

void TDocForm::ShowTextCaret() {
    if (ToolbarsCustomizing()) return;
    if (Doc && Doc->Spotlight && (Options().spotlightFlags & kSpotlightHidesCaret)) return;
    // Already shown, the caret no longer waits: a pending mark left behind would keep the next hide's caret from
    // ever being asked for again.
    if (Flags & dffCaretShown) {
        Flags &= ~dffCaretPending;
        return;
    }
    ShowCaret(Handle());
    Flags = (Flags & ~dffCaretPending) | dffCaretShown;
}

// Pending paints go first: painted after the caret, new text would cover it and the next exclusive-or would leave a
// copy behind. Nothing is drawn while the layout is held or an edit is open: the caret point may be stale then.
void TDocForm::ShowInactiveCaret() {
    if (inactiveCaret_ || !IsUsable() || !HandleAllocated() || !IsWindowVisible(Handle())) return;
    if (Doc->View().PaintingHeld || Doc->UndoHistory().OpenCount() > 0) return;
    UpdateWindow(Handle());
    Doc->UpdateCaretBitmap();
    Doc->UpdateCaretPoint();
    Doc->DrawCaret();
    inactiveCaret_ = true;
}

void TDocForm::HideInactiveCaret() {
    if (!inactiveCaret_) return;
    inactiveCaret_ = false;
    if (IsUsable() && HandleAllocated()) Doc->DrawCaret();
}

void TDocForm::HideTextCaret() {
    if (!(Flags & dffCaretShown)) return;
    if (HandleAllocated()) HideCaret(Handle());
    Flags &= ~dffCaretShown;
}

// The system caret drawn from the caret bitmap (hidden, as every new caret is), and its shape on record. A caret
// of an unchanged shape that is still the thread's is kept, hidden by the window's hide before the move: making
// it anew costs several round trips to the system (and there a read of the blink rate) at every caret move.
void TDocForm::MakeCaret() {
    const TDocView::TCaretSizeRec& size = Doc->View().CaretSize;
    const bool fromBitmap = size.Width > 0 && size.Height > 0;
    const uint64_t shape = CaretShapeKey(size, fromBitmap ? SharedCaretBitmap().RequireHandle() : nullptr);
    if (shape == caretShape_ && CaretIsThreads()) return;
    DestroyCaret();
    // The copy of an unchanged shape serves again when another window took the thread's caret.
    if (shape != caretShape_ || (fromBitmap && !caretBitmap_)) {
        FreeCaretBitmap();
        if (fromBitmap) caretBitmap_ = ScreenCopy(SharedCaretBitmap());
    }
    if (caretBitmap_) CreateCaret(Handle(), static_cast<HBITMAP>(caretBitmap_), 0, 0);
    else CreateCaret(Handle(), nullptr, fromBitmap ? size.Width : 2, fromBitmap ? size.Height : 16);
    caretShape_ = shape;
}

// The system caret's bitmap is the window's until the caret is gone.
void TDocForm::FreeCaretBitmap() {
    if (caretBitmap_) DeleteObject(static_cast<HBITMAP>(caretBitmap_));
    caretBitmap_ = nullptr;
}

// A caret whose shape did not change is only moved: making the system caret again costs more than the rest of
// a scroll step.
void TDocForm::RebuildCaret() {
    if (!IsUsable() || Doc->View().PaintingHeld || Doc->UndoHistory().OpenCount() > 0) return;
    const bool focus = HasFocus();
    if (focus) HideTextCaret();
    Doc->UpdateCaretBitmap();
    if (focus) MakeCaret();
    Doc->UpdateCaretPoint();
    if (focus) {
        Doc->PlaceSystemCaret();
        MarkCaretPending();
    }
}

// Shows the caret once no input waits; while some does, the step comes back after it.
void TDocForm::ShowPendingCaret() {
    if (!(Flags & dffCaretPending) || !IsUsable()) return;
    if (GetQueueStatus(QS_INPUT) & (QS_KEY | QS_MOUSEBUTTON)) {
        PostMessageA(Handle(), WM_DOCIDLE, 0, 0);
        return;
    }
    if (CaretMayShow()) ShowTextCaret();
}
