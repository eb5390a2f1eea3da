// A window's place in the clipboard-viewer chain: joined and left in pairs (the destructor leaves), the chain's
// messages passed on, and joined again when the chain stopped bringing the window its notices.
#pragma once
#include <cstdint>

struct HWND__;

class TClipboardViewerLink {
public:
    TClipboardViewerLink() = default;
    ~TClipboardViewerLink();
    TClipboardViewerLink(const TClipboardViewerLink&) = delete;
    TClipboardViewerLink& operator=(const TClipboardViewerLink&) = delete;

    // Joins the window at the head of the chain (leaving first when it is in already); Leave takes it out.
    void Join(HWND__* window);
    void Leave();
    bool Joined() const { return window_ != nullptr; }
    // True while Join runs: the WM_DRAWCLIPBOARD the system then sends the window is no change of the clipboard.
    bool Joining() const { return joining_; }
    HWND__* Next() const { return next_; }

    // WM_DRAWCLIPBOARD: passed on to the next viewer.
    void DrawClipboard(uintptr_t wParam, intptr_t lParam);
    // WM_CHANGECBCHAIN: a removed next viewer is replaced by its own next; any other removal goes down the chain.
    void ChainChanged(uintptr_t wParam, intptr_t lParam);

    // Idle work, with the tick of now: the clipboard changed and no WM_DRAWCLIPBOARD followed for more than
    // kSilenceMs, so a viewer before this window keeps the chain's messages. The window leaves the chain and joins
    // it again at its head; true when it did, and the change it missed is then the caller's to take.
    bool RepairIfSilent(uint32_t now);
    static constexpr uint32_t kSilenceMs = 5000;

private:
    HWND__* window_ = nullptr;
    HWND__* next_ = nullptr;  // the viewer after this window; null at the chain's end
    bool joining_ = false;
    bool passing_ = false;   // a message is on its way down the chain from here
    uint32_t sequence_ = 0;  // the clipboard's sequence number at the last notice or check
    uint32_t changedAt_ = 0;
    bool unannounced_ = false;  // the sequence moved on at changedAt_ and no notice came since
};
