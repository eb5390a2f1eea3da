// The clipboard-viewer chain is a list each member keeps a piece of: every viewer holds the next one and passes
// the notices on. One member that stops passing them (a program that hangs, or forgets its next viewer) hides
// every change from the viewers after it; the sequence number the system keeps shows the change anyway.
#include "framework/ClipboardViewerLink.h"

#include <windows.h>

namespace {

// After a repair the viewer we joined in front of may still name us as its next: a message it passes back to us
// while we pass it on must not go round again.
struct TPassing {
    explicit TPassing(bool& flag) : flag_(flag) { flag_ = true; }
    ~TPassing() { flag_ = false; }
    bool& flag_;
};

}  // namespace

TClipboardViewerLink::~TClipboardViewerLink() {
    Leave();
}

void TClipboardViewerLink::Join(HWND window) {
    if (window_) Leave();
    if (!window) return;
    window_ = window;
    sequence_ = GetClipboardSequenceNumber();
    unannounced_ = false;
    joining_ = true;
    HWND next = SetClipboardViewer(window);
    next_ = next == window ? nullptr : next;
    joining_ = false;
}

void TClipboardViewerLink::Leave() {
    if (!window_) return;
    if (IsWindow(window_)) ChangeClipboardChain(window_, next_);
    window_ = nullptr;
    next_ = nullptr;
    unannounced_ = false;
}

void TClipboardViewerLink::DrawClipboard(uintptr_t wParam, intptr_t lParam) {
    sequence_ = GetClipboardSequenceNumber();
    unannounced_ = false;
    if (!next_ || passing_) return;
    TPassing passing(passing_);
    SendMessageW(next_, WM_DRAWCLIPBOARD, wParam, lParam);
}

void TClipboardViewerLink::ChainChanged(uintptr_t wParam, intptr_t lParam) {
    const auto removed = reinterpret_cast<HWND>(wParam);
    const auto next = reinterpret_cast<HWND>(lParam);
    if (removed == next_) {
        next_ = next == window_ ? nullptr : next;
        return;
    }
    if (!next_ || passing_) return;
    TPassing passing(passing_);
    SendMessageW(next_, WM_CHANGECBCHAIN, wParam, lParam);
}

// The time noted is that of the latest unannounced change; a clock that went back (a test's) is not a silence.
bool TClipboardViewerLink::RepairIfSilent(uint32_t now) {
    if (!window_) return false;
    const uint32_t sequence = GetClipboardSequenceNumber();
    if (sequence != sequence_) {
        sequence_ = sequence;
        changedAt_ = now;
        unannounced_ = true;
    }
    if (!unannounced_ || static_cast<int32_t>(now - changedAt_) <= static_cast<int32_t>(kSilenceMs)) return false;
    HWND window = window_;
    Leave();
    Join(window);
    return true;
}
