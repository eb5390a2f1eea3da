// The clipboard-viewer chain with real windows of this process: notices reach every member and a member that
// leaves is stepped over; a member that keeps the notices hides changes from the ones after it until the silence
// is long enough to join again; and a notice sent back to a member that is passing it on goes no further.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>

#include "framework/ClipboardViewerLink.h"
#include "tests/framework/ClipboardText.h"

namespace {

// A chain member as a program would write it: a window that counts the notices and leaves the chain to its link.
struct TViewer {
    TClipboardViewerLink link;
    int notices = 0;
};

// A member that forgets the viewer after it and keeps every notice, until it is made to pass them on (a program
// that hung and woke up).
struct TRudeViewer {
    HWND next = nullptr;
    bool passesOn = false;
    int notices = 0;
};

LRESULT CALLBACK ViewerProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* viewer = reinterpret_cast<TViewer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (viewer && msg == WM_DRAWCLIPBOARD) {
        if (!viewer->link.Joining()) ++viewer->notices;
        viewer->link.DrawClipboard(wParam, lParam);
        return 0;
    }
    if (viewer && msg == WM_CHANGECBCHAIN) {
        viewer->link.ChainChanged(wParam, lParam);
        return 0;
    }
    return DefWindowProcW(window, msg, wParam, lParam);
}

LRESULT CALLBACK RudeProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* rude = reinterpret_cast<TRudeViewer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (rude && msg == WM_DRAWCLIPBOARD) {
        ++rude->notices;
        if (rude->passesOn && rude->next) SendMessageW(rude->next, msg, wParam, lParam);
        return 0;
    }
    return DefWindowProcW(window, msg, wParam, lParam);
}

HWND MakeWindow(const wchar_t* className, WNDPROC proc, void* data) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = className;
    RegisterClassW(&wc);  // fails harmlessly once registered
    HWND window = CreateWindowExW(0, className, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(data));
    return window;
}

struct TWindow {
    HWND handle;
    ~TWindow() { DestroyWindow(handle); }
};

// One viewer and its window; the link leaves before the window goes, as a form's window does.
struct TViewerWindow {
    TViewer viewer;
    TWindow window{MakeWindow(L"VelmoranChainViewer", ViewerProc, &viewer)};
    TViewerWindow() { viewer.link.Join(window.handle); }
    ~TViewerWindow() { viewer.link.Leave(); }
};

// The rude member joins after the others; on its way out it leaves the chain as it found it.
struct TRudeWindow {
    TRudeViewer rude;
    TWindow window{MakeWindow(L"VelmoranChainRude", RudeProc, &rude)};
    TRudeWindow() {
        rude.next = SetClipboardViewer(window.handle);
        rude.notices = 0;  // the system's notice of joining
    }
    ~TRudeWindow() { ChangeClipboardChain(window.handle, rude.next); }
};

void Copy(const std::wstring& text) {
    ASSERT_TRUE(PutTextOnClipboard(text));
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
}

}  // namespace

TEST(ClipboardViewerLinkTest, NoticesReachEveryMemberAndAMemberThatLeavesIsSteppedOver) {
    auto first = std::make_unique<TViewerWindow>();
    TViewerWindow second;
    auto third = std::make_unique<TViewerWindow>();
    EXPECT_EQ(GetClipboardViewer(), third->window.handle);
    EXPECT_EQ(third->viewer.link.Next(), second.window.handle);
    EXPECT_EQ(second.viewer.link.Next(), first->window.handle);
    EXPECT_EQ(first->viewer.notices + second.viewer.notices + third->viewer.notices, 0)
        << "the notice of joining is no change";
    Copy(L"one");
    EXPECT_EQ(first->viewer.notices, 1);
    EXPECT_EQ(second.viewer.notices, 1);
    EXPECT_EQ(third->viewer.notices, 1);

    // The chain's last member leaves: the one before it hears of it through the chain.
    first.reset();
    EXPECT_EQ(second.viewer.link.Next(), nullptr);
    // The head leaves: the next member becomes the head.
    third.reset();
    EXPECT_EQ(GetClipboardViewer(), second.window.handle);
    Copy(L"two");
    EXPECT_EQ(second.viewer.notices, 2);
}

// A member joined after ours that keeps the notices: the changes reach ours only as a moved sequence number. The
// silence is timed from the latest change seen; more than 5 s of it, and ours joins again at the head.
TEST(ClipboardViewerLinkTest, ASilenceOfMoreThanFiveSecondsAfterAChangeJoinsAgain) {
    struct {
        const char* what;
        uint32_t seenAt, checkedAt;
        bool lateNotice;  // the notice comes after all, between the two checks
        bool joinsAgain;
    } rows[] = {
        {"exactly 5 s is still waiting", 1000, 6000, false, false},
        {"a millisecond more is not", 1000, 6001, false, true},
        {"a late notice ends the silence", 1000, 20000, true, false},
        {"a clock that went back is no silence", 9000, 100, false, false},
        {"across the tick's wrap", 0xFFFFF000u, 0x00000800u, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TViewerWindow ours;
        TRudeWindow rude;
        ASSERT_EQ(GetClipboardViewer(), rude.window.handle);
        EXPECT_FALSE(ours.viewer.link.RepairIfSilent(row.seenAt - 1)) << "nothing changed yet";
        Copy(L"hidden");
        EXPECT_EQ(ours.viewer.notices, 0);
        EXPECT_EQ(rude.rude.notices, 1);
        EXPECT_FALSE(ours.viewer.link.RepairIfSilent(row.seenAt));
        if (row.lateNotice) SendMessageW(ours.window.handle, WM_DRAWCLIPBOARD, 0, 0);
        EXPECT_EQ(ours.viewer.link.RepairIfSilent(row.checkedAt), row.joinsAgain);
        if (!row.joinsAgain) {
            EXPECT_EQ(GetClipboardViewer(), rude.window.handle);
            continue;
        }
        EXPECT_EQ(GetClipboardViewer(), ours.window.handle);
        EXPECT_EQ(ours.viewer.link.Next(), rude.window.handle) << "the rude member keeps its place behind ours";
        EXPECT_EQ(ours.viewer.notices, 0) << "joining again is no notice of a change";
        Copy(L"seen");
        EXPECT_EQ(ours.viewer.notices, 1);
        EXPECT_EQ(rude.rude.notices, 2) << "and the notices go on to it";
        EXPECT_FALSE(ours.viewer.link.RepairIfSilent(row.checkedAt + 10000)) << "announced changes are no silence";
    }
}

// The rude member still names ours as its next after ours joined in front of it; once it passes notices on again
// each one comes back to ours while ours is passing it on, and goes round no further.
TEST(ClipboardViewerLinkTest, ANoticeThatComesBackWhileItIsPassedOnGoesNoFurther) {
    TViewerWindow ours;
    TRudeWindow rude;
    ASSERT_EQ(rude.rude.next, ours.window.handle);
    Copy(L"hidden");
    ASSERT_FALSE(ours.viewer.link.RepairIfSilent(1000));
    ASSERT_TRUE(ours.viewer.link.RepairIfSilent(7000));
    rude.rude.passesOn = true;
    Copy(L"round");
    EXPECT_EQ(rude.rude.notices, 2);
    EXPECT_EQ(ours.viewer.notices, 2) << "once from the system, once back from the rude member";
}
