// Scenario verbs of another program on the clipboard: the runner copies text as any program would, and it can
// break the clipboard-viewer chain the way a careless viewer does, for the rest of the row.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>

#include "ScenarioRun.h"

namespace scenario {

namespace {

// A viewer in a thread of its own, so that the messages the chain sends it are answered while the row waits: it
// joins at the head, forgets the viewer after it and keeps every notice (its window procedure ignores them).
class TChainBreaker {
public:
    TChainBreaker() {
        joined_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        thread_ = CreateThread(nullptr, 0, Run, this, 0, &threadId_);
        if (thread_) WaitForSingleObject(joined_, 10000);
    }
    ~TChainBreaker() {
        if (thread_) {
            PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
            WaitForSingleObject(thread_, 10000);
            CloseHandle(thread_);
        }
        CloseHandle(joined_);
    }
    TChainBreaker(const TChainBreaker&) = delete;
    TChainBreaker& operator=(const TChainBreaker&) = delete;
    bool Joined() const { return window_ != nullptr; }

private:
    static DWORD WINAPI Run(void* self) {
        auto* breaker = static_cast<TChainBreaker*>(self);
        HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        if (window) SetClipboardViewer(window);
        breaker->window_ = window;
        SetEvent(breaker->joined_);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
        // It goes without telling the chain, as a program that dies does.
        if (window) DestroyWindow(window);
        return 0;
    }

    HANDLE joined_ = nullptr;
    HANDLE thread_ = nullptr;
    DWORD threadId_ = 0;
    HWND window_ = nullptr;
};

}  // namespace

// The clipboard-viewer chain broken in front of the program until the row ends: the program hears of no copy.
void ClipboardChainBreakStep(TRun& run, const std::string&) {
    auto breaker = std::make_shared<TChainBreaker>();
    if (!breaker->Joined()) return run.Fail("the runner could not join the clipboard-viewer chain");
    if (GetClipboardViewer() == run.program.main) return run.Fail("the program is still the chain's head");
    run.heldUntilEnd.push_back(breaker);
}

// "TEXT": the runner puts the text on the clipboard, as another program's copy.
void ClipboardPutStep(TRun& run, const std::string& text) {
    if (!OpenClipboard(nullptr)) return run.Fail("the clipboard did not open");
    EmptyClipboard();
    const std::wstring wide(text.begin(), text.end());
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t));
    std::memcpy(GlobalLock(block), wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(block);
    if (!SetClipboardData(CF_UNICODETEXT, block)) GlobalFree(block);
    CloseClipboard();
}

}  // namespace scenario
