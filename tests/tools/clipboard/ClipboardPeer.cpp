// The peer modes of the test executable. They run from a static initialiser, before the tests start, and end the
// process there; the modes touch nothing but the system clipboard.
#include "ClipboardPeer.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr wchar_t kHoldingEvent[] = L"VelmoranClipPeerHolding";
constexpr wchar_t kReleaseEvent[] = L"VelmoranClipPeerRelease";
constexpr wchar_t kBreakerJoinedEvent[] = L"VelmoranClipPeerBreakerJoined";
constexpr wchar_t kBreakerLeaveEvent[] = L"VelmoranClipPeerBreakerLeave";

void PutBlock(UINT format, const void* data, size_t size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(block), data, size);
    GlobalUnlock(block);
    SetClipboardData(format, block);
}

HENHMETAFILE SmallMetafile() {
    RECT frame{0, 0, 1000, 500};  // hundredths of a millimetre
    HDC dc = CreateEnhMetaFileW(nullptr, nullptr, &frame, nullptr);
    Rectangle(dc, 0, 0, 30, 15);
    return CloseEnhMetaFile(dc);
}

// Another program's copy: every format our paste reads, rich text describing the same words as the text.
int PutForeignFormats() {
    if (!OpenClipboard(nullptr)) return 2;
    EmptyClipboard();
    const char rtf[] = "{\\rtf1\\ansi{\\fonttbl{\\f0 Courier New;}}\\f0\\b peer words}";
    PutBlock(RegisterClipboardFormatA("Rich Text Format"), rtf, sizeof rtf);
    const char html[] = "Version:0.9\r\nStartHTML:0000000105\r\nEndHTML:0000000150\r\n"
                        "StartFragment:0000000110\r\nEndFragment:0000000140\r\n<b>peer words</b>";
    PutBlock(RegisterClipboardFormatA("HTML Format"), html, sizeof html);
    const wchar_t unicode[] = L"peer words";
    PutBlock(CF_UNICODETEXT, unicode, sizeof unicode);
    const char ansi[] = "peer words";
    PutBlock(CF_TEXT, ansi, sizeof ansi);
    const DWORD locale = 0x0007;  // a bare primary language
    PutBlock(CF_LOCALE, &locale, sizeof locale);
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = 8;
    header.biHeight = 4;
    header.biPlanes = 1;
    header.biBitCount = 24;
    std::string dib(reinterpret_cast<const char*>(&header), sizeof header);
    dib.append(24 * 4, '\x40');
    PutBlock(CF_DIB, dib.data(), dib.size());
    SetClipboardData(CF_BITMAP, CreateBitmap(8, 4, 1, 32, nullptr));
    SetClipboardData(CF_ENHMETAFILE, SmallMetafile());
    CloseClipboard();
    return 0;
}

// A web browser's copy: one of the test executable's clipboard HTML fixtures (resource type HTMLCLIP) as
// "HTML Format", with the plain text a browser puts beside it.
int PutHtmlFixture(const wchar_t* name) {
    HRSRC info = FindResourceW(nullptr, name, L"HTMLCLIP");
    HGLOBAL loaded = info ? LoadResource(nullptr, info) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) return 3;
    if (!OpenClipboard(nullptr)) return 2;
    EmptyClipboard();
    std::string html(static_cast<const char*>(bytes), SizeofResource(nullptr, info));
    html += '\0';
    PutBlock(RegisterClipboardFormatA("HTML Format"), html.data(), html.size());
    const wchar_t text[] = L"browser text";
    PutBlock(CF_UNICODETEXT, text, sizeof text);
    CloseClipboard();
    return 0;
}

int HoldClipboard() {
    HANDLE holding = OpenEventW(EVENT_MODIFY_STATE, FALSE, kHoldingEvent);
    HANDLE release = OpenEventW(SYNCHRONIZE, FALSE, kReleaseEvent);
    if (!holding || !release || !OpenClipboard(nullptr)) return 2;
    SetEvent(holding);
    WaitForSingleObject(release, 20000);
    Sleep(200);  // the reader is already retrying when the clipboard comes free
    CloseClipboard();
    return 0;
}

// Our copy as another program reads it: the rich text and the Unicode text, one after the other, into the file.
int ReadCopies(const wchar_t* path) {
    if (!OpenClipboard(nullptr)) return 2;
    std::string out;
    for (UINT format : {RegisterClipboardFormatA("Rich Text Format"), static_cast<UINT>(CF_UNICODETEXT)}) {
        HANDLE h = GetClipboardData(format);
        const char* p = h ? static_cast<const char*>(GlobalLock(h)) : nullptr;
        std::string bytes = p ? std::string(p, GlobalSize(h)) : std::string();
        if (p) GlobalUnlock(h);
        out += std::to_string(bytes.size()) + ":" + bytes;
    }
    CloseClipboard();
    FILE* f = _wfopen(path, L"wb");
    if (!f) return 3;
    std::fwrite(out.data(), 1, out.size(), f);
    std::fclose(f);
    return 0;
}

// A viewer that drops the next viewer SetClipboardViewer names and keeps the notices (its window procedure does
// nothing with them); it answers every message sent to it while it waits, so no sender hangs on it.
int BreakChain() {
    HANDLE joined = OpenEventW(EVENT_MODIFY_STATE, FALSE, kBreakerJoinedEvent);
    HANDLE leave = OpenEventW(SYNCHRONIZE, FALSE, kBreakerLeaveEvent);
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    if (!joined || !leave || !window) return 2;
    SetClipboardViewer(window);
    SetEvent(joined);
    const ULONGLONG until = GetTickCount64() + 60000;
    while (GetTickCount64() < until &&
           MsgWaitForMultipleObjects(1, &leave, FALSE, 1000, QS_ALLINPUT) != WAIT_OBJECT_0) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    DestroyWindow(window);
    return 0;
}

struct TPeerMode {
    TPeerMode() {
        int argc = 0;
        wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
        if (!argv || argc < 2 || std::wcsncmp(argv[1], L"--clip-peer-", 12) != 0) {
            LocalFree(argv);
            return;
        }
        int code = 1;
        const std::wstring mode = argv[1];
        if (mode == L"--clip-peer-put") code = PutForeignFormats();
        if (mode == L"--clip-peer-hold") code = HoldClipboard();
        if (mode == L"--clip-peer-read" && argc > 2) code = ReadCopies(argv[2]);
        if (mode == L"--clip-peer-put-html" && argc > 2) code = PutHtmlFixture(argv[2]);
        if (mode == L"--clip-peer-break-chain") code = BreakChain();
        ExitProcess(static_cast<UINT>(code));
    }
} gPeerMode;

}  // namespace

namespace cliptest {

namespace {

HANDLE StartPeer(const std::wstring& arguments) {
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring line = L"\"" + std::wstring(exe) + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return nullptr;
    CloseHandle(info.hThread);
    return info.hProcess;
}

}  // namespace

int RunPeer(const std::wstring& arguments) {
    HANDLE process = StartPeer(arguments);
    if (!process) return -1;
    // The clipboard's owner answers the peer's requests through its messages meanwhile.
    const ULONGLONG until = GetTickCount64() + 30000;
    while (MsgWaitForMultipleObjects(1, &process, FALSE, 100, QS_ALLINPUT) != WAIT_OBJECT_0 &&
           GetTickCount64() < until) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    CloseHandle(process);
    return static_cast<int>(code);
}

TClipboardHolder::TClipboardHolder() {
    HANDLE holding = CreateEventW(nullptr, TRUE, FALSE, kHoldingEvent);
    release_ = CreateEventW(nullptr, TRUE, FALSE, kReleaseEvent);
    ResetEvent(holding);
    ResetEvent(release_);
    process_ = StartPeer(L"--clip-peer-hold");
    if (process_) {
        const HANDLE waits[] = {holding, static_cast<HANDLE>(process_)};
        holding_ = WaitForMultipleObjects(2, waits, FALSE, 30000) == WAIT_OBJECT_0;
    }
    CloseHandle(holding);
}

void TClipboardHolder::Release() {
    SetEvent(static_cast<HANDLE>(release_));
}

TClipboardHolder::~TClipboardHolder() {
    Release();
    if (process_) {
        WaitForSingleObject(static_cast<HANDLE>(process_), 30000);
        CloseHandle(static_cast<HANDLE>(process_));
    }
    CloseHandle(static_cast<HANDLE>(release_));
}

TChainBreaker::TChainBreaker() {
    HANDLE joined = CreateEventW(nullptr, TRUE, FALSE, kBreakerJoinedEvent);
    leave_ = CreateEventW(nullptr, TRUE, FALSE, kBreakerLeaveEvent);
    ResetEvent(joined);
    ResetEvent(leave_);
    process_ = StartPeer(L"--clip-peer-break-chain");
    if (process_) {
        const HANDLE waits[] = {joined, static_cast<HANDLE>(process_)};
        joined_ = WaitForMultipleObjects(2, waits, FALSE, 30000) == WAIT_OBJECT_0;
    }
    CloseHandle(joined);
}

// The chain may send the breaker's window messages from here while it goes: they are answered meanwhile.
TChainBreaker::~TChainBreaker() {
    SetEvent(static_cast<HANDLE>(leave_));
    if (process_) {
        auto process = static_cast<HANDLE>(process_);
        const ULONGLONG until = GetTickCount64() + 30000;
        while (MsgWaitForMultipleObjects(1, &process, FALSE, 100, QS_ALLINPUT) != WAIT_OBJECT_0 &&
               GetTickCount64() < until) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        }
        CloseHandle(process);
    }
    CloseHandle(static_cast<HANDLE>(leave_));
}

}  // namespace cliptest
