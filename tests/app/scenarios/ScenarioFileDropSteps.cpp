// Scenario verb of a file manager: the runner drags files of the row's folder over the program with the real
// pointer, through OLE as a file manager does, from a little window of its own, and lets go at a point.
#include <gtest/gtest.h>

#include <windows.h>
#include <ole2.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "ScenarioRun.h"
#include "foundation/files/FileNames.h"
#include "foundation/program/MouseDropSource.h"
#include "tests/foundation/DropFilesBlock.h"
#include "tests/foundation/ForeignData.h"

namespace scenario {

namespace {

// The hand of the user while the drag loop runs on the runner's thread: over to the point and the button let go
// there.
struct THand {
    POINT from, to;
};

DWORD WINAPI MoveHand(void* argument) {
    const THand& hand = *static_cast<const THand*>(argument);
    HWND desktop = GetDesktopWindow();
    Sleep(300);
    for (int step = 1; step <= 16; ++step) {
        apptest::MouseTo(desktop, POINT{hand.from.x + (hand.to.x - hand.from.x) * step / 16,
                                        hand.from.y + (hand.to.y - hand.from.y) * step / 16});
        Sleep(40);
    }
    // A last small move at the point, so the target's last report is of the place the button goes up.
    apptest::MouseTo(desktop, POINT{hand.to.x + 1, hand.to.y});
    Sleep(150);
    apptest::MouseTo(desktop, hand.to);
    Sleep(400);
    apptest::MouseTo(desktop, hand.to, MOUSEEVENTF_LEFTUP);
    Sleep(200);
    return 0;
}

LRESULT CALLBACK SourceWindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    return DefWindowProcW(window, message, w, l);
}

}  // namespace

// The drag loop's answer; the effect the program reported comes back in effect.
HRESULT DragFilesFromOutside(TRun& run, const std::vector<std::string>& names, POINT to, DWORD& effect) {
    effect = DROPEFFECT_NONE;
    std::vector<std::string> paths;
    for (const std::string& name : names) paths.push_back(run.Path(name));
    const HRESULT ole = OleInitialize(nullptr);
    WNDCLASSW kind{};
    kind.lpfnWndProc = SourceWindowProc;
    kind.hInstance = GetModuleHandleW(nullptr);
    kind.lpszClassName = L"ScenarioFileManager";
    kind.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    RegisterClassW(&kind);
    // A window of its own with a caption, so that it can take the keyboard, away from the point in the screen's
    // lower left corner; the press goes to the middle of its client area, wherever a window manager put it.
    const int width = 160, height = 90;
    HWND source = CreateWindowExW(WS_EX_TOPMOST, kind.lpszClassName, L"Files", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE,
                                  0, GetSystemMetrics(SM_CYSCREEN) - height - 40, width, height, nullptr, nullptr,
                                  kind.hInstance, nullptr);
    POINT from{};
    if (source) {
        RECT client{};
        GetClientRect(source, &client);
        from = POINT{(client.left + client.right) / 2, (client.top + client.bottom) / 2};
        ClientToScreen(source, &from);
    }
    HRESULT result = E_FAIL;
    if (source) {
        // The file manager is the window in front, as when the user starts a drag there.
        UpdateWindow(source);
        SetForegroundWindow(source);
        SetFocus(source);
        MSG msg;
        for (int i = 0; i < 20 && GetForegroundWindow() != source; ++i) {
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            Sleep(50);
            SetForegroundWindow(source);
        }
        HWND desktop = GetDesktopWindow();
        apptest::MouseTo(desktop, from);
        Sleep(100);
        apptest::MouseTo(desktop, from, MOUSEEVENTF_LEFTDOWN);
        Sleep(100);
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        THand hand{from, to};
        HANDLE mover = CreateThread(nullptr, 0, MoveHand, &hand, 0, nullptr);
        // The files as a file manager offers them: CF_HDROP only.
        std::vector<std::wstring> wide;
        for (const std::string& path : paths) wide.push_back(WideFileName(path));
        auto* data = new TForeignData(CF_HDROP, DropFilesBytes(wide));
        auto* dropSource = new TMouseDropSource;
        result = DoDragDrop(data, dropSource, DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, &effect);
        dropSource->Release();
        data->Release();
        if (mover) {
            WaitForSingleObject(mover, 20000);
            CloseHandle(mover);
        }
        DestroyWindow(source);
    }
    UnregisterClassW(kind.lpszClassName, kind.hInstance);
    if (SUCCEEDED(ole)) OleUninitialize();
    return result;
}

}  // namespace scenario
