#include "ProgramDriver.h"

#include <algorithm>
#include <cstdio>

#include "app/RunningInstance.h"
#include "framework/RealMouse.h"
#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/paragraphs/Par.h"
#include "formats/DocFormat.h"
#include "formats/DocOpen.h"
#include "foundation/files/Files.h"
#include "foundation/FormatRec.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/strings/CodePages.h"

namespace apptest {

TProgram::~TProgram() {
    if (!pi.hProcess) return;
    EndProgram(*this);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
}

bool TProgram::Running() const {
    return pi.hProcess && WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT;
}

TOwnWindowsHidden::TOwnWindowsHidden() {
    EnumWindows(Hide, reinterpret_cast<LPARAM>(this));
}

TOwnWindowsHidden::~TOwnWindowsHidden() {
    for (HWND window : hidden_) ShowWindow(window, SW_SHOWNA);
}

BOOL CALLBACK TOwnWindowsHidden::Hide(HWND window, LPARAM self) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId() && IsWindowVisible(window)) {
        ShowWindow(window, SW_HIDE);
        reinterpret_cast<TOwnWindowsHidden*>(self)->hidden_.push_back(window);
    }
    return TRUE;
}

namespace {

struct TFind {
    DWORD process;
    HWND found;
};

// The program's main window: visible, of its process, with an MDI client.
BOOL CALLBACK FindMain(HWND window, LPARAM data) {
    auto* f = reinterpret_cast<TFind*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != f->process || !IsWindowVisible(window)) return TRUE;
    if (!FindWindowExA(window, nullptr, "MDIClient", nullptr)) return TRUE;
    f->found = window;
    return FALSE;
}

}  // namespace

HWND ActiveChild(const TProgram& p) {
    DWORD_PTR result = 0;
    SendMessageTimeoutA(p.client, WM_MDIGETACTIVE, 0, 0, SMTO_ABORTIFHUNG, 5000, &result);
    return reinterpret_cast<HWND>(result);
}

// Lets the program work through what it was sent: its queue is served in order, so a sent message that
// returns after a pause has seen the input before it.
void Settle(const TProgram& p, int rounds) {
    for (int i = 0; i < rounds; ++i) {
        Sleep(25);
        DWORD_PTR result = 0;
        SendMessageTimeoutA(p.main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result);
    }
}

void KeyEvent(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    // The keypad's digits keep scan code 0: the display's layout maps them to other keys' codes.
    const bool keypad = vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9;
    in.ki.wScan = keypad ? 0 : static_cast<WORD>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    const bool extended = vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN || vk == VK_HOME ||
                          vk == VK_END || vk == VK_PRIOR || vk == VK_NEXT || vk == VK_DELETE;
    if (extended) in.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    SendInput(1, &in, sizeof in);
}

// A key with modifiers held (VK_SHIFT, VK_CONTROL, VK_MENU), pressed and released in order.
void Press(const TProgram& p, WORD vk, std::vector<WORD> modifiers) {
    for (WORD m : modifiers) KeyEvent(m, false);
    KeyEvent(vk, false);
    KeyEvent(vk, true);
    for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m) KeyEvent(*m, true);
    Settle(p, 1);
}

// A character no key of the display's layout makes ("(" and ")" under Xvfb): the system's own typed-character
// input, which reaches the window as the character.
void TypeUnicode(const TProgram& p, wchar_t c) {
    INPUT in[2]{};
    for (INPUT& i : in) {
        i.type = INPUT_KEYBOARD;
        i.ki.wScan = static_cast<WORD>(c);
        i.ki.dwFlags = KEYEVENTF_UNICODE;
    }
    in[1].ki.dwFlags |= KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof in[0]);
    Settle(p, 1);
}

// Each character (the text is UTF-8) as the key that makes it on the display's layout, with Shift where the layout
// needs it; a letter beyond ASCII as the system's typed-character input.
void Type(const TProgram& p, const std::string& text) {
    for (wchar_t c : Utf8ToWide(text)) {
        const SHORT key = c < 0x80 ? VkKeyScanA(static_cast<char>(c)) : -1;
        if (key == -1) {
            TypeUnicode(p, c);
            continue;
        }
        const WORD vk = LOBYTE(key);
        if (HIBYTE(key) & 1) Press(p, vk, {VK_SHIFT});
        else Press(p, vk);
    }
}

// Alt held over the keys, as the system reports it: system key messages with the Alt context bit, into the
// program's own queue (the display's layout gives SendInput's keypad keys with Alt other keys' codes).
void AltCode(HWND window, std::vector<WORD> keys) {
    const auto lparam = [](WORD vk, bool up, bool alt) {
        uint32_t l = 1 | (MapVirtualKeyA(vk, MAPVK_VK_TO_VSC) << 16);
        if (alt) l |= 1u << 29;
        if (up) l |= 3u << 30;
        return static_cast<LPARAM>(l);
    };
    // A hand gives the program time to translate each key before the next comes: the character a key-down
    // posts must be in the queue before the following keys, as it is with real input, not after Alt's release.
    const auto settle = [window] {
        for (int i = 0; i < 2; ++i) {
            Sleep(25);
            DWORD_PTR result = 0;
            SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result);
        }
    };
    PostMessageA(window, WM_SYSKEYDOWN, VK_MENU, lparam(VK_MENU, false, true));
    settle();
    for (WORD key : keys) {
        PostMessageA(window, WM_SYSKEYDOWN, key, lparam(key, false, true));
        PostMessageA(window, WM_SYSKEYUP, key, lparam(key, true, true));
        settle();
    }
    PostMessageA(window, WM_SYSKEYUP, VK_MENU, lparam(VK_MENU, true, false));
}

// Under Wine a program's NumLock toggle does not follow the display's reliably: it starts off, a NumLock key
// races the desktop's copy, and the program's copy is taken again from the desktop's now and then. So both are
// set: the desktop's by NumLock keys (their sender reads it back in its own key state), then the program's own
// key state, shared for a moment.
bool SetProgramNumLock(const TProgram& p, bool on) {
    for (int i = 0; i < 2; ++i) {
        Press(p, VK_NUMLOCK);
        if (((GetKeyState(VK_NUMLOCK) & 1) != 0) == on) break;
    }
    Settle(p);
    const DWORD self = GetCurrentThreadId();
    const DWORD thread = GetWindowThreadProcessId(p.main, nullptr);
    if (!AttachThreadInput(self, thread, TRUE)) return false;
    BYTE keys[256] = {};
    const bool read = GetKeyboardState(keys) != FALSE;
    if (read) {
        keys[VK_NUMLOCK] = static_cast<BYTE>(on ? keys[VK_NUMLOCK] | 1 : keys[VK_NUMLOCK] & ~1);
        // No key is held now: a modifier's release still on its way must not be written back as held.
        for (int key : {VK_SHIFT, VK_LSHIFT, VK_RSHIFT, VK_CONTROL, VK_LCONTROL, VK_RCONTROL, VK_MENU, VK_LMENU,
                        VK_RMENU})
            keys[key] = static_cast<BYTE>(keys[key] & 1);
        SetKeyboardState(keys);
    }
    AttachThreadInput(self, thread, FALSE);
    return read;
}

// Until the program's keyboard focus is on the window.
bool WaitForFocus(const TProgram& p, HWND window) {
    const DWORD thread = GetWindowThreadProcessId(p.main, nullptr);
    for (int i = 0; i < 400; ++i) {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        if (GetGUIThreadInfo(thread, &info) && info.hwndFocus == window && GetForegroundWindow() == p.main) {
            Settle(p);
            return true;
        }
        Sleep(25);
    }
    return false;
}

// Moves the pointer for real to the window's client point, with the button held or not.
void MouseTo(HWND window, POINT client, DWORD extra) {
    RealMouseTo(window, client, extra);
}

void ClickAt(const TProgram& p, HWND window, POINT client) {
    MouseTo(window, client);
    Settle(p, 1);
    MouseTo(window, client, MOUSEEVENTF_LEFTDOWN);
    MouseTo(window, client, MOUSEEVENTF_LEFTUP);
    Settle(p);
}

// Read from the screen: another program's window is read as the display shows it.
std::vector<uint32_t> ScreenPixels(const RECT& screen) {
    const int w = screen.right - screen.left, h = screen.bottom - screen.top;
    if (w <= 0 || h <= 0) return {};
    HDC dc = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(dc);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bitmap);
    BitBlt(mem, 0, 0, w, h, dc, screen.left, screen.top, SRCCOPY);
    GdiFlush();
    const auto* px = static_cast<const uint32_t*>(bits);
    std::vector<uint32_t> pixels(px, px + static_cast<size_t>(w) * h);
    for (uint32_t& p : pixels) p &= 0xFFFFFF;
    SelectObject(mem, old);
    DeleteObject(bitmap);
    DeleteDC(mem);
    ReleaseDC(nullptr, dc);
    return pixels;
}

// The words of the first line of text the window shows, as the ink on the screen has them: runs of dark
// columns within the line's rows, split where at least four columns stay light.
std::vector<RECT> WordsOfFirstLine(HWND window, HWND frame) {
    RECT client, shown;
    GetClientRect(window, &client);
    GetClientRect(frame, &shown);
    POINT frameOrigin{0, 0};
    ClientToScreen(frame, &frameOrigin);
    POINT windowOrigin{0, 0};
    ClientToScreen(window, &windowOrigin);
    // Only what the frame shows of the window.
    const int w = std::min<int>(client.right, frameOrigin.x + shown.right - windowOrigin.x);
    const int h = std::min<int>(client.bottom, frameOrigin.y + shown.bottom - windowOrigin.y);
    if (w <= 0 || h <= 0) return {};
    const std::vector<uint32_t> px =
        ScreenPixels(RECT{windowOrigin.x, windowOrigin.y, windowOrigin.x + w, windowOrigin.y + h});
    // The rulers along the window's top and left edge hold scale labels, no text: what lies under them is left out.
    int viewLeft = 0, viewTop = 0;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r{};
        if (!IsWindowVisible(child) || !GetWindowRect(child, &r)) continue;
        const int left = r.left - windowOrigin.x, top = r.top - windowOrigin.y;
        if (left <= 0 && top <= 0 && r.bottom - r.top < 64 && r.right - r.left > w / 2) viewTop = std::max<int>(viewTop, top + r.bottom - r.top);
        if (left <= 0 && r.right - r.left < 64 && r.bottom - r.top > h / 2) viewLeft = std::max<int>(viewLeft, left + r.right - r.left);
    }
    const auto dark = [&](int x, int y) {
        if (x < viewLeft || y < viewTop) return false;
        const uint32_t c = px[y * w + x];
        return (c & 0xFF) < 90 && ((c >> 8) & 0xFF) < 90 && ((c >> 16) & 0xFF) < 90;
    };
    // The display may show less of the frame than the frame's own size says: the rest reads pure black.
    int shownWidth = w;
    for (int x = 0; x < w && shownWidth == w; ++x) {
        bool black = true;
        for (int y = 0; y < h && black; y += 7) black = (px[y * w + x] & 0xFFFFFF) == 0;
        if (black) shownWidth = x;
    }
    // A row of text has some dark pixels; a rule or a frame across the window is no text.
    const auto rowInk = [&](int y) {
        int count = 0;
        for (int x = 0; x < shownWidth; ++x) count += dark(x, y) ? 1 : 0;
        return count > 0 && count < shownWidth / 3;
    };
    std::vector<RECT> words;
    int top = 0;
    while (top < h && !rowInk(top)) ++top;
    int bottom = top;
    while (bottom < h && rowInk(bottom)) ++bottom;
    int gap = 1000;
    for (int x = 0; x < shownWidth; ++x) {
        bool ink = false;
        for (int y = top; y < bottom && !ink; ++y) ink = dark(x, y);
        if (ink) {
            if (gap >= 4) words.push_back(RECT{x, top, x + 1, bottom});
            words.back().right = x + 1;
            gap = 0;
        } else {
            ++gap;
        }
    }
    return words;
}

// A drag with the left button over the word, from just before its first ink to just after its last.
void DragOver(const TProgram& p, HWND window, const RECT& word) {
    const int y = (word.top + word.bottom) / 2;
    MouseTo(window, POINT{word.left - 1, y});
    Settle(p, 1);
    MouseTo(window, POINT{word.left - 1, y}, MOUSEEVENTF_LEFTDOWN);
    Settle(p, 1);
    for (int x = word.left + 4; x < word.right; x += 6) {
        MouseTo(window, POINT{x, y});
        Settle(p, 1);
    }
    MouseTo(window, POINT{word.right + 1, y});
    Settle(p, 1);
    MouseTo(window, POINT{word.right + 1, y}, MOUSEEVENTF_LEFTUP);
    Settle(p);
}

namespace {

BOOL CALLBACK CountMarked(HWND window, LPARAM count) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId() && GetPropA(window, kInstanceMarker)) ++*reinterpret_cast<int*>(count);
    return TRUE;
}

// Main windows of other programs still alive: a new start would hand its parameters to one of them and end.
int MarkedWindows() {
    int count = 0;
    EnumWindows(CountMarked, reinterpret_cast<LPARAM>(&count));
    return count;
}

// Until the program a row before has gone with its windows, on a loaded machine that takes a while.
void WaitForNoOtherInstance() {
    for (int i = 0; i < 600 && MarkedWindows() > 0; ++i) Sleep(50);
}

}  // namespace

bool StartProgram(TProgram& p, const TStartOptions& options) {
    WaitForNoOtherInstance();
    std::string folder = ProgramFolder();
    folder.pop_back();
    const std::string exe = ExtractFilePath(folder) + "Velmoran.exe";  // the build folder holds both
    // PrintTo reads its file and printer from the parameters right after it, so its own switches go last.
    const bool printTo = options.arguments.rfind("-pt ", 0) == 0;
    // A start that names its own settings file (-lsi, -ssi) uses it; any other neither reads nor writes settings.
    const bool ownSettings = options.arguments.rfind("-lsi ", 0) == 0 || options.arguments.rfind("-ssi ", 0) == 0;
    const std::string quiet = ownSettings ? "" : "-dls -dss";
    std::string cmd = "\"" + exe + "\" " + (printTo ? options.arguments + " " + quiet : quiet + " " + options.arguments);
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    const std::string own = std::string(temp) + options.tempFolderName + "\\";
    CreateDirectoryA(own.c_str(), nullptr);
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((own + "*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileA((own + found.cFileName).c_str());
        } while (FindNextFileA(find, &found));
        FindClose(find);
    }
    const std::string savedTmp = temp;
    SetEnvironmentVariableA("TMP", own.c_str());
    SetEnvironmentVariableA("TEMP", own.c_str());
    STARTUPINFOA si{};
    si.cb = sizeof si;
    // Under a loaded Wine a process now and then fails to be created at all; that is no fault of the program.
    BOOL started = FALSE;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        if (attempt > 0) Sleep(500);
        started = CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &p.pi);
        if (!started) std::fprintf(stderr, "the program could not be started (error %lu)\n", GetLastError());
    }
    SetEnvironmentVariableA("TMP", savedTmp.c_str());
    SetEnvironmentVariableA("TEMP", savedTmp.c_str());
    if (!started) return false;
    WaitForInputIdle(p.pi.hProcess, 20000);
    if (!options.mainShown) return true;
    for (int i = 0; i < 400 && !p.main && p.Running(); ++i) {
        TFind f{p.pi.dwProcessId, nullptr};
        EnumWindows(FindMain, reinterpret_cast<LPARAM>(&f));
        p.main = f.found;
        if (!p.main) Sleep(50);
    }
    if (!p.main) {
        DWORD code = STILL_ACTIVE;
        GetExitCodeProcess(p.pi.hProcess, &code);
        std::fprintf(stderr, "the program showed no main window: %s (exit code %lu), %d marked window(s) of others\n",
                     p.Running() ? "still running" : "it ended", static_cast<unsigned long>(code), MarkedWindows());
        return false;
    }
    p.client = FindWindowExA(p.main, nullptr, "MDIClient", nullptr);
    if (!options.documentShown) return true;
    for (int i = 0; i < 400 && !ActiveChild(p) && p.Running(); ++i) Sleep(50);
    return ActiveChild(p) != nullptr;
}

bool Start(TProgram& p, const std::string& file) {
    TStartOptions options;
    options.arguments = "\"" + file + "\"";
    return StartProgram(p, options);
}

namespace {

struct TFindPopups {
    DWORD process;
    HWND main;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectPopup(HWND window, LPARAM data) {
    auto* f = reinterpret_cast<TFindPopups*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == f->process && window != f->main && IsWindowVisible(window)) {
        RECT r;
        GetWindowRect(window, &r);
        if (r.right - r.left > 20 && r.bottom - r.top > 20) f->found.push_back(window);
    }
    return TRUE;
}

BOOL CALLBACK AddChildText(HWND window, LPARAM texts) {
    char text[512] = {};
    if (IsWindowVisible(window) && GetWindowTextA(window, text, sizeof text) > 0)
        *reinterpret_cast<std::string*>(texts) += std::string(" [") + text + "]";
    return TRUE;
}

}  // namespace

std::vector<HWND> ProgramPopups(const TProgram& p) {
    TFindPopups f{p.pi.dwProcessId, p.main, {}};
    EnumWindows(CollectPopup, reinterpret_cast<LPARAM>(&f));
    return f.found;
}

std::string ShownWindowTexts(const TProgram& p) {
    std::string texts;
    for (HWND window : ProgramPopups(p)) {
        char text[512] = {};
        GetWindowTextA(window, text, sizeof text);
        texts += std::string("\n  window \"") + text + "\":";
        EnumChildWindows(window, AddChildText, reinterpret_cast<LPARAM>(&texts));
    }
    return texts.empty() ? std::string(" (no other window)") : texts;
}

void EndProgram(TProgram& p) {
    if (!p.Running()) return;
    TerminateProcess(p.pi.hProcess, 1);
    WaitForSingleObject(p.pi.hProcess, 60000);
}

std::unique_ptr<TDoc> ReadBack(const std::string& path) {
    auto doc = std::make_unique<TDoc>(true);
    // A test never waits for an answer: a file still held is read from a copy.
    doc->SetStateFlag(sfCopyWithoutAsking, true);
    TDocOpeningOptions options;
    options.FileName = path;
    options.FormatId = kFormatDetect;
    if (!doc->Open(options)) return nullptr;
    return doc;
}

std::wstring ParText(TDoc& doc, int32_t par) {
    std::wstring text;
    doc.GetParTextW(par, text);
    while (!text.empty() && text.back() < 32) text.pop_back();
    return text;
}

// One character a letter: the letter where the property is on, '.' where not.
std::string PropertyMap(TDoc& doc, int32_t par, int prop, char on) {
    std::string map;
    const int32_t length = static_cast<int32_t>(ParText(doc, par).size());
    for (int32_t i = 0; i < length; ++i) {
        TCharFormatRec format{};
        TDocPosRec pos{};
        pos.ParIndex = par;
        pos.CharIndex = i + 1;  // the format of the character before the position
        pos.LineIndex = -1;
        doc.GetCharFormatAtPos(pos, format);
        const int32_t value = format[prop];
        map += value != kUndefined && value != 0 && value != 400 ? on : '.';
    }
    return map;
}

}  // namespace apptest
