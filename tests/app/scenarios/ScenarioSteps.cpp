// The verbs of the scenario table: what the user does (keys, typing, clicks, answers) and what must then hold,
// read back from the program's windows, its screen and its files.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <ole2.h>
#include <dlgs.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <iterator>
#include <cwctype>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>

#include "ScenarioRun.h"
#include "ScreenPixels.h"
#include "app/DocFormats.h"
#include "app/StatusBar.h"
#include "dialogs/bars/CommandBar.h"
#include "dialogs/colors/ColorPal.h"
#include "docwindow/panels/ControlBoard.h"
#include "docwindow/panels/DocBar.h"
#include "docwindow/panels/DocMap.h"
#include "docwindow/panels/SelPanel.h"
#include "dialogs/styles/StyleTreeDrag.h"
#include "docwindow/panels/FindPanel.h"
#include "framework/panels/HyperBox.h"
#include "framework/panels/ScrollBarEx.h"
#include "document/Doc.h"
#include "document/fields/DateTimeLocale.h"
#include "document/HandleTable.h"
#include "document/lists/AutoList.h"
#include "document/paragraphs/Par.h"
#include "foundation/files/ProgramFolders.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "document/fonts/FontManager.h"
#include "document/formatting/BorderSet.h"
#include "document/formatting/TabTable.h"
#include "document/sections/Section.h"
#include "document/shapes/Shape.h"
#include "foundation/FormatRec.h"
#include "foundation/files/Files.h"
#include "foundation/strings/CodePages.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/program/ProductName.h"
#include "foundation/zip/Zip.h"

namespace scenario {

using apptest::Press;
using apptest::Settle;

void TRun::Fail(const std::string& why) {
    if (failure.empty()) failure = why;
}

TRun::~TRun() {
    // Newest first, so that a folder goes after the files made in it; a path ending in a backslash is a folder.
    for (auto path = removedAtEnd.rbegin(); path != removedAtEnd.rend(); ++path) {
        if (!path->empty() && path->back() == '\\') RemoveDirectoryA(path->c_str());
        else DeleteFileA(path->c_str());
    }
}

namespace {

// ---- the program's windows

std::string WindowText(HWND window) {
    char text[512] = {};
    DWORD_PTR length = 0;
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000,
                        &length);
    return std::string(text, std::min<size_t>(length, sizeof text - 1));
}

std::string ClassOf(HWND window) {
    char name[128] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

struct TFindChild {
    std::string className;
    std::string text;  // empty: any
    std::vector<HWND> found;
};

BOOL CALLBACK CollectChild(HWND window, LPARAM data) {
    auto* f = reinterpret_cast<TFindChild*>(data);
    // The standard control or one of the framework's own of that kind ("Button", "TButton", "TDlgButton").
    const std::string name = ClassOf(window);
    const size_t n = f->className.size();
    const bool kind = f->className.empty() || _stricmp(name.c_str(), f->className.c_str()) == 0 ||
                      (name.size() > n && name[0] == 'T' && _stricmp(name.c_str() + name.size() - n, f->className.c_str()) == 0);
    if (!IsWindowVisible(window) || !kind) return TRUE;
    if (f->text.empty()) {
        f->found.push_back(window);
        return TRUE;
    }
    std::string text = WindowText(window);
    text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
    if (_stricmp(text.c_str(), f->text.c_str()) == 0) f->found.push_back(window);
    return TRUE;
}

std::vector<HWND> Children(HWND parent, const std::string& className, const std::string& text = {}) {
    TFindChild f{className, text, {}};
    EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&f));
    return f.found;
}

// How long a step waits for a status text, a report or a link that the program fills at its next idle moment: on
// two busy cores that moment came later than 3 s. A passing run waits no longer for it.
constexpr int kRefillMs = 10000;

// Waits for the condition up to the time, checking every 50 ms.
template <typename F>
bool WaitFor(int milliseconds, F&& done) {
    for (int waited = 0;; waited += 50) {
        if (done()) return true;
        if (waited >= milliseconds) return false;
        Sleep(50);
    }
}

// A real click of the left button at a point of the screen.
void ClickScreen(const TRun& run, POINT screen) {
    HWND desktop = GetDesktopWindow();
    apptest::MouseTo(desktop, screen);
    Settle(run.program, 1);
    apptest::MouseTo(desktop, screen, MOUSEEVENTF_LEFTDOWN);
    apptest::MouseTo(desktop, screen, MOUSEEVENTF_LEFTUP);
    Settle(run.program, 2);
}

void ClickCentre(const TRun& run, HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    ClickScreen(run, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

// ---- keys: "Ctrl+Shift+End", "Alt+F4", "F3", "a"

WORD KeyNamed(const std::string& name) {
    static const struct {
        const char* name;
        WORD vk;
    } kKeys[] = {{"Enter", VK_RETURN}, {"Esc", VK_ESCAPE},   {"Tab", VK_TAB},       {"Space", VK_SPACE},
                 {"Home", VK_HOME},    {"End", VK_END},      {"PgUp", VK_PRIOR},    {"PgDn", VK_NEXT},
                 {"Up", VK_UP},        {"Down", VK_DOWN},    {"Left", VK_LEFT},     {"Right", VK_RIGHT},
                 {"Delete", VK_DELETE}, {"Backspace", VK_BACK}, {"Ctrl", VK_CONTROL}, {"Shift", VK_SHIFT},
                 {"Alt", VK_MENU},     {"Ins", VK_INSERT}};
    for (const auto& key : kKeys)
        if (_stricmp(name.c_str(), key.name) == 0) return key.vk;
    if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f') && isdigit(static_cast<unsigned char>(name[1])))
        return static_cast<WORD>(VK_F1 + std::atoi(name.c_str() + 1) - 1);
    if (name.size() == 1) {
        const SHORT scan = VkKeyScanA(name[0]);
        if (scan != -1) return LOBYTE(scan);
    }
    return 0;
}

bool PressChord(TRun& run, const std::string& chord) {
    std::vector<WORD> keys;
    std::string part;
    std::istringstream in(chord);
    while (std::getline(in, part, '+')) {
        const WORD vk = KeyNamed(part.empty() ? "+" : part);
        if (!vk) {
            run.Fail("no key named \"" + part + "\"");
            return false;
        }
        keys.push_back(vk);
    }
    if (keys.empty()) return false;
    const WORD last = keys.back();
    keys.pop_back();
    Press(run.program, last, keys);
    return true;
}

std::vector<std::string> Words(const std::string& s) {
    std::vector<std::string> words;
    std::istringstream in(s);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

// ---- the document view on the screen

// The document window's view: its client area less its own scroll bars, and less what the display does not show.
// Without a window manager a main window keeps its first size on the display while it is larger: what lies
// beyond reads pure black.
RECT ViewOnScreen(HWND docWindow) {
    RECT view = ClientOnScreen(docWindow);
    view.right -= GetSystemMetrics(SM_CXVSCROLL);
    view.bottom -= GetSystemMetrics(SM_CYHSCROLL);
    // A document window larger than the main window's client area shows only what its parents show.
    for (HWND parent = GetParent(docWindow); parent; parent = GetParent(parent)) {
        const RECT shown = ClientOnScreen(parent);
        IntersectRect(&view, &view, &shown);
    }
    // The rulers along the top and the left edge are not the view: first the one across, then the one down.
    for (int pass = 0; pass < 2; ++pass)
        for (HWND child = GetWindow(docWindow, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            RECT r{};
            if (!IsWindowVisible(child) || !GetWindowRect(child, &r)) continue;
            if (pass == 0 && r.top == view.top && r.left <= view.left + 1 && r.right - r.left > (view.right - view.left) / 2 &&
                r.bottom - r.top < 64)
                view.top = r.bottom;
            if (pass == 1 && r.left == view.left && r.top <= view.top + 1 && r.bottom - r.top > (view.bottom - view.top) / 2 &&
                r.right - r.left < 64)
                view.left = r.right;
        }
    const TShot shot = Capture(view);
    const auto black = [&](int x0, int y0, int dx, int dy, int n) {
        for (int i = 0; i < n; i += 7)
            if (shot.At(x0 + dx * i, y0 + dy * i) != 0) return false;
        return true;
    };
    for (int x = view.left; x < view.right; ++x)
        if (black(x, view.top, 0, 1, shot.Height())) {
            view.right = x;
            break;
        }
    for (int y = view.top; y < view.bottom; ++y)
        if (black(view.left, y, 1, 0, view.right - view.left)) {
            view.bottom = y;
            break;
        }
    return view;
}

// Text lines of ink in a rectangle: runs of rows holding dark pixels, split where a light row lies.
std::vector<RECT> InkLines(const TShot& shot, const RECT& within) {
    std::vector<RECT> lines;
    int top = -1;
    for (int y = within.top; y <= within.bottom; ++y) {
        bool ink = false;
        if (y < within.bottom)
            for (int x = within.left; x < within.right && !ink; ++x) ink = IsDark(shot.At(x, y));
        if (ink && top < 0) top = y;
        if (!ink && top >= 0) {
            lines.push_back(RECT{within.left, top, within.right, y});
            top = -1;
        }
    }
    return lines;
}

// The runs of ink across a line, split at columns without ink.
std::vector<RECT> InkBlobs(const TShot& shot, const RECT& line) {
    std::vector<RECT> blobs;
    int left = -1;
    for (int x = line.left; x <= line.right; ++x) {
        bool ink = false;
        if (x < line.right)
            for (int y = line.top; y < line.bottom && !ink; ++y) ink = IsDark(shot.At(x, y));
        if (ink && left < 0) left = x;
        if (!ink && left >= 0) {
            RECT blob{left, line.bottom, x, line.top};
            for (int bx = left; bx < x; ++bx)
                for (int y = line.top; y < line.bottom; ++y)
                    if (IsDark(shot.At(bx, y))) {
                        blob.top = std::min<LONG>(blob.top, y);
                        blob.bottom = std::max<LONG>(blob.bottom, y + 1);
                    }
            blobs.push_back(blob);
            left = -1;
        }
    }
    return blobs;
}

// A bullet as painted: the first ink of a line is a small, nearly square, filled dot, with a gap after it.
bool IsBulletBlob(const TShot& shot, const RECT& blob, const RECT* next) {
    const int w = blob.right - blob.left, h = blob.bottom - blob.top;
    if (w < 2 || h < 2 || w > 12 || h > 12 || std::abs(w - h) > 3) return false;
    const int dark = DarkPixels(shot, blob);
    return dark * 10 >= w * h * 6 && next && next->left - blob.right >= 4;
}

// ---- the verbs

struct TVerb {
    const char* name;
    void (*run)(TRun& run, const std::string& argument);
};

void Unreadable(TRun& run, const std::string& why) {
    run.Fail("the row cannot be read: " + why);
}

void ReadyStep(TRun& run, const std::string&) {
    if (!Ready(run)) run.Fail("no document window took the keys");
}

// The text as typed; in double quotes it may begin or end with blanks.
void TypeStep(TRun& run, const std::string& argument) {
    const bool quoted = argument.size() >= 2 && argument.front() == '"' && argument.back() == '"';
    apptest::Type(run.program, quoted ? argument.substr(1, argument.size() - 2) : argument);
    Settle(run.program);
}

void KeyStep(TRun& run, const std::string& chords) {
    for (const std::string& chord : Words(chords)) {
        if (!PressChord(run, chord)) return;
        Settle(run.program, 2);
    }
}

void SleepStep(TRun& run, const std::string& ms) {
    Sleep(static_cast<DWORD>(std::atoi(ms.c_str())));
    Settle(run.program);
}

// Answers the next message box with the button of that caption, for real, and counts the question.
void AnswerStep(TRun& run, const std::string& button) {
    HWND box = nullptr, target = nullptr;
    const bool shown = WaitFor(15000, [&] {
        for (HWND popup : ProgramPopups(run)) {
            const std::vector<HWND> buttons = Children(popup, "Button", button);
            if (!buttons.empty()) {
                box = popup;
                target = buttons.front();
                return true;
            }
        }
        return !run.program.Running();
    });
    if (!shown || !box) {
        std::string seen;
        for (HWND popup : ProgramPopups(run)) {
            seen += " [" + ClassOf(popup) + " \"" + WindowText(popup) + "\":";
            for (HWND child : Children(popup, {})) seen += " " + ClassOf(child) + ":\"" + WindowText(child) + "\"";
            seen += "]";
        }
        run.Fail("no question with a \"" + button + "\" button came; shown:" + seen);
        return;
    }
    ++run.questions;
    SetForegroundWindow(box);
    Settle(run.program, 2);
    ClickCentre(run, target);
    if (!WaitFor(10000, [&] { return !IsWindow(box) || !IsWindowVisible(box); }))
        run.Fail("the question stayed after \"" + button + "\"");
    Settle(run.program);
}

void QuestionsStep(TRun& run, const std::string& count) {
    EXPECT_EQ(run.questions, std::atoi(count.c_str())) << "questions asked";
}

// No message box shows within the time (the program may end meanwhile).
void NoQuestionStep(TRun& run, const std::string& ms) {
    const bool asked = WaitFor(std::max(200, std::atoi(ms.c_str())), [&] {
        for (HWND popup : ProgramPopups(run))
            if (!Children(popup, "Button").empty()) return true;
        return false;
    });
    EXPECT_FALSE(asked) << "a question came";
}

// A message box shows within the time: for a question the program asks on its own after a while (the user resting),
// the row goes on as soon as it is there instead of sleeping for the longest that could take.
void QuestionWithinStep(TRun& run, const std::string& ms) {
    const bool asked = WaitFor(std::max(200, std::atoi(ms.c_str())), [&] {
        for (HWND popup : ProgramPopups(run))
            if (!Children(popup, "Button").empty()) return true;
        return !run.program.Running();
    });
    if (!asked || !run.program.Running()) return run.Fail("no question came within " + ms + " ms");
    Settle(run.program);
}

void EndedStep(TRun& run, const std::string&) {
    const bool ended = WaitForSingleObject(run.program.pi.hProcess, 20000) == WAIT_OBJECT_0;
    EXPECT_TRUE(ended) << "the program ended";
    if (!ended) run.Fail("the program is still running");
}

// The program, once ended, started again on the row's own parameters: what it kept at exit is what it starts with.
void StartAgainStep(TRun& run, const std::string&) {
    if (run.program.Running()) {
        run.Fail("the program still runs");
        return;
    }
    CloseHandle(run.program.pi.hThread);
    CloseHandle(run.program.pi.hProcess);
    run.program.pi = {};
    run.program.main = run.program.client = nullptr;
    std::string arguments = run.row.arguments;
    const std::string dir = run.folder.substr(0, run.folder.size() - 1);
    for (size_t at = arguments.find("{dir}"); at != std::string::npos; at = arguments.find("{dir}", at + dir.size()))
        arguments.replace(at, 5, dir);
    apptest::TStartOptions options;
    options.arguments = arguments;
    options.tempFolderName = "scenario-program";
    options.documentShown = false;
    if (!apptest::StartProgram(run.program, options)) run.Fail("the program did not start again");
    else if (!Ready(run)) run.Fail("no document window took the keys");
}

void RunningStep(TRun& run, const std::string&) {
    Sleep(300);
    EXPECT_TRUE(run.program.Running()) << "the program still runs";
    if (!run.program.Running()) run.Fail("the program ended");
}

// The caption follows a save or an open at the program's next refresh, as the status bar does.
void CaptionStep(TRun& run, const std::string& caption) {
    std::string now;
    WaitFor(3000, [&] {
        Settle(run.program, 1);
        HWND doc = ActiveDocWindow(run);
        now = doc ? WindowText(doc) : std::string("(no document window)");
        return now == caption;
    });
    EXPECT_EQ(now, caption);
}

// The document view holds text: enough dark pixels that are not the page's frame.
void ShowsTextStep(TRun& run, const std::string&) {
    Settle(run.program);
    HWND doc = ActiveDocWindow(run);
    if (!doc) return run.Fail("no document window");
    const RECT view = ViewOnScreen(doc);
    const TShot shot = Capture(view);
    EXPECT_GT(InkLines(shot, view).size(), 0u) << "the document window shows no text";
}

// The system caret's rectangle on the screen, when the program has one placed.
bool CaretOnScreen(TRun& run, RECT& caret) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(run.program.Thread(), &info) || !info.hwndCaret) return false;
    caret = info.rcCaret;
    MapWindowPoints(info.hwndCaret, nullptr, reinterpret_cast<POINT*>(&caret), 2);
    return true;
}

// "n": the document window shows at most n lines of ink (hidden text shows none). The blinking caret on a line of
// its own is no line of text: caught in its shown phase it would count as one.
void InkLinesAtMostStep(TRun& run, const std::string& argument) {
    Settle(run.program);
    HWND doc = ActiveDocWindow(run);
    if (!doc) return run.Fail("no document window");
    const RECT view = ViewOnScreen(doc);
    std::vector<RECT> lines = InkLines(Capture(view), view);
    RECT caret{};
    if (CaretOnScreen(run, caret))
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [&caret](const RECT& line) {
                                       return line.top >= caret.top - 1 && line.bottom <= caret.bottom + 1;
                                   }),
                    lines.end());
    EXPECT_LE(lines.size(), static_cast<size_t>(std::atoi(argument.c_str())))
        << "the document window shows more lines than " << argument;
}

// "n": the system caret is at least n pixels tall, as the text it stands in is, before anything is typed.
void CaretHeightAtLeastStep(TRun& run, const std::string& argument) {
    Settle(run.program);
    RECT caret{};
    if (!CaretOnScreen(run, caret)) return run.Fail("the program has no caret placed");
    EXPECT_GE(caret.bottom - caret.top, std::atoi(argument.c_str()))
        << "the caret is " << caret.right - caret.left << " x " << caret.bottom - caret.top << " pixels";
}

// "n": the system caret is at most n pixels tall: it stands in small text and keeps no height of larger text.
void CaretHeightAtMostStep(TRun& run, const std::string& argument) {
    Settle(run.program);
    RECT caret{};
    if (!CaretOnScreen(run, caret)) return run.Fail("the program has no caret placed");
    EXPECT_LE(caret.bottom - caret.top, std::atoi(argument.c_str()))
        << "the caret is " << caret.right - caret.left << " x " << caret.bottom - caret.top << " pixels";
}

// The view's dark pixels but for the caret's: the caret blinks, and neither of its phases is a change of the text.
int InkBesideCaret(TRun& run, const RECT& view) {
    const TShot shot = Capture(view);
    RECT caret{};
    if (!CaretOnScreen(run, caret)) return DarkPixels(shot, view);
    InflateRect(&caret, 1, 1);
    return DarkPixels(shot, view) - DarkPixels(shot, caret);
}

// The typed text shows: the view gains ink while the text is typed.
void TypedShowsStep(TRun& run, const std::string& text) {
    // A view change just asked for (leaving full screen) may still be remaking the windows on a loaded machine;
    // a person types once the document is back.
    HWND doc = nullptr;
    WaitFor(3000, [&] {
        Settle(run.program, 1);
        doc = ActiveDocWindow(run);
        return doc != nullptr;
    });
    if (!doc) return run.Fail("no document window");
    const RECT view = ViewOnScreen(doc);
    // Measured once the view has stood still for half a second: a dialog just closed over it may not have been
    // painted away yet, and on a loaded machine that can take longer than one look apart. The caret is left out
    // of both counts: blinking, the view would never stand still, and shown after the text it is no typed ink.
    Settle(run.program);
    int before = InkBesideCaret(run, view);
    for (int i = 0, still = 0; i < 50 && still < 5; ++i) {
        Sleep(100);
        const int again = InkBesideCaret(run, view);
        still = again == before ? still + 1 : 0;
        before = again;
    }
    apptest::Type(run.program, text);
    const int wanted = static_cast<int>(text.size()) * 8;
    int after = before;
    for (int i = 0; i < 30 && after - before <= wanted; ++i) {
        Settle(run.program);
        Sleep(100);
        after = InkBesideCaret(run, view);
    }
    EXPECT_GT(after - before, wanted) << "typing \"" << text << "\" left no ink";
}

// The status bar's texts, as the control gives them to any program that asks.
std::string StatusText(const TRun& run) {
    HWND bar = FindWindowExA(run.program.main, nullptr, "TStatusBar", nullptr);
    return bar ? WindowText(bar) : std::string("(no status bar)");
}

void StatusStep(TRun& run, const std::string& text) {
    std::string now;
    const bool found = WaitFor(kRefillMs, [&] {
        Settle(run.program, 1);
        now = StatusText(run);
        return now.find(text) != std::string::npos;
    });
    EXPECT_TRUE(found) << "the status bar reads \"" << now << "\", not \"" << text << "\"";
}

// "section": a real click on the middle of that shown section of the status bar.
void StatusClickStep(TRun& run, const std::string& argument) {
    Settle(run.program);
    HWND bar = FindWindowExA(run.program.main, nullptr, "TStatusBar", nullptr);
    if (!bar) return run.Fail("no status bar");
    DWORD_PTR answer = 0;
    const UINT query = RegisterWindowMessageA(kStatusSectionCentreMessage);
    if (!SendMessageTimeoutA(bar, query, static_cast<WPARAM>(std::atoi(argument.c_str())), 0, SMTO_ABORTIFHUNG, 5000,
                             &answer) ||
        static_cast<LRESULT>(answer) == -1)
        return run.Fail("the status bar shows no section " + argument);
    POINT at{static_cast<short>(LOWORD(answer)), static_cast<short>(HIWORD(answer))};
    ClientToScreen(bar, &at);
    ClickScreen(run, at);
}

// A real right click on the middle of the status bar's section (its number).
void StatusRightClickStep(TRun& run, const std::string& argument) {
    Settle(run.program);
    HWND bar = FindWindowExA(run.program.main, nullptr, "TStatusBar", nullptr);
    if (!bar) return run.Fail("no status bar");
    DWORD_PTR answer = 0;
    const UINT query = RegisterWindowMessageA(kStatusSectionCentreMessage);
    if (!SendMessageTimeoutA(bar, query, static_cast<WPARAM>(std::atoi(argument.c_str())), 0, SMTO_ABORTIFHUNG, 5000,
                             &answer) ||
        static_cast<LRESULT>(answer) == -1)
        return run.Fail("the status bar shows no section " + argument);
    POINT at{static_cast<short>(LOWORD(answer)), static_cast<short>(HIWORD(answer))};
    ClientToScreen(bar, &at);
    HWND desktop = GetDesktopWindow();
    apptest::MouseTo(desktop, at);
    Settle(run.program, 1);
    apptest::MouseTo(desktop, at, MOUSEEVENTF_RIGHTDOWN);
    apptest::MouseTo(desktop, at, MOUSEEVENTF_RIGHTUP);
    Settle(run.program, 4);
}

// The status bar is refreshed when the program is idle, which a loaded machine may put off for a while.
void StatusLacksStep(TRun& run, const std::string& text) {
    Settle(run.program);
    std::string now;
    const bool gone = WaitFor(3000, [&] {
        now = StatusText(run);
        return now.find(text) == std::string::npos;
    });
    EXPECT_TRUE(gone) << "the status bar reads \"" << now << "\"";
}

// The caret blinks where the system places it: its rectangle on the screen changes between two phases.
void CaretBlinksStep(TRun& run, const std::string&) {
    RECT caret{};
    const bool placed = WaitFor(2000, [&] {
        Settle(run.program, 1);
        return CaretOnScreen(run, caret);
    });
    if (!placed) {
        ADD_FAILURE() << "the program has no caret";
        return;
    }
    InflateRect(&caret, 1, 1);
    const TShot first = Capture(caret);
    bool changed = false;
    const UINT blink = std::max<UINT>(GetCaretBlinkTime(), 100);
    for (int i = 0; i < 8 && !changed; ++i) {
        Sleep(blink / 3);
        changed = Differences(first, Capture(caret)) > 0;
    }
    EXPECT_TRUE(changed) << "the caret at " << caret.left << "," << caret.top << " never shows";
}

// The screen point of the n-th word of the first line of text the document window shows.
bool WordOnScreen(TRun& run, const std::string& n, POINT& at) {
    HWND doc = ActiveDocWindow(run);
    if (!doc) {
        run.Fail("no document window");
        return false;
    }
    const RECT view = ViewOnScreen(doc);
    const TShot shot = Capture(view);
    const size_t index = static_cast<size_t>(std::max(1, std::atoi(n.c_str())) - 1);
    for (const RECT& line : InkLines(shot, view)) {
        const std::vector<RECT> words = InkBlobs(shot, line);
        if (words.size() < 2) continue;
        if (index >= words.size()) break;
        at = POINT{(words[index].left + words[index].right) / 2, (line.top + line.bottom) / 2};
        return true;
    }
    run.Fail("the first line shows fewer words");
    return false;
}

// A double click on the n-th word of the first line of text the document window shows.
void DoubleClickWordStep(TRun& run, const std::string& n) {
    POINT at;
    if (!WordOnScreen(run, n, at)) return;
    HWND desktop = GetDesktopWindow();
    apptest::MouseTo(desktop, at);
    Settle(run.program, 1);
    for (int press = 0; press < 2; ++press) {
        apptest::MouseTo(desktop, at, MOUSEEVENTF_LEFTDOWN);
        apptest::MouseTo(desktop, at, MOUSEEVENTF_LEFTUP);
    }
    Settle(run.program, 2);
}

// "n": the n-th word of the active window's first line selected by a double click, then dragged with the left
// button into the middle of the other document window's view and released there (an OLE drag between windows).
void DragWordToOtherStep(TRun& run, const std::string& n) {
    HWND active = ActiveDocWindow(run);
    HWND other = nullptr;
    for (HWND w = GetWindow(run.program.client, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        if (w != active && IsWindowVisible(w) && !IsIconic(w)) other = w;
    if (!other) return run.Fail("no other document window shows");
    // The word is found before the highlight of its selection changes the ink.
    POINT at;
    if (!WordOnScreen(run, n, at)) return;
    // Without a window manager the frame keeps its first size, so only the part of the view inside it shows.
    RECT view = ViewOnScreen(other), frame{};
    GetWindowRect(run.program.main, &frame);
    IntersectRect(&view, &view, &frame);
    if (IsRectEmpty(&view)) return run.Fail("the other document window's view does not show");
    // Near the view's left edge, below the few lines of the row's files: the drop goes to the end of the text.
    // (Without a window manager the frame's right and bottom parts are not on the screen.)
    const POINT to{view.left + std::min<LONG>(40, (view.right - view.left) / 2),
                   view.top + std::min<LONG>(300, (view.bottom - view.top) * 3 / 4)};
    HWND desktop = GetDesktopWindow();
    apptest::MouseTo(desktop, at);
    Settle(run.program, 1);
    for (int press = 0; press < 2; ++press) {
        apptest::MouseTo(desktop, at, MOUSEEVENTF_LEFTDOWN);
        apptest::MouseTo(desktop, at, MOUSEEVENTF_LEFTUP);
    }
    Settle(run.program, 2);
    // A press after the double-click time, so that it is not a third click.
    Sleep(GetDoubleClickTime() + 50);
    apptest::MouseTo(desktop, at, MOUSEEVENTF_LEFTDOWN);
    for (int step = 1; step <= 12; ++step) {
        apptest::MouseTo(desktop, POINT{at.x + (to.x - at.x) * step / 12, at.y + (to.y - at.y) * step / 12});
        Sleep(30);
    }
    Settle(run.program, 1);
    apptest::MouseTo(desktop, to, MOUSEEVENTF_LEFTUP);
    Settle(run.program, 3);
}

}  // namespace

// The file manager's drag (ScenarioFileDropSteps.cpp).
HRESULT DragFilesFromOutside(TRun& run, const std::vector<std::string>& names, POINT to, DWORD& effect);

namespace {

// "names...": files of the row's folder dragged in from a file manager with the real pointer and let go just
// after the last word of the first line the active document window shows (the end of that line). A file manager
// is told a copy: a move would have it delete the files.
void DragFilesInStep(TRun& run, const std::string& argument) {
    const std::vector<std::string> names = Words(argument);
    if (names.empty()) return run.Fail("drag-files-in wants file names");
    HWND doc = ActiveDocWindow(run);
    if (!doc) return run.Fail("no document window");
    const RECT view = ViewOnScreen(doc);
    if (IsRectEmpty(&view)) return run.Fail("the document window's view does not show");
    const TShot shot = Capture(view);
    POINT to{-1, -1};
    for (const RECT& line : InkLines(shot, view)) {
        const std::vector<RECT> words = InkBlobs(shot, line);
        if (words.empty()) continue;
        to = POINT{words.back().right + 12, (line.top + line.bottom) / 2};
        break;
    }
    if (to.x < 0) return run.Fail("the document window shows no line of text");
    Settle(run.program, 1);
    DWORD effect = DROPEFFECT_NONE;
    const HRESULT result = DragFilesFromOutside(run, names, to, effect);
    Settle(run.program, 3);
    if (result != DRAGDROP_S_DROP) return run.Fail("the drag did not end in a drop: " + std::to_string(result));
    if (effect != DROPEFFECT_COPY) return run.Fail("the program reported the effect " + std::to_string(effect));
}

std::vector<POINT> DocBarButtons(TRun& run);

// "n button": the n-th word of the active window's first line selected by a double click, dragged with the left
// button onto that button of the document bar and held there for a second and a half (the pointer stirring a
// pixel, as a hand does), then carried into the middle of the document area and released (an OLE drag that
// activates another document on its way).
void DragWordToDocBarStep(TRun& run, const std::string& argument) {
    const std::vector<std::string> words = Words(argument);
    if (words.size() < 2) return run.Fail("drag-word-to-docbar needs a word and a button");
    const std::vector<POINT> buttons = DocBarButtons(run);
    const size_t button = static_cast<size_t>(std::atoi(words[1].c_str()));
    if (button >= buttons.size()) return run.Fail("the document bar shows no button " + words[1]);
    POINT at;
    if (!WordOnScreen(run, words[0], at)) return;
    RECT area{};
    GetWindowRect(run.program.client, &area);
    const POINT over = buttons[button], into{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    HWND desktop = GetDesktopWindow();
    apptest::MouseTo(desktop, at);
    Settle(run.program, 1);
    for (int press = 0; press < 2; ++press) {
        apptest::MouseTo(desktop, at, MOUSEEVENTF_LEFTDOWN);
        apptest::MouseTo(desktop, at, MOUSEEVENTF_LEFTUP);
    }
    Settle(run.program, 2);
    Sleep(GetDoubleClickTime() + 50);
    apptest::MouseTo(desktop, at, MOUSEEVENTF_LEFTDOWN);
    auto glide = [&](POINT from, POINT to) {
        for (int step = 1; step <= 12; ++step) {
            apptest::MouseTo(desktop, POINT{from.x + (to.x - from.x) * step / 12, from.y + (to.y - from.y) * step / 12});
            Sleep(30);
        }
    };
    glide(at, over);
    for (int rest = 0; rest < 15; ++rest) {
        apptest::MouseTo(desktop, POINT{over.x + rest % 2, over.y});
        Sleep(100);
    }
    glide(over, into);
    Settle(run.program, 1);
    apptest::MouseTo(desktop, into, MOUSEEVENTF_LEFTUP);
    Settle(run.program, 3);
}

// "n dx [esc]": the n-th table border line of the view (from the left; a line is a column of dark pixels as tall as
// a row, not the page's edge) pressed at its middle with the left button, dragged dx pixels across and released;
// with "esc", Esc is pressed before the release (the gesture is cancelled).
void DragCellBorderStep(TRun& run, const std::string& argument) {
    const std::vector<std::string> words = Words(argument);
    if (words.size() < 2) return run.Fail("drag-cell-border needs n and dx");
    const size_t n = static_cast<size_t>(std::max(1, std::atoi(words[0].c_str())));
    const int dx = std::atoi(words[1].c_str());
    const bool esc = words.size() > 2 && words[2] == "esc";
    HWND doc = ActiveDocWindow(run);
    if (!doc) return run.Fail("no document window");
    RECT view = ViewOnScreen(doc), frame{};
    GetWindowRect(run.program.main, &frame);
    IntersectRect(&view, &view, &frame);
    const TShot shot = Capture(view);
    std::vector<POINT> lines;
    for (int x = view.left; x < view.right; ++x) {
        int length = 0, best = 0, bestEnd = 0;
        for (int y = view.top; y < view.bottom; ++y) {
            length = IsDark(shot.At(x, y)) ? length + 1 : 0;
            if (length > best) {
                best = length;
                bestEnd = y;
            }
        }
        if (best < 30 || best > 150) continue;
        if (!lines.empty() && lines.back().x >= x - 1) {
            lines.back().x = x;  // the same line, one pixel on
            continue;
        }
        lines.push_back(POINT{x, bestEnd - best / 2});
    }
    if (lines.size() < n) return run.Fail("the view shows " + std::to_string(lines.size()) + " table lines");
    const POINT at = lines[n - 1];
    HWND desktop = GetDesktopWindow();
    apptest::MouseTo(desktop, at);
    Settle(run.program, 2);
    apptest::MouseTo(desktop, at, MOUSEEVENTF_LEFTDOWN);
    Settle(run.program, 1);
    for (int step = 1; step <= 8; ++step) {
        apptest::MouseTo(desktop, POINT{at.x + dx * step / 8, at.y});
        Sleep(30);
    }
    Settle(run.program, 2);
    if (esc && !PressChord(run, "Esc")) return;
    apptest::MouseTo(desktop, POINT{at.x + dx, at.y}, MOUSEEVENTF_LEFTUP);
    Settle(run.program, 3);
}

// "dx dy [esc]": the first dark square of the view at least 20 pixels wide (a picture in the text) clicked to select
// it, then its bottom-right handle pressed, dragged by (dx, dy) and released; with "esc", Esc comes before the
// release (the gesture is cancelled).
void DragPictureCornerStep(TRun& run, const std::string& argument) {
    const std::vector<std::string> words = Words(argument);
    if (words.size() < 2) return run.Fail("drag-picture-corner needs dx and dy");
    const int dx = std::atoi(words[0].c_str()), dy = std::atoi(words[1].c_str());
    const bool esc = words.size() > 2 && words[2] == "esc";
    HWND doc = ActiveDocWindow(run);
    if (!doc) return run.Fail("no document window");
    RECT view = ViewOnScreen(doc), frame{};
    GetWindowRect(run.program.main, &frame);
    IntersectRect(&view, &view, &frame);
    const TShot shot = Capture(view);
    RECT box{};
    for (int y = view.top; y < view.bottom && IsRectEmpty(&box); ++y) {
        int length = 0;
        for (int x = view.left; x < view.right; ++x) {
            length = IsDark(shot.At(x, y)) ? length + 1 : 0;
            if (length >= 20 && !IsDark(shot.At(x + 1, y))) {
                box = RECT{x - length + 1, y, x + 1, y + 1};
                break;
            }
        }
    }
    if (IsRectEmpty(&box)) return run.Fail("the view shows no picture");
    while (box.bottom < view.bottom && IsDark(shot.At(box.left + 2, box.bottom))) ++box.bottom;
    HWND desktop = GetDesktopWindow();
    const POINT centre{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    apptest::MouseTo(desktop, centre);
    Settle(run.program, 1);
    apptest::MouseTo(desktop, centre, MOUSEEVENTF_LEFTDOWN);
    apptest::MouseTo(desktop, centre, MOUSEEVENTF_LEFTUP);
    Settle(run.program, 2);
    Sleep(GetDoubleClickTime() + 50);  // the next press is not a double click
    const POINT corner{box.right - 2, box.bottom - 2};
    apptest::MouseTo(desktop, corner);
    Settle(run.program, 1);
    apptest::MouseTo(desktop, corner, MOUSEEVENTF_LEFTDOWN);
    Settle(run.program, 1);
    for (int step = 1; step <= 8; ++step) {
        apptest::MouseTo(desktop, POINT{corner.x + dx * step / 8, corner.y + dy * step / 8});
        Sleep(30);
    }
    Settle(run.program, 2);
    if (esc && !PressChord(run, "Esc")) return;
    apptest::MouseTo(desktop, POINT{corner.x + dx, corner.y + dy}, MOUSEEVENTF_LEFTUP);
    Settle(run.program, 3);
}

// "text": the dialog has a control showing exactly that text.
// No template of that name is left in the program's templates folder: the prefix outlives the rows.
void NoTemplateStep(TRun&, const std::string& name) {
    DeleteFileA((GetAppFolder(kAppFolderDocuments) + "Templates\\" + name).c_str());
}

// "NAME": an empty file of that name in the program's documents folder (the basic sound scheme, say), removed when
// the row ends, passed or not, so that no later row finds it.
void DocumentsFileStep(TRun& run, const std::string& name) {
    const std::string folder = GetAppFolder(kAppFolderDocuments);
    ForceFolder(folder);
    SaveStringToFile(folder + name, "");
    run.removedAtEnd.push_back(folder + name);
}

// "PATH": a folder of that path in the program's documents folder (a Favorites subfolder, say), removed with what
// the row's checks found in it when the row ends.
void DocumentsFolderStep(TRun& run, const std::string& path) {
    const std::string folder = GetAppFolder(kAppFolderDocuments) + path + "\\";
    ForceFolder(folder);
    run.removedAtEnd.push_back(folder);
}

// "PATH": the program's documents folder holds that file (removed when the row ends).
void DocumentsHasStep(TRun& run, const std::string& path) {
    const std::string file = GetAppFolder(kAppFolderDocuments) + path;
    run.removedAtEnd.push_back(file);
    if (!FileExists(file)) run.Fail("no " + file);
}

// "PATH": the program's documents folder holds no such file.
void DocumentsLacksStep(TRun& run, const std::string& path) {
    const std::string file = GetAppFolder(kAppFolderDocuments) + path;
    if (FileExists(file)) {
        run.removedAtEnd.push_back(file);
        run.Fail("unexpected " + file);
    }
}

// No file of that name is left in the program's documents folder (the Derodi Zori's bank, say).
void NoDocumentStep(TRun&, const std::string& name) {
    DeleteFileA((GetAppFolder(kAppFolderDocuments) + name).c_str());
}

void DialogShowsStep(TRun& run, const std::string& text) {
    if (!run.dialog) return run.Fail("no dialog");
    EXPECT_FALSE(Children(run.dialog, "", text).empty()) << "the dialog shows no \"" << text << "\"";
}

// A list of the dialog names the item exactly (read as UTF-16, as the list shows it), waited for while it fills.
void DialogListShowsStep(TRun& run, const std::string& text) {
    if (!run.dialog) return run.Fail("no dialog");
    const std::wstring item = Utf8ToWide(text);
    const bool listed = WaitFor(4000, [&] {
        for (HWND child : Children(run.dialog, {})) {
            std::string kind = ClassOf(child);
            for (char& c : kind) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
            if (kind.find("listbox") == std::string::npos) continue;
            DWORD_PTR index = static_cast<DWORD_PTR>(LB_ERR);
            if (SendMessageTimeoutW(child, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(item.c_str()), SMTO_ABORTIFHUNG, 5000, &index) &&
                static_cast<LRESULT>(index) >= 0)
                return true;
        }
        return false;
    });
    EXPECT_TRUE(listed) << "no list of the dialog names \"" << text << "\"";
}

// A click on the n-th word of the first line of text the document window shows.
void ClickWordStep(TRun& run, const std::string& n) {
    HWND doc = ActiveDocWindow(run);
    if (!doc) return run.Fail("no document window");
    const RECT view = ViewOnScreen(doc);
    const TShot shot = Capture(view);
    const size_t index = static_cast<size_t>(std::max(1, std::atoi(n.c_str())) - 1);
    // The first line of text: the first with several runs of ink (rules and guides are one run).
    for (const RECT& line : InkLines(shot, view)) {
        const std::vector<RECT> words = InkBlobs(shot, line);
        if (words.size() < 2) continue;
        if (index >= words.size()) break;
        const RECT& w = words[index];
        ClickScreen(run, POINT{(w.left + w.right) / 2, (line.top + line.bottom) / 2});
        return;
    }
    run.Fail("the first line shows fewer words");
}

// Until no top-level window of the program with that caption shows any more.
void WindowClosedStep(TRun& run, const std::string& caption) {
    const bool gone = WaitFor(10000, [&] {
        for (HWND popup : ProgramPopups(run))
            if (WindowText(popup) == caption && IsWindowVisible(popup)) return false;
        return true;
    });
    if (!gone) return run.Fail("the window \"" + caption + "\" stayed");
    if (run.dialog && !IsWindow(run.dialog)) run.dialog = nullptr;
    Settle(run.program);
}

// Until a top-level window of the program with that caption shows; it becomes the dialog later steps use.
void DialogStep(TRun& run, const std::string& caption) {
    run.dialog = nullptr;
    WaitFor(10000, [&] {
        for (HWND popup : ProgramPopups(run))
            if (WindowText(popup) == caption) run.dialog = popup;
        return run.dialog != nullptr;
    });
    if (!run.dialog) return run.Fail("no window \"" + caption + "\" showed");
    SetForegroundWindow(run.dialog);
    Settle(run.program, 4);
}

// Until a top-level window of the program whose caption begins with the text shows (a caption that carries a
// figure, such as a zoom); it becomes the dialog later steps use.
void DialogLikeStep(TRun& run, const std::string& start) {
    run.dialog = nullptr;
    WaitFor(10000, [&] {
        for (HWND popup : ProgramPopups(run))
            if (WindowText(popup).rfind(start, 0) == 0) run.dialog = popup;
        return run.dialog != nullptr;
    });
    if (!run.dialog) return run.Fail("no window \"" + start + "...\" showed");
    SetForegroundWindow(run.dialog);
    Settle(run.program, 4);
}

// "text": the control that has the keyboard shows exactly the text (a dialog's edit after its label's key).
void FocusTextStep(TRun& run, const std::string& want) {
    Settle(run.program, 2);
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(run.program.Thread(), &info) || !info.hwndFocus)
        return run.Fail("no control has the keyboard");
    EXPECT_EQ(want, WindowText(info.hwndFocus)) << "the focused control's text";
}

// A static text window's text as a reader shows it: "&" marks dropped, "&&" as one "&".
std::string ShownStaticText(HWND window) {
    const std::string text = WindowText(window);
    std::string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && ++i >= text.size()) break;
        shown += text[i];
    }
    return shown;
}

bool IsStaticText(HWND window) {
    DWORD_PTR code = 0;
    return SendMessageTimeoutA(window, WM_GETDLGCODE, 0, 0, SMTO_ABORTIFHUNG, 5000, &code) && (code & DLGC_STATIC);
}

// "text": a message box of the program shows, and the text is in one of its visible static windows, as
// automation and screen readers read a box (the program's labels are drawn by their forms, its boxes' texts not).
void BoxSaysStep(TRun& run, const std::string& want) {
    std::string seen;
    const bool said = WaitFor(15000, [&] {
        seen.clear();
        for (HWND popup : ProgramPopups(run))
            for (HWND child : Children(popup, {})) {
                if (!IsStaticText(child)) continue;
                seen += " \"" + ShownStaticText(child) + "\"";
                if (ShownStaticText(child).find(want) != std::string::npos) return true;
            }
        return !run.program.Running();
    });
    if (!said || !run.program.Running()) run.Fail("no box's static text holds \"" + want + "\"; read:" + seen);
}

// "name": an edit, combo box or list of the dialog is called by that name, as a screen reader names a control
// without a text of its own: it asks the control for its accessible object, then takes the first visible window
// above it, when that is static text.
void DialogNamesStep(TRun& run, const std::string& want) {
    if (!run.dialog) return run.Fail("no dialog");
    std::string seen;
    // The UTF-16 windows' classes end in "W.W" (TEditW.W).
    for (const char* kind : {"Edit", "ComboBox", "ListBox", "EditW.W", "ComboBoxW.W", "ListBoxW.W"})
        for (HWND box : Children(run.dialog, kind)) {
            DWORD_PTR object = 0;  // what the reader's accessibility library asks first
            SendMessageTimeoutW(box, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT), SMTO_ABORTIFHUNG, 5000, &object);
            HWND above = GetWindow(box, GW_HWNDPREV);
            while (above && !IsWindowVisible(above)) above = GetWindow(above, GW_HWNDPREV);
            const std::string name = above && IsStaticText(above) ? ShownStaticText(above) : std::string();
            if (name == want) return;
            seen += " " + ClassOf(box) + ":\"" + name + "\"";
        }
    run.Fail("no box of the dialog is named \"" + want + "\"; names:" + seen);
}

// The file dialog's name box.
HWND NameBox(const TRun& run) {
    if (!run.dialog) return nullptr;
    const std::vector<HWND> edits = Children(run.dialog, "Edit");
    return edits.empty() ? nullptr : edits.front();
}

void DialogNameStep(TRun& run, const std::string& name) {
    HWND box = NameBox(run);
    if (!box) return run.Fail("the dialog has no name box");
    EXPECT_EQ(WindowText(box), name) << "the name the dialog proposes";
}

bool FocusIs(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) && info.hwndFocus == window;
}

// The name box's text replaced by typing. Keys go only to the box itself: in the file list Delete would send a
// file to the trash.
void DialogTypeStep(TRun& run, const std::string& text) {
    HWND box = NameBox(run);
    if (!box) return run.Fail("the dialog has no name box");
    // A file dialog still filling its list when the name is typed may end with a folder of the list selected, and
    // its default button then opens that folder: the user types once the list has settled.
    const std::vector<HWND> lists = Children(run.dialog, "SysListView32");
    if (!lists.empty()) {
        LRESULT last = -1;
        int same = 0;
        WaitFor(2000, [&] {
            const LRESULT count = SendMessageA(lists.front(), LVM_GETITEMCOUNT, 0, 0);
            same = count == last ? same + 1 : 0;
            last = count;
            return same >= 4;
        });
        Settle(run.program);
    }
    ClickCentre(run, box);
    // A click that came before the dialog took the keys: the box's label key (Alt+N), as the user presses it.
    if (!WaitFor(1000, [&] { return FocusIs(box); })) Press(run.program, 'N', {VK_MENU});
    if (!WaitFor(2000, [&] { return FocusIs(box); })) return run.Fail("the name box did not take the keys");
    Press(run.program, VK_END);
    Press(run.program, VK_HOME, {VK_SHIFT});
    apptest::Type(run.program, text);
    // The box completes names as they are typed; what it appended (selected) goes, as the user deletes it.
    if (FocusIs(box)) Press(run.program, VK_DELETE);
    Settle(run.program);
}

// The dialog's default button (Open, Save) clicked.
void DialogOkStep(TRun& run, const std::string&) {
    if (!run.dialog) return run.Fail("no dialog");
    HWND ok = GetDlgItem(run.dialog, IDOK);
    if (!ok) return run.Fail("the dialog has no default button");
    // A file dialog lays itself out again after it shows; the button is clicked where it finally stands.
    RECT last{};
    WaitFor(2000, [&] {
        RECT now;
        GetWindowRect(ok, &now);
        const bool still = EqualRect(&now, &last) != FALSE;
        last = now;
        Sleep(100);
        return still;
    });
    ClickCentre(run, ok);
}

// A click on the dialog's button (or other child) with that caption, where it stands on the screen.
void DialogClickStep(TRun& run, const std::string& caption) {
    if (!run.dialog) return run.Fail("no dialog");
    const std::vector<HWND> found = Children(run.dialog, "", caption);
    if (found.empty()) return run.Fail("the dialog has no \"" + caption + "\"");
    ClickCentre(run, found.front());
}

// The first file of the file dialog's list chosen as the user does it: a click on the list's empty corner gives
// it the keys, Home selects its first item (the dialog's preview then shows that file).
void DialogListFirstStep(TRun& run, const std::string&) {
    if (!run.dialog) return run.Fail("no dialog");
    const std::vector<HWND> lists = Children(run.dialog, "SysListView32");
    if (lists.empty()) return run.Fail("the dialog has no file list");
    RECT r;
    GetWindowRect(lists.front(), &r);
    ClickScreen(run, POINT{r.right - 30, r.bottom - 30});
    Press(run.program, VK_HOME);
    Settle(run.program, 4);
}

// "n": the file dialog's preview shows at least n dark pixels (text or a picture) in its area.
void PreviewInkStep(TRun& run, const std::string& n) {
    if (!run.dialog) return run.Fail("no dialog");
    const std::vector<HWND> panels = Children(run.dialog, "VelmoranFilePreview");
    if (panels.empty()) return run.Fail("the dialog has no preview");
    const int want = std::max(1, std::atoi(n.c_str()));
    RECT r;
    GetWindowRect(panels.front(), &r);
    r.top += 32;  // below the mode list and the button
    int dark = 0;
    WaitFor(3000, [&] {
        dark = DarkPixels(Capture(r), r);
        return dark >= want;
    });
    EXPECT_GE(dark, want) << "the preview shows too little";
}

// The dark pixels inside the dialog's child with that caption (a group box and what is painted in it), counted
// once painting has settled; -1 without such a child.
int InkIn(TRun& run, const std::string& caption) {
    const std::vector<HWND> found = run.dialog ? Children(run.dialog, "", caption) : std::vector<HWND>{};
    if (found.empty()) return -1;
    RECT r;
    GetWindowRect(found.front(), &r);
    Settle(run.program, 4);
    return DarkPixels(Capture(r), r);
}

// "caption": counts the ink in the dialog's child with that caption, for a later "dialog-ink-grew"; it must show
// some.
void DialogInkStep(TRun& run, const std::string& caption) {
    run.ink = InkIn(run, caption);
    if (run.ink < 0) return run.Fail("the dialog has no \"" + caption + "\"");
    EXPECT_GT(run.ink, 0) << "\"" << caption << "\" shows nothing";
}

// "caption": the child with that caption now shows more ink than the last count (bolder, underlined, larger).
void DialogInkGrewStep(TRun& run, const std::string& caption) {
    const int before = run.ink;
    int now = -1;
    WaitFor(3000, [&] {
        now = InkIn(run, caption);
        return now > before;
    });
    if (now < 0) return run.Fail("the dialog has no \"" + caption + "\"");
    EXPECT_GT(now, before) << "\"" << caption << "\" shows no more ink than before";
    run.ink = now;
}

// "n": the file dialog's preview shows at least n shaded pixels (every channel below 200) in its area: a page
// drawn small paints its frame, margins and text in greys lighter than the dark ink of preview-ink.
void PreviewShadeStep(TRun& run, const std::string& n) {
    if (!run.dialog) return run.Fail("no dialog");
    const std::vector<HWND> panels = Children(run.dialog, "VelmoranFilePreview");
    if (panels.empty()) return run.Fail("the dialog has no preview");
    const int want = std::max(1, std::atoi(n.c_str()));
    RECT r;
    GetWindowRect(panels.front(), &r);
    r.top += 32;  // below the mode list and the button
    int shaded = 0;
    WaitFor(3000, [&] {
        const TShot shot = Capture(r);
        shaded = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const uint32_t pixel = shot.At(x, y);
                shaded += (pixel & 0xFF) < 200 && ((pixel >> 8) & 0xFF) < 200 && ((pixel >> 16) & 0xFF) < 200;
            }
        return shaded >= want;
    });
    EXPECT_GE(shaded, want) << "the preview shows too little";
}

// "x1,y1 x2,y2": a drag with the left button from one point of the dialog's client area to another (areas that
// draw themselves, such as the CSV import's boxes, have no windows to find).
void DialogDragStep(TRun& run, const std::string& points) {
    if (!run.dialog) return run.Fail("no dialog");
    POINT from{}, to{};
    if (std::sscanf(points.c_str(), "%ld,%ld %ld,%ld", &from.x, &from.y, &to.x, &to.y) != 4)
        return run.Fail("dialog-drag wants \"x1,y1 x2,y2\"");
    ClientToScreen(run.dialog, &from);
    ClientToScreen(run.dialog, &to);
    HWND desktop = GetDesktopWindow();
    apptest::MouseTo(desktop, from);
    Settle(run.program, 1);
    apptest::MouseTo(desktop, from, MOUSEEVENTF_LEFTDOWN);
    for (int step = 1; step <= 8; ++step)
        apptest::MouseTo(desktop, POINT{from.x + (to.x - from.x) * step / 8, from.y + (to.y - from.y) * step / 8});
    Settle(run.program, 1);
    apptest::MouseTo(desktop, to, MOUSEEVENTF_LEFTUP);
    Settle(run.program, 2);
}

// "x,y": a left click at that point of the dialog's client area, on what has no text to be found by (the
// borders dialog's preview and its picture buttons).
void DialogClickAtStep(TRun& run, const std::string& point) {
    if (!run.dialog) return run.Fail("no dialog");
    POINT at{};
    if (std::sscanf(point.c_str(), "%ld,%ld", &at.x, &at.y) != 2) return run.Fail("dialog-click-at wants \"x,y\"");
    ClientToScreen(run.dialog, &at);
    ClickScreen(run, at);
}

// A click on the square picture button that stands just right of the dialog's box showing that text (3 pixels
// apart, as wide as the box is high): such buttons draw themselves and have no window to find.
void DialogClickBesideStep(TRun& run, const std::string& text) {
    if (!run.dialog) return run.Fail("no dialog");
    const std::vector<HWND> found = Children(run.dialog, "", text);
    if (found.empty()) return run.Fail("the dialog has no \"" + text + "\"");
    RECT r;
    GetWindowRect(found.front(), &r);
    const int32_t side = r.bottom - r.top + 2;
    ClickScreen(run, POINT{r.right + 3 + side / 2, (r.top + r.bottom) / 2});
}

// Another type chosen in the save dialog's type list (rtf, doc, docx, cod, txt), as the user does it: the list
// reached with its label's key (Alt+T), then the arrow keys.
void DialogFileTypeStep(TRun& run, const std::string& name) {
    if (!run.dialog) return run.Fail("no dialog");
    static const char* const kFormats[] = {"rtf", "doc", "docx", "odt", "cod", "wri", "txt"};
    int32_t format = -1;
    for (int32_t id = 0; id < 7; ++id)
        if (name == kFormats[id]) format = id;
    if (format < 0) return run.Fail("no format \"" + name + "\"");
    HWND combo = GetDlgItem(run.dialog, cmb1);  // the dialog's "Save as type" list
    if (!combo) return run.Fail("the dialog has no type list");
    const LRESULT now = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    const LRESULT target = FormatToSaveFilterIndex(format) - 1;
    Press(run.program, 'T', {VK_MENU});
    if (!WaitFor(2000, [&] { return FocusIs(combo); })) return run.Fail("the type list did not take the keys");
    for (LRESULT k = now; k < target; ++k) Press(run.program, VK_DOWN);
    for (LRESULT k = now; k > target; --k) Press(run.program, VK_UP);
    Settle(run.program);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), target) << "the type list took " << name;
}

std::string FileBytes(const std::string& path) {
    std::string bytes;
    // The program may hold the file open (for reading and writing, others reading).
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    char buffer[65536];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
    CloseHandle(file);
    return bytes;
}

// The row's file read back as the program reads it, from a copy of its bytes: the program may still hold the file,
// and the runner's own open frame would then ask about it.
std::unique_ptr<TDoc> ReadRowFile(TRun& run, const std::string& name) {
    // A save the last key started may still be writing on a loaded machine: the file is read once it stays the
    // same between two looks.
    std::string bytes = FileBytes(run.Path(name));
    for (int i = 0; i < 50; ++i) {
        Sleep(100);
        std::string again = FileBytes(run.Path(name));
        if (again == bytes && !bytes.empty()) break;
        bytes = std::move(again);
    }
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    const size_t dot = name.rfind('.');
    const std::string copy = std::string(temp) + "scenario-readback" + (dot == std::string::npos ? "" : name.substr(dot));
    HANDLE file = CreateFileA(copy.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    if (file != INVALID_HANDLE_VALUE) {
        if (!bytes.empty()) WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
    }
    std::unique_ptr<TDoc> doc = bytes.empty() ? nullptr : apptest::ReadBack(copy);
    DeleteFileA(copy.c_str());
    if (!doc) ADD_FAILURE() << name << " cannot be read back";
    return doc;
}

// The file read back until it agrees (up to 4 s): on a loaded machine the save the last key asked for may not
// have started when the check first looks, and the older file is just as steady.
std::unique_ptr<TDoc> ReadRowFileUntil(TRun& run, const std::string& name, const std::function<bool(TDoc&)>& agrees) {
    std::unique_ptr<TDoc> doc = ReadRowFile(run, name);
    for (int i = 0; i < 20 && doc && !agrees(*doc); ++i) {
        Sleep(200);
        if (auto again = ReadRowFile(run, name)) doc = std::move(again);
    }
    return doc;
}

// A check of the row's file: fault says what is wrong with a reading, nothing when it agrees. The file is read
// again until it agrees (up to 4 s, as ReadRowFileUntil), then the last reading's fault, if any, fails the row.
void CheckRowFile(TRun& run, const std::string& name, const std::function<std::string(TDoc&)>& fault) {
    auto doc = ReadRowFileUntil(run, name, [&](TDoc& d) { return fault(d).empty(); });
    if (!doc) return;
    const std::string wrong = fault(*doc);
    if (!wrong.empty()) ADD_FAILURE() << wrong;
}

std::wstring MainStoryText(TDoc& doc) {
    std::wstring all;
    for (int32_t i = 0; i < doc.StoryParCounts[stMain]; ++i) all += apptest::ParText(doc, i) + L"\n";
    return all;
}

void FileFormatStep(TRun& run, const std::string& argument) {
    const std::vector<std::string> words = Words(argument);
    if (words.size() != 2) return run.Fail("file-format NAME FORMAT");
    static const char* const kFormats[] = {"rtf", "doc", "docx", "odt", "encrypted", "wri", "txt"};
    CheckRowFile(run, words[0], [&](TDoc& d) -> std::string {
        const std::string format = d.FormatId >= 0 && d.FormatId < 7 ? kFormats[d.FormatId] : "?";
        return format == words[1] ? "" : words[0] + " is " + format + ", not " + words[1];
    });
}

// Waits for the text (the save the last key asked for may not have started yet), then checks it is there.
void FileHasStep(TRun& run, const std::string& argument) {
    const size_t space = argument.find(' ');
    const std::string name = argument.substr(0, space), text = space == std::string::npos ? "" : argument.substr(space + 1);
    const std::wstring want(text.begin(), text.end());
    CheckRowFile(run, name, [&](TDoc& d) {
        return MainStoryText(d).find(want) != std::wstring::npos ? "" : name + " lacks \"" + text + "\"";
    });
}

// Any story of the file holds the text (headers, footers and notes too).
void FileAnyStoryHasStep(TRun& run, const std::string& argument) {
    const size_t space = argument.find(' ');
    const std::string name = argument.substr(0, space), text = argument.substr(space + 1);
    const std::wstring want(text.begin(), text.end());
    CheckRowFile(run, name, [&](TDoc& d) {
        std::wstring all;
        for (int32_t i = 0; i < d.GetParCount(); ++i) all += apptest::ParText(d, i) + L"\n";
        return all.find(want) != std::wstring::npos ? "" : name + " lacks \"" + text + "\" in every story";
    });
}

// "name picture": the file's main text holds today's date written with the picture in the user's language.
void FileHasTodayStep(TRun& run, const std::string& argument) {
    const size_t space = argument.find(' ');
    const std::string name = argument.substr(0, space), picture = argument.substr(space + 1);
    const std::wstring today = FormatDateTimeLocale(std::wstring(picture.begin(), picture.end()), 0, CurrentDateTime());
    CheckRowFile(run, name, [&](TDoc& d) {
        return MainStoryText(d).find(today) != std::wstring::npos ? ""
                                                                  : name + " lacks today's date written as " + picture;
    });
}

void FileLacksStep(TRun& run, const std::string& argument) {
    const size_t space = argument.find(' ');
    const std::string name = argument.substr(0, space), text = argument.substr(space + 1);
    const std::string bytes = FileBytes(run.Path(name));
    EXPECT_FALSE(bytes.empty()) << name << " is missing or empty";
    EXPECT_EQ(bytes.find(text), std::string::npos) << name << " holds \"" << text << "\"";
}

// The language of the text's first character in the file is the id ("!id": any but that id): "name text id".
void FileLanguageStep(TRun& run, const std::string& argument) {
    const size_t first = argument.find(' '), last = argument.rfind(' ');
    if (first == std::string::npos || last <= first) return run.Fail("file-language needs a file, a text and an id");
    const std::string name = argument.substr(0, first), text = argument.substr(first + 1, last - first - 1);
    const std::string id = argument.substr(last + 1);
    const bool other = !id.empty() && id[0] == '!';
    const int32_t language = std::atoi(id.c_str() + (other ? 1 : 0));
    const std::wstring want(text.begin(), text.end());
    CheckRowFile(run, name, [&](TDoc& d) -> std::string {
        for (int32_t i = 0; i < d.StoryParCounts[stMain]; ++i) {
            const size_t at = apptest::ParText(d, i).find(want);
            if (at == std::wstring::npos) continue;
            // A position gives the format of the character before it, as the caret takes it: the text's first
            // character is the one before the next position.
            const int32_t found = d.GetLanguageAt(i, static_cast<int32_t>(at) + 1);
            if (other && found == language) return name + ": \"" + text + "\" keeps language " + id.substr(1);
            if (!other && found != language)
                return name + ": the language of \"" + text + "\" is " + std::to_string(found) + ", not " + id;
            return "";
        }
        return name + " lacks \"" + text + "\"";
    });
}

// The file's bytes hold the text (what no reader shows as text: an RTF control word, a bookmark's name).
void FileHoldsStep(TRun& run, const std::string& argument) {
    const size_t space = argument.find(' ');
    const std::string name = argument.substr(0, space), text = argument.substr(space + 1);
    const std::string bytes = FileBytes(run.Path(name));
    EXPECT_NE(bytes.find(text), std::string::npos) << name << " lacks \"" << text << "\"";
}

// "name text": the file of that name in the program's documents folder (the Derodi Zori's bank, say) holds the
// text, its last word, or not.
void DocumentHoldsCheck(const std::string& argument, bool holds) {
    const size_t space = argument.rfind(' ');
    const std::string name = argument.substr(0, space), text = argument.substr(space + 1);
    const std::string bytes = FileBytes(GetAppFolder(kAppFolderDocuments) + name);
    EXPECT_FALSE(bytes.empty()) << name << " is missing or empty in the documents folder";
    EXPECT_EQ(holds, bytes.find(text) != std::string::npos) << name << (holds ? " lacks \"" : " holds \"") << text
                                                           << "\"";
}
void DocumentHoldsStep(TRun&, const std::string& argument) {
    DocumentHoldsCheck(argument, true);
}
void DocumentLacksStep(TRun&, const std::string& argument) {
    DocumentHoldsCheck(argument, false);
}

void FileExistsStep(TRun& run, const std::string& name) {
    EXPECT_NE(GetFileAttributesA(run.Path(name).c_str()), INVALID_FILE_ATTRIBUTES) << name << " was not written";
}

// "folder text": a file of the row's sub-folder holds the text (a backup, whose name carries the time of what it
// keeps).
void FolderHoldsStep(TRun& run, const std::string& args) {
    const size_t space = args.find(' ');
    if (space == std::string::npos) return run.Fail("folder-holds wants a folder and a text");
    const std::string folder = run.Path(args.substr(0, space)) + "\\", text = args.substr(space + 1);
    std::vector<std::string> files;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) files.push_back(folder + data.cFileName);
        while (FindNextFileA(find, &data));
        FindClose(find);
    }
    for (const std::string& file : files) {
        std::string bytes;
        void* handle = OpenFileSequential(file, GENERIC_READ, FILE_SHARE_READ);
        if (handle == InvalidFileHandle()) continue;
        char buffer[4096];
        DWORD read = 0;
        while (ReadFile(handle, buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
        CloseHandle(handle);
        if (bytes.find(text) != std::string::npos) return;
    }
    ADD_FAILURE() << "none of the " << files.size() << " files in " << folder << " holds " << text;
}

// "archive entry ...": the archive holds exactly these entries, each whole (its data and checksum right).
void ZipHoldsStep(TRun& run, const std::string& args) {
    std::istringstream in(args);
    std::string archive, entry;
    in >> archive;
    void* handle = OpenFileSequential(run.Path(archive), GENERIC_READ, FILE_SHARE_READ);
    if (handle == InvalidFileHandle()) return run.Fail(archive + " was not written");
    struct TClose {
        void* handle;
        ~TClose() { CloseHandle(handle); }
    } close{handle};
    TUnpackedZip zip(handle, run.Path("unzipped\\"));
    int count = 0;
    while (in >> entry) {
        std::string bytes;
        EXPECT_TRUE(zip.ExtractToMemory(run.Path("unzipped\\" + entry), bytes)) << entry << " in " << archive;
        ++count;
    }
    EXPECT_EQ(zip.Count(), count) << "the entries of " << archive;
    EXPECT_EQ(zip.FaultOffset(), -1) << archive << " is damaged";
}

void FileMissingStep(TRun& run, const std::string& name) {
    EXPECT_EQ(GetFileAttributesA(run.Path(name).c_str()), INVALID_FILE_ATTRIBUTES) << name << " was written";
}

// The first line of the view whose first ink is a bullet; fails when none is.
void BulletStep(TRun& run, const std::string&) {
    Settle(run.program);
    HWND doc = ActiveDocWindow(run);
    if (!doc) return run.Fail("no document window");
    const RECT view = ViewOnScreen(doc);
    const TShot shot = Capture(view);
    bool found = false;
    for (const RECT& line : InkLines(shot, view)) {
        const std::vector<RECT> blobs = InkBlobs(shot, line);
        if (blobs.size() >= 2 && IsBulletBlob(shot, blobs[0], &blobs[1])) found = true;
    }
    EXPECT_TRUE(found) << "no line of the view starts with a painted bullet";
}

// A picture of the screen in the middle of the row, beside the end state's.
void PictureStep(TRun& run, const std::string& name) {
    Settle(run.program);
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    std::string folder = run.folder;
    folder.pop_back();
    const std::string path = folder + "-" + name + ".png";
    if (!SavePng(Capture(screen), path)) ADD_FAILURE() << "cannot write " << path;
}

// Only printing gives a document a print time: a save keeps none when there was none.
void FileNeverPrintedStep(TRun& run, const std::string& name) {
    auto doc = ReadRowFile(run, name);
    if (doc) {
        EXPECT_EQ(doc->DocProps.Auto.Printed, 0.0) << name << " holds a print time";
    }
}

// The text, in the first paragraph that holds it, is bold throughout.
// The text of the file's main story is bold throughout (or, with bold false, nowhere).
void CheckBold(TRun& run, const std::string& argument, bool bold) {
    const size_t space = argument.find(' ');
    const std::string name = argument.substr(0, space), text = argument.substr(space + 1);
    const std::wstring want(text.begin(), text.end());
    CheckRowFile(run, name, [&](TDoc& d) -> std::string {
        for (int32_t i = 0; i < d.StoryParCounts[stMain]; ++i) {
            const size_t at = apptest::ParText(d, i).find(want);
            if (at == std::wstring::npos) continue;
            const std::string map = apptest::PropertyMap(d, i, cpBold, 'b');
            return map.substr(at, want.size()) == std::string(want.size(), bold ? 'b' : '.') ? ""
                                                                                          : "\"" + text + "\" in " + map;
        }
        return name + " lacks \"" + text + "\"";
    });
}

void FileBoldStep(TRun& run, const std::string& argument) {
    CheckBold(run, argument, true);
}

void FileNotBoldStep(TRun& run, const std::string& argument) {
    CheckBold(run, argument, false);
}

// "name text count": the file's main story holds the text that many times, each bold throughout.
void FileBoldEachStep(TRun& run, const std::string& argument) {
    const std::vector<std::string> words = Words(argument);
    if (words.size() != 3) return run.Fail("file-bold-each wants a file, a word and a count");
    const std::wstring want(words[1].begin(), words[1].end());
    CheckRowFile(run, words[0], [&](TDoc& d) -> std::string {
        int found = 0;
        for (int32_t i = 0; i < d.StoryParCounts[stMain]; ++i) {
            const std::wstring text = apptest::ParText(d, i);
            const std::string map = apptest::PropertyMap(d, i, cpBold, 'b');
            for (size_t at = text.find(want); at != std::wstring::npos; at = text.find(want, at + want.size())) {
                ++found;
                if (map.substr(at, want.size()) != std::string(want.size(), 'b'))
                    return "\"" + words[1] + "\" number " + std::to_string(found) + " in " + map;
            }
        }
        if (found == std::atoi(words[2].c_str())) return "";
        return words[0] + " holds \"" + words[1] + "\" " + std::to_string(found) + " times, not " + words[2];
    });
}

// "name text value": the main-story paragraph holding the text reads that value.
// The first main-text paragraph of the document holding the text; -1, and a failure, when none does.
int32_t ParHolding(TDoc& doc, const std::string& name, const std::string& text, bool report = true) {
    const std::wstring want(text.begin(), text.end());
    for (int32_t i = 0; i < doc.StoryParCounts[stMain]; ++i)
        if (apptest::ParText(doc, i).find(want) != std::wstring::npos) return i;
    if (report) ADD_FAILURE() << name << " lacks \"" << text << "\"";
    return -1;
}

void CheckParHolding(TRun& run, const std::string& argument, const char* usage, int (*read)(const TPar& par)) {
    const std::vector<std::string> words = Words(argument);
    if (words.size() != 3) return run.Fail(usage);
    const int want = std::atoi(words[2].c_str());
    auto doc = ReadRowFileUntil(run, words[0], [&](TDoc& d) {
        const int32_t at = ParHolding(d, words[0], words[1], false);
        return at >= 0 && read(*d.GetPar(at)) == want;
    });
    if (!doc) return;
    const int32_t par = ParHolding(*doc, words[0], words[1]);
    if (par >= 0) EXPECT_EQ(read(*doc->GetPar(par)), want) << "\"" << words[1] << "\"";
}

// "name text style": the display name of that paragraph's style.
void FileStyleStep(TRun& run, const std::string& argument) {
    const std::vector<std::string> words = Words(argument);
    if (words.size() != 3) return run.Fail("file-style wants a file, a text and a style name");
    CheckRowFile(run, words[0], [&](TDoc& d) -> std::string {
        const int32_t par = ParHolding(d, words[0], words[1], false);
        if (par < 0) return words[0] + " lacks \"" + words[1] + "\"";
        const TStyle* style = d.GetStyles().StyleAt(d.GetPar(par)->Format.StyleIndex);
        const std::string seen = style ? WideToUtf8(style->WideDisplayName()) : std::string();
        return seen == words[2] ? "" : "\"" + words[1] + "\" has the style \"" + seen + "\", not " + words[2];
    });
}

// "name style": the file's style list has no style of that display name.
void FileLacksStyleStep(TRun& run, const std::string& argument) {
    const std::vector<std::string> words = Words(argument);
    if (words.size() != 2) return run.Fail("file-lacks-style wants a file and a style name");
    if (auto doc = ReadRowFile(run, words[0])) EXPECT_LT(doc->GetStyles().IndexOfDisplayName(words[1]), 0);
}

// "name text alignment": the alignment of that paragraph (0 left to 3 justified).
void FileAlignmentStep(TRun& run, const std::string& argument) {
    CheckParHolding(run, argument, "file-alignment wants a file, a text and an alignment",
                    [](const TPar& par) { return static_cast<int>(par.Format.Alignment); });
}

// "name text count": how many tab stops of its own that paragraph has.
void FileTabStopsStep(TRun& run, const std::string& argument) {
    CheckParHolding(run, argument, "file-tab-stops wants a file, a text and a count", [](const TPar& par) {
        const TTabTable* table = par.Format.TabTable > 0 ? TabManager().GetTable(par.Format.TabTable) : nullptr;
        return table ? table->Count() : 0;
    });
}

// "name text count": how many sides of that paragraph's border set have a line.
void FileBorderSidesStep(TRun& run, const std::string& argument) {
    CheckParHolding(run, argument, "file-border-sides wants a file, a text and a count", [](const TPar& par) {
        const TBorderSetRec* set = GetBorderSet(par.Format.BorderSet);
        int lines = 0;
        for (const TBorderRec& b : set->Borders) lines += b.Style != kNoBorderLine && b.Style > 0 ? 1 : 0;
        return lines;
    });
}

// "name text kind": the kind of that paragraph's list (0 bulleted, 1 numbered, 2 outline), -1 without one.
void FileListKindStep(TRun& run, const std::string& argument) {
    CheckParHolding(run, argument, "file-list-kind wants a file, a text and a list kind", [](const TPar& par) {
        const int32_t handle = par.Format.AutoList;
        const auto* list = handle != 0 && handle != kUndefined ? ObjectOf<TAutoList>(static_cast<THandle>(handle))
                                                               : nullptr;
        return list ? list->GetListKind() : -1;
    });
}

// "name field value [section]": a setting of the file's first section (or of the numbered one), in twips or a
// count (top-margin, columns, line-numbers: every how many lines are numbered, break: the kind of the break that
// ends it, footnote-start: its footnotes' first number), or how many sections the file has.
void FileSectionStep(TRun& run, const std::string& argument) {
    const std::vector<std::string> words = Words(argument);
    if (words.size() != 3 && words.size() != 4)
        return run.Fail("file-section wants a file, a field and a value");
    const int number = words.size() == 4 ? std::atoi(words[3].c_str()) : 1;
    const std::string& field = words[1];
    if (field != "top-margin" && field != "columns" && field != "line-numbers" && field != "sections" &&
        field != "break" && field != "footnote-start")
        return run.Fail("file-section knows top-margin, columns, line-numbers, break, footnote-start and sections, "
                        "not " + field);
    // -1: the file has no such section.
    auto valueOf = [&](TDoc& d) -> int32_t {
        if (number < 1 || number > d.Sections.Count()) return -1;
        const auto* section = static_cast<const TSection*>(d.Sections[number - 1]);
        if (field == "top-margin") return section->PageParams.TopMargin;
        if (field == "columns") return section->Format.ColumnCount;
        if (field == "line-numbers") return section->PageParams.LineNumbering.Step;
        if (field == "sections") return d.Sections.Count();
        if (field == "footnote-start") return section->FootnoteOptions.StartNumber;
        return section->Format.BreakKind;
    };
    const int want = std::atoi(words[2].c_str());
    auto doc = ReadRowFileUntil(run, words[0], [&](TDoc& d) { return valueOf(d) == want; });
    if (!doc) return;
    if (number < 1 || number > doc->Sections.Count())
        return run.Fail(words[0] + " has no section " + std::to_string(number));
    EXPECT_EQ(valueOf(*doc), want) << field << " of " << words[0];
}

// The first bullet of the document as the program lays it out: its font has a glyph for it.
void LabelDrawableStep(TRun& run, const std::string& name) {
    auto doc = ReadRowFile(run, name);
    if (!doc) return;
    doc->RenumberLists(false);
    std::string seen;
    for (int32_t i = 0; i < doc->StoryParCounts[stMain]; ++i) {
        TPar* label = doc->GetPar(i)->ListLabel;
        std::wstring text;
        if (label) {
            label->UpdateWideText();
            text = label->GetWideText();
        }
        for (wchar_t c : text) seen += " " + std::to_string(static_cast<int>(c));
        if (!text.empty()) seen += " |";
        if (text.empty() || iswdigit(text[0]) || iswalpha(text[0])) continue;
        TCharFormatRec format;
        label->GetFormatOfChar(0, format);
        const std::string face = FontManager().GetFontEntryName(format[cpFont]);
        EXPECT_TRUE(FontManager().RegFontCovers(format[cpFont], text[0]))
            << "the bullet U+" << std::hex << static_cast<int>(text[0]) << " in \"" << face << "\" has no glyph";
        return;
    }
    ADD_FAILURE() << name << " has no bullet label; labels:" << seen;
}

void FileHasPictureStep(TRun& run, const std::string& name) {
    CheckRowFile(run, name, [&](TDoc& d) { return d.Shapes.Count() > 0 ? "" : name + " holds no picture"; });
}

// The chord changes what the document window shows at once.
void ViewChangesStep(TRun& run, const std::string& chord) {
    HWND doc = ActiveDocWindow(run);
    if (!doc) return run.Fail("no document window");
    const RECT view = ViewOnScreen(doc);
    const TShot before = Capture(view);
    KeyStep(run, chord);
    Sleep(200);
    Settle(run.program);
    EXPECT_GT(Differences(before, Capture(view)), 50) << chord << " changed nothing on the screen";
}

// The text of the active window begins near the view's left edge, not where a wider window centred it.
void InkStartsWithinStep(TRun& run, const std::string& pixels) {
    HWND doc = ActiveDocWindow(run);
    if (!doc) return run.Fail("no document window");
    const RECT view = ViewOnScreen(doc);
    const TShot shot = Capture(view);
    const std::vector<RECT> lines = InkLines(shot, view);
    if (lines.empty()) return run.Fail("the window shows no text");
    const std::vector<RECT> blobs = InkBlobs(shot, lines.front());
    ASSERT_FALSE(blobs.empty());
    EXPECT_LE(blobs.front().left - view.left, std::atoi(pixels.c_str())) << "the text begins far into the window";
}

// The menu shown last (the deepest open pop-up): the rows holding a check mark in the image column.
void MenuChecksStep(TRun& run, const std::string& count) {
    HWND popup = nullptr;
    LONG rightmost = LONG_MIN;
    for (HWND w = FindWindowA("#32768", nullptr); w; w = FindWindowExA(nullptr, w, "#32768", nullptr)) {
        RECT r;
        if (IsWindowVisible(w) && GetWindowRect(w, &r) && r.left > rightmost) {
            rightmost = r.left;
            popup = w;
        }
    }
    if (!popup) return run.Fail("no menu is open");
    RECT r;
    GetWindowRect(popup, &r);
    const int column = GetSystemMetrics(SM_CXMENUCHECK) + 4;
    const TShot shot = Capture(RECT{r.left + 2, r.top + 2, r.left + column, r.bottom - 2});
    EXPECT_EQ(static_cast<int>(InkLines(shot, shot.rect).size()), std::atoi(count.c_str())) << "checked items";
}

// A window of another program (the shell's Explorer) with the text in its caption, brought to the front.
HWND gForeign = nullptr;

struct TFindForeign {
    DWORD exclude[2];
    std::string text;
    HWND found;
};

BOOL CALLBACK FindForeign(HWND window, LPARAM data) {
    auto* f = reinterpret_cast<TFindForeign*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == f->exclude[0] || process == f->exclude[1] || !IsWindowVisible(window)) return TRUE;
    if (WindowText(window).find(f->text) == std::string::npos) return TRUE;
    f->found = window;
    return FALSE;
}

void OtherWindowStep(TRun& run, const std::string& text) {
    TFindForeign f{{run.program.pi.dwProcessId, GetCurrentProcessId()}, text, nullptr};
    WaitFor(15000, [&] {
        EnumWindows(FindForeign, reinterpret_cast<LPARAM>(&f));
        return f.found != nullptr;
    });
    gForeign = f.found;
    if (!gForeign) return run.Fail("no other window \"" + text + "\" showed");
    SetForegroundWindow(gForeign);
    Sleep(300);
}

// That window closed as the user closes it: Alt+F4 while it is in front.
void CloseOtherWindowStep(TRun& run, const std::string&) {
    if (!gForeign) return run.Fail("no other window");
    SetForegroundWindow(gForeign);
    Sleep(300);
    apptest::KeyEvent(VK_MENU, false);
    apptest::KeyEvent(VK_F4, false);
    apptest::KeyEvent(VK_F4, true);
    apptest::KeyEvent(VK_MENU, true);
    if (!WaitFor(10000, [] { return !IsWindow(gForeign) || !IsWindowVisible(gForeign); }))
        run.Fail("the other window stayed");
    gForeign = nullptr;
    Sleep(300);
}

// Two document windows share the frame's client next to each other: the same top, no overlap.
void WindowsSideBySideStep(TRun& run, const std::string&) {
    std::vector<RECT> shown;
    const auto nextToEachOther = [&] {
        shown.clear();
        for (HWND w = GetWindow(run.program.client, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
            RECT r{};
            if (IsWindowVisible(w) && !IsIconic(w) && GetWindowRect(w, &r)) shown.push_back(r);
        }
        if (shown.size() < 2) return false;
        const RECT& a = shown[0];
        const RECT& b = shown[1];
        return a.top == b.top && (a.right <= b.left || b.right <= a.left);
    };
    // The arrangement comes at the program's next idle moment.
    if (!WaitFor(5000, nextToEachOther))
        run.Fail(shown.size() < 2 ? "fewer than two document windows show"
                                  : "the two document windows are not next to each other");
}

// The frame covers the whole screen without a caption (full screen), or has its caption again ("no").
void FillsScreenStep(TRun& run, const std::string& text) {
    const bool want = text != "no";
    const bool fills = WaitFor(3000, [&] {
        RECT r{};
        GetWindowRect(run.program.main, &r);
        const bool covers = r.left <= 0 && r.top <= 0 && r.right >= GetSystemMetrics(SM_CXSCREEN) &&
                            r.bottom >= GetSystemMetrics(SM_CYSCREEN);
        const bool captioned = (GetWindowLongA(run.program.main, GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
        return want ? covers && !captioned : captioned;
    });
    if (!fills) run.Fail(want ? "the frame does not fill the screen" : "the frame still fills the screen");
}

// A click into the document window, as a user comes back to the program.
void ClickDocumentStep(TRun& run, const std::string&) {
    HWND doc = ActiveDocWindow(run);
    if (!doc) return run.Fail("no document window");
    const RECT view = ViewOnScreen(doc);
    ClickScreen(run, POINT{(view.left + view.right) / 2, (view.top + view.bottom) / 2});
}

// The zoom the status bar shows (its last "N%"), or -1.
int StatusZoom(const TRun& run) {
    const std::string text = StatusText(run);
    const size_t percent = text.rfind('%');
    if (percent == std::string::npos) return -1;
    size_t start = percent;
    while (start > 0 && isdigit(static_cast<unsigned char>(text[start - 1]))) --start;
    return start < percent ? std::atoi(text.substr(start, percent - start).c_str()) : -1;
}

// "step": a click into the middle of the document window makes the status bar's zoom that much larger (with the
// Magnifying Glass), whatever it was before.
void ClickDocumentZoomsStep(TRun& run, const std::string& argument) {
    Settle(run.program);
    const int before = StatusZoom(run);
    if (before < 0) return run.Fail("the status bar shows no zoom: " + StatusText(run));
    ClickDocumentStep(run, "");
    const int want = before + std::atoi(argument.c_str());
    int now = before;
    WaitFor(kRefillMs, [&] {
        Settle(run.program, 1);
        return (now = StatusZoom(run)) == want;
    });
    EXPECT_EQ(now, want) << "the click zoomed from " << before << "%";
}

// The caption buttons of the document windows are drawn with Marlett, which must be there.
void MarlettStep(TRun&, const std::string&) {
    LOGFONTA want{};
    want.lfCharSet = DEFAULT_CHARSET;
    lstrcpyA(want.lfFaceName, "Marlett");
    bool found = false;
    HDC dc = GetDC(nullptr);
    EnumFontFamiliesExA(
        dc, &want, [](const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM data) -> int {
            *reinterpret_cast<bool*>(data) = true;
            return 0;
        },
        reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, dc);
    EXPECT_TRUE(found) << "no Marlett font: caption buttons show letters";
}

// Automatic note marks as painted: the last ink of a line, raised above the word before it. At least count of
// them show and no two look alike (a mark the layout cannot number repeats one glyph).
void NoteMarksStep(TRun& run, const std::string& count) {
    Settle(run.program);
    HWND doc = ActiveDocWindow(run);
    if (!doc) return run.Fail("no document window");
    const RECT view = ViewOnScreen(doc);
    const TShot shot = Capture(view);
    std::vector<std::string> marks;
    for (const RECT& line : InkLines(shot, view)) {
        const std::vector<RECT> blobs = InkBlobs(shot, line);
        if (blobs.size() < 2) continue;
        const RECT& mark = blobs.back();
        if (mark.bottom >= blobs[blobs.size() - 2].bottom - 1) continue;
        std::string pattern = std::to_string(mark.right - mark.left) + "x" + std::to_string(mark.bottom - mark.top) + ":";
        for (int y = mark.top; y < mark.bottom; ++y)
            for (int x = mark.left; x < mark.right; ++x) pattern += IsDark(shot.At(x, y)) ? '#' : '.';
        marks.push_back(pattern);
    }
    EXPECT_GE(marks.size(), static_cast<size_t>(std::atoi(count.c_str()))) << "raised note marks in the view";
    for (size_t i = 0; i < marks.size(); ++i)
        for (size_t j = i + 1; j < marks.size(); ++j)
            EXPECT_NE(marks[i], marks[j]) << "note marks " << i + 1 << " and " << j + 1 << " of the view look alike";
}

// The main window's menu bar is one colour from its first item to its end: the part no item covers takes the
// items' background.
void MenuBarEvenStep(TRun& run, const std::string&) {
    Settle(run.program);
    // The bar lies just above the client area; its top rows hold no text, so they show the background only.
    const RECT client = ClientOnScreen(run.program.main);
    const int y = client.top - GetSystemMetrics(SM_CYMENU) + 2;
    const TShot shot = Capture(RECT{client.left, y, client.right, y + 1});
    const uint32_t item = shot.At(client.left + 2, y);
    // The middle of the bar lies past the last item (Help ends near 250 pixels) and within what plain Xvfb shows.
    const int middle = (client.left + client.right) / 2;
    const uint32_t rest = shot.At(middle, y);
    EXPECT_EQ(item, rest) << "the menu bar's empty part differs from its items' background (row " << y << ", "
                          << client.left + 2 << " and " << middle << ")";
}

// The red zigzags of the spelling marks on the screen: pixels a few apart belong to one mark (the zigzag's top
// row has one pixel in four).
std::vector<RECT> RedMarks(const RECT& view) {
    auto red = [](uint32_t p) { return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 80 && (p & 0xFF) < 80; };
    std::vector<RECT> marks;
    const TShot shot = Capture(view);
    for (int y = view.top; y < view.bottom; ++y)
        for (int x = view.left; x < view.right; ++x) {
            if (!red(shot.At(x, y))) continue;
            bool joined = false;
            for (RECT& m : marks)
                if (x >= m.left - 6 && x <= m.right + 6 && y >= m.top - 3 && y <= m.bottom + 3) {
                    m.left = std::min<LONG>(m.left, x), m.right = std::max<LONG>(m.right, x);
                    m.top = std::min<LONG>(m.top, y), m.bottom = std::max<LONG>(m.bottom, y);
                    joined = true;
                    break;
                }
            if (!joined) marks.push_back(RECT{x, y, x, y});
        }
    return marks;
}

// The spelling marks in the document view: exactly count of them (0: none).
void SpellMarksStep(TRun& run, const std::string& count) {
    Settle(run.program, 4);
    HWND doc = ActiveDocWindow(run);
    if (!doc) return run.Fail("no document window");
    const RECT view = ViewOnScreen(doc);
    std::vector<RECT> marks;
    const int expected = std::atoi(count.c_str());
    // The marks come with the painting that follows the check: give it a moment.
    WaitFor(3000, [&] {
        marks = RedMarks(view);
        return static_cast<int>(marks.size()) == expected;
    });
    std::string where;
    for (const RECT& m : marks)
        where += " (" + std::to_string(m.left) + "," + std::to_string(m.top) + ")-(" + std::to_string(m.right) + "," +
                 std::to_string(m.bottom) + ")";
    EXPECT_EQ(static_cast<int>(marks.size()), expected) << "spelling marks in the view:" << where;
}

// A right click on the word above the first spelling mark; the menu it opens stays for the next steps.
void RightClickMarkStep(TRun& run, const std::string&) {
    Settle(run.program, 4);
    HWND doc = ActiveDocWindow(run);
    if (!doc) return run.Fail("no document window");
    const RECT view = ViewOnScreen(doc);
    std::vector<RECT> marks;
    WaitFor(3000, [&] {
        marks = RedMarks(view);
        return !marks.empty();
    });
    if (marks.empty()) return run.Fail("no spelling mark to click");
    const POINT word{(marks[0].left + marks[0].right) / 2, marks[0].top - 5};
    HWND desktop = GetDesktopWindow();
    apptest::MouseTo(desktop, word);
    Settle(run.program, 1);
    apptest::MouseTo(desktop, word, MOUSEEVENTF_RIGHTDOWN);
    apptest::MouseTo(desktop, word, MOUSEEVENTF_RIGHTUP);
    Settle(run.program, 4);
}

// ---- context menus of the document window
// The program's pop-up menu shown now, or nil.
HWND OpenMenu() {
    for (HWND w = FindWindowA("#32768", nullptr); w; w = FindWindowExA(nullptr, w, "#32768", nullptr))
        if (IsWindowVisible(w)) return w;
    return nullptr;
}

// A right click just right of the caret, at its middle (the caret as the system knows it).
void RightClickCaretStep(TRun& run, const std::string&) {
    Settle(run.program, 4);
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(run.program.Thread(), &info) || !info.hwndCaret) return run.Fail("no caret");
    POINT at{info.rcCaret.right + 1, (info.rcCaret.top + info.rcCaret.bottom) / 2};
    ClientToScreen(info.hwndCaret, &at);
    HWND desktop = GetDesktopWindow();
    apptest::MouseTo(desktop, at);
    Settle(run.program, 1);
    apptest::MouseTo(desktop, at, MOUSEEVENTF_RIGHTDOWN);
    apptest::MouseTo(desktop, at, MOUSEEVENTF_RIGHTUP);
    Settle(run.program, 4);
}

// A right click on the first line's word n (as click-word finds it).
void RightClickWordStep(TRun& run, const std::string& n) {
    HWND doc = ActiveDocWindow(run);
    if (!doc) return run.Fail("no document window");
    const RECT view = ViewOnScreen(doc);
    const TShot shot = Capture(view);
    const size_t index = static_cast<size_t>(std::max(1, std::atoi(n.c_str())) - 1);
    for (const RECT& line : InkLines(shot, view)) {
        const std::vector<RECT> words = InkBlobs(shot, line);
        if (words.size() < 2) continue;
        if (index >= words.size()) break;
        const POINT at{(words[index].left + words[index].right) / 2, (line.top + line.bottom) / 2};
        HWND desktop = GetDesktopWindow();
        apptest::MouseTo(desktop, at);
        Settle(run.program, 1);
        apptest::MouseTo(desktop, at, MOUSEEVENTF_RIGHTDOWN);
        apptest::MouseTo(desktop, at, MOUSEEVENTF_RIGHTUP);
        Settle(run.program, 4);
        return;
    }
    run.Fail("the first line shows fewer words");
}

// The pointer rests just right of the caret, at its middle.
void HoverCaretStep(TRun& run, const std::string&) {
    Settle(run.program, 4);
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(run.program.Thread(), &info) || !info.hwndCaret) return run.Fail("no caret");
    POINT at{info.rcCaret.right + 2, (info.rcCaret.top + info.rcCaret.bottom) / 2};
    ClientToScreen(info.hwndCaret, &at);
    apptest::MouseTo(GetDesktopWindow(), POINT{at.x - 1, at.y});
    Settle(run.program, 1);
    apptest::MouseTo(GetDesktopWindow(), at);
    Settle(run.program, 2);
}

// The program's hint windows: the plain one and the panes' own kinds (their classes end in "HintWindow"), however
// low (an in-place hint is one row high).
std::vector<HWND> HintWindows(const TRun& run) {
    struct TFind {
        DWORD process;
        std::vector<HWND> found;
    } f{run.program.pi.dwProcessId, {}};
    EnumWindows(
        [](HWND w, LPARAM data) -> BOOL {
            auto* find = reinterpret_cast<TFind*>(data);
            DWORD process = 0;
            GetWindowThreadProcessId(w, &process);
            const std::string name = ClassOf(w);
            const std::string tail = "HintWindow";
            if (process == find->process && name.size() >= tail.size() &&
                name.compare(name.size() - tail.size(), tail.size(), tail) == 0)
                find->found.push_back(w);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&f));
    return f.found;
}

// Until the program shows a hint window holding at least that many pixels of ink across (its text).
void HintShowsStep(TRun& run, const std::string& width) {
    RECT shown{};
    int inkWidth = 0;
    WaitFor(5000, [&] {
        for (HWND w : HintWindows(run)) {
            if (!IsWindowVisible(w)) continue;
            GetWindowRect(w, &shown);
            const TShot shot = Capture(shown);
            int left = INT_MAX, right = INT_MIN;
            for (int y = shown.top + 2; y < shown.bottom - 2; ++y)
                for (int x = shown.left + 2; x < shown.right - 2; ++x)
                    if (IsDark(shot.At(x, y))) left = std::min(left, x), right = std::max(right, x);
            inkWidth = right >= left ? right - left : 0;
            if (inkWidth >= std::atoi(width.c_str())) return true;
        }
        return false;
    });
    std::string seen;
    for (HWND popup : ProgramPopups(run)) seen += " " + ClassOf(popup);
    EXPECT_GE(inkWidth, std::atoi(width.c_str())) << "no hint with text showed; the program shows:" << seen;
}

// Until a pop-up menu shows (it stays for the next steps).
void MenuOpenStep(TRun& run, const std::string&) {
    if (!WaitFor(5000, [] { return OpenMenu() != nullptr; })) run.Fail("no menu opened");
    Settle(run.program, 2);
}

// No pop-up menu shows any more.
void MenuClosedStep(TRun& run, const std::string&) {
    if (!WaitFor(3000, [] { return OpenMenu() == nullptr; })) run.Fail("the menu stayed open");
    Settle(run.program, 2);
}

// ---- the typing pop-ups

// "NAME TEXT": a clip put into the program's own clip library (in the user's documents), which the first typed
// marker reads. A name with a folder ("Symbols\\x.rtf") puts it there; such a clip goes when the row ends.
void LibraryClipStep(TRun& run, const std::string& argument) {
    const size_t space = argument.find(' ');
    if (space == std::string::npos) return run.Fail("library-clip NAME TEXT");
    const std::string path = GetShellFolder(kShellFolderPersonal) + "\\" + kProductName + "\\Clip Library\\" +
                             argument.substr(0, space);
    ForceFolder(ExtractFilePath(path));
    SaveStringToFile(path, argument.substr(space + 1));
    if (argument.substr(0, space).find('\\') != std::string::npos) run.removedAtEnd.push_back(path);
}

// The visible list of a Control Board pane (by its window class), and the index of the item named exactly so in
// it (-1: not listed), waited for while the pane fills.
int PaneListItem(TRun& run, const char* listClass, const std::string& name, HWND& list) {
    int index = -1;
    WaitFor(4000, [&] {
        const std::vector<HWND> lists = Children(run.program.main, listClass);
        list = lists.empty() ? nullptr : lists.front();
        index = list ? static_cast<int>(SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                      reinterpret_cast<LPARAM>(name.c_str())))
                     : -1;
        return index >= 0;
    });
    return index;
}

// The clip library pane's (the Control Board's Clip Library tab) clip list.
int ClipListItem(TRun& run, const std::string& name, HWND& list) {
    return PaneListItem(run, "TClipListBox", name, list);
}

// "NAME": the clip library pane lists the clip.
void ClipListedStep(TRun& run, const std::string& name) {
    HWND list = nullptr;
    if (ClipListItem(run, name, list) < 0) run.Fail(list ? "the clip list lacks " + name : "no clip list shows");
}

// A real double click on the item of a pane's list.
void DoubleClickListItem(TRun& run, HWND list, int index) {
    SendMessageA(list, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
    RECT item{};
    SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    POINT at{item.left + 8, (item.top + item.bottom) / 2};
    ClientToScreen(list, &at);
    HWND desktop = GetDesktopWindow();
    apptest::MouseTo(desktop, at);
    Settle(run.program, 1);
    for (int press = 0; press < 2; ++press) {
        apptest::MouseTo(desktop, at, MOUSEEVENTF_LEFTDOWN);
        apptest::MouseTo(desktop, at, MOUSEEVENTF_LEFTUP);
    }
    Settle(run.program, 2);
}

// "NAME": a real double click on the clip in the clip library pane's list.
void ClipDoubleClickStep(TRun& run, const std::string& name) {
    HWND list = nullptr;
    const int index = ClipListItem(run, name, list);
    if (index < 0) return run.Fail(list ? "the clip list lacks " + name : "no clip list shows");
    DoubleClickListItem(run, list, index);
}

// "NAME": the Format Palette's pane lists the item.
void FormatItemListedStep(TRun& run, const std::string& name) {
    HWND list = nullptr;
    if (PaneListItem(run, "TFormatPalListBox", name, list) < 0)
        run.Fail(list ? "the Format Palette lacks " + name : "no Format Palette shows");
}

// "NAME": a real double click on the item in the Format Palette's pane.
void FormatItemDoubleClickStep(TRun& run, const std::string& name) {
    HWND list = nullptr;
    const int index = PaneListItem(run, "TFormatPalListBox", name, list);
    if (index < 0) return run.Fail(list ? "the Format Palette lacks " + name : "no Format Palette shows");
    DoubleClickListItem(run, list, index);
}

// The program shows a typing pop-up listing that many entries (0: none shows).
void TypingPopupStep(TRun& run, const std::string& count) {
    const int want = std::atoi(count.c_str());
    int seen = 0;
    const bool shown = WaitFor(4000, [&] {
        seen = 0;
        for (HWND popup : ProgramPopups(run)) {
            if (!IsWindowVisible(popup)) continue;
            for (HWND list : Children(popup, "ListBox")) seen = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
        }
        return seen == want;
    });
    if (!shown) run.Fail("the typing pop-up lists " + std::to_string(seen) + " entries, not " + count);
    Settle(run.program, 2);
}

// The file holds that many table rows (waited for: the save the last key asked for may not have started).
void FileTableRowsStep(TRun& run, const std::string& argument) {
    const std::vector<std::string> words = Words(argument);
    if (words.size() != 2) return run.Fail("file-table-rows NAME COUNT");
    const int want = std::atoi(words[1].c_str());
    auto doc = ReadRowFileUntil(run, words[0], [&](TDoc& d) { return d.TableRows.Count() == want; });
    if (!doc) return;
    EXPECT_EQ(doc->TableRows.Count(), want) << words[0] << " table rows";
}

// ==== rulers: begin
// The document window's rulers as the display shows them: the horizontal one is the visible child across the
// top of the client area, the vertical one the visible child down its left side.
HWND RulerWindow(HWND docWindow, bool vertical) {
    const RECT client = ClientOnScreen(docWindow);
    for (HWND child = GetWindow(docWindow, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r{};
        if (!IsWindowVisible(child) || !GetWindowRect(child, &r)) continue;
        const bool across = r.top == client.top && r.bottom - r.top < 64 && r.right - r.left > 200;
        const bool down = r.left == client.left && r.right - r.left < 64 && r.bottom - r.top > 100;
        if (vertical ? down : across) return child;
    }
    return nullptr;
}

// The left edge of the horizontal ruler's text area: the first core-white pixel after the grey left margin on
// the page band's middle row; -1 when none shows.
int RulerCoreLeft(const TShot& shot, const RECT& ruler) {
    const int y = ruler.top + 11;
    bool margin = false;
    for (int x = ruler.left + 26; x < ruler.right; ++x) {
        const uint32_t p = shot.At(x, y);
        if (p == 0xC0C0C0) margin = true;
        if (margin && p == 0xFFFFFF) return x;
    }
    return -1;
}

// Both rulers show: the horizontal one has a margin, a white text area with labels in it, the vertical one a
// white text area down the page.
void RulersShownStep(TRun& run, const std::string&) {
    Settle(run.program);
    HWND doc = ActiveDocWindow(run);
    if (!doc) return run.Fail("no document window");
    HWND across = RulerWindow(doc, false), down = RulerWindow(doc, true);
    if (!across || !down) return run.Fail("the rulers do not show");
    RECT r{};
    GetWindowRect(across, &r);
    const TShot shot = Capture(r);
    const int core = RulerCoreLeft(shot, r);
    if (core < 0) return run.Fail("the horizontal ruler shows no margin and text area");
    int ink = 0;
    for (int x = core; x < std::min<int>(core + 200, r.right); ++x)
        for (int y = r.top + 6; y < r.top + 17; ++y) ink += IsDark(shot.At(x, y));
    EXPECT_GT(ink, 4) << "no scale labels on the horizontal ruler";
    RECT v{};
    GetWindowRect(down, &v);
    const TShot column = Capture(v);
    int white = 0;
    for (int y = v.top; y < v.bottom; ++y) white += column.At(v.left + 12, y) == 0xFFFFFF;
    EXPECT_GT(white, 20) << "the vertical ruler shows no text area";
}

// A press on the horizontal ruler at that many pixels right of the text area's left edge, released there, or
// (with a second number) dragged that many pixels further at the height of the left indent's box.
void RulerPress(TRun& run, int offset, int drag, int height) {
    Settle(run.program);
    HWND doc = ActiveDocWindow(run);
    HWND across = doc ? RulerWindow(doc, false) : nullptr;
    if (!across) return run.Fail("no horizontal ruler");
    RECT r{};
    GetWindowRect(across, &r);
    const int core = RulerCoreLeft(Capture(r), r);
    if (core < 0) return run.Fail("the horizontal ruler shows no text area");
    HWND desktop = GetDesktopWindow();
    POINT at{core + offset, r.top + height};
    apptest::MouseTo(desktop, at);
    Settle(run.program, 1);
    apptest::MouseTo(desktop, at, MOUSEEVENTF_LEFTDOWN);
    Settle(run.program, 1);
    for (int step = 1; step <= 4 && drag; ++step) {
        apptest::MouseTo(desktop, POINT{at.x + drag * step / 4, at.y});
        Settle(run.program, 1);
    }
    at.x += drag;
    apptest::MouseTo(desktop, at, MOUSEEVENTF_LEFTUP);
    Settle(run.program, 2);
}

// "pixels": a click on the text area of the horizontal ruler (a tab stop of the selector's kind).
void RulerClickStep(TRun& run, const std::string& argument) {
    RulerPress(run, std::atoi(argument.c_str()), 0, 11);
}

// "pixels": the left indent's box, at the text's left edge, dragged right.
void RulerDragIndentStep(TRun& run, const std::string& argument) {
    RulerPress(run, 0, std::atoi(argument.c_str()), 21);
}

// "name text": that paragraph has a left indent.
void FileIndentedStep(TRun& run, const std::string& argument) {
    const std::vector<std::string> words = Words(argument);
    if (words.size() != 2) return run.Fail("file-indented wants a file and a text");
    CheckRowFile(run, words[0], [&](TDoc& d) -> std::string {
        const int32_t par = ParHolding(d, words[0], words[1], false);
        if (par < 0) return words[0] + " lacks \"" + words[1] + "\"";
        return d.GetPar(par)->Format.LeftIndent > 0 ? "" : "\"" + words[1] + "\" has no left indent";
    });
}
// ==== rulers: end

// ---- the symbols window's character grid

// "column row": a click on that visible cell of the dialog's character grid (the taller of its grids: 16 columns
// of cells in five rows; the favourites grid has one).
void SymbolCellStep(TRun& run, const std::string& argument) {
    if (!run.dialog) return run.Fail("no dialog");
    HWND grid = nullptr;
    RECT client{};
    for (HWND candidate : Children(run.dialog, "TCharMap")) {
        RECT r;
        GetClientRect(candidate, &r);
        if (!grid || r.bottom > client.bottom) {
            grid = candidate;
            client = r;
        }
    }
    if (!grid) return run.Fail("the dialog has no character grid");
    const std::vector<std::string> words = Words(argument);
    if (words.size() != 2) return run.Fail("symbol-cell wants a column and a row");
    const int32_t cellWidth = (client.right - 3) / 16;
    const int32_t cellHeight = (client.bottom - 1) / 5;
    POINT at{std::atoi(words[0].c_str()) * cellWidth + cellWidth / 2, std::atoi(words[1].c_str()) * cellHeight + cellHeight / 2};
    ClientToScreen(grid, &at);
    ClickScreen(run, at);
}
// ==== symbols: end

// ---- command bars: items found by asking each shown bar where its item of the command is.

// The screen point of the command's item on the shown bars of the window the row works in (the find window's
// format bars), else on the main window's.
// How long a step looks for a bar or the band before it gives up.
constexpr int kBarShowsMs = 5000;

// The first of the bars (with shownOnly, of those visible) that has an item of the command, with the item's
// centre in the bar's client coordinates; nil when none has.
HWND FirstBarWithItem(const std::vector<HWND>& bars, int32_t command, bool shownOnly, DWORD_PTR& centre) {
    const UINT query = RegisterWindowMessageA(kBarItemCentreMessage);
    for (HWND bar : bars) {
        if (shownOnly && !IsWindowVisible(bar)) continue;
        if (SendMessageTimeoutA(bar, query, static_cast<WPARAM>(command), 0, SMTO_ABORTIFHUNG, 5000, &centre) &&
            static_cast<LRESULT>(centre) != -1)
            return bar;
    }
    return nullptr;
}

bool BarItemOnScreen(TRun& run, const std::string& argument, POINT& at) {
    Settle(run.program);
    DWORD_PTR centre = 0;
    HWND bar = nullptr;
    // A bar the selection calls for shows at the interface's next refresh, and a change of the bars' style or size
    // rebuilds them at idle: a loaded machine may not have run either yet. The item is taken once it stays put.
    DWORD_PTR seenCentre = 0;
    HWND seenBar = nullptr;
    WaitFor(kBarShowsMs, [&] {
        std::vector<HWND> bars;
        if (run.dialog && IsWindow(run.dialog)) bars = Children(run.dialog, "TCommandBar");
        for (HWND main : Children(run.program.main, "TCommandBar")) bars.push_back(main);
        bar = FirstBarWithItem(bars, std::atoi(argument.c_str()), false, centre);
        RECT place{};
        if (bar) GetWindowRect(bar, &place);
        const DWORD_PTR seen = centre ^ (static_cast<DWORD_PTR>(MAKELONG(place.left, place.top)) << 32);
        const bool still = bar && bar == seenBar && seen == seenCentre;
        seenBar = bar;
        seenCentre = seen;
        if (!still) Settle(run.program, 1);
        return still;
    });
    if (!bar) {
        run.Fail("no shown bar has an item of command " + argument);
        return false;
    }
    at = POINT{static_cast<short>(LOWORD(centre)), static_cast<short>(HIWORD(centre))};
    ClientToScreen(bar, &at);
    return true;
}

// "command": a real click on the command's button.
void BarClickStep(TRun& run, const std::string& argument) {
    POINT at;
    if (BarItemOnScreen(run, argument, at)) ClickScreen(run, at);
}

// "command": a real right click on the command's button.
void BarRightClickStep(TRun& run, const std::string& argument) {
    POINT at;
    if (!BarItemOnScreen(run, argument, at)) return;
    HWND desktop = GetDesktopWindow();
    apptest::MouseTo(desktop, at);
    Settle(run.program, 1);
    apptest::MouseTo(desktop, at, MOUSEEVENTF_RIGHTDOWN);
    apptest::MouseTo(desktop, at, MOUSEEVENTF_RIGHTUP);
    Settle(run.program, 3);
}

struct TFindHint {
    DWORD process;
    HWND found;
};

BOOL CALLBACK FindHintWindow(HWND window, LPARAM data) {
    auto* f = reinterpret_cast<TFindHint*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != f->process || !IsWindowVisible(window) || ClassOf(window) != "THintWindow") return TRUE;
    f->found = window;
    return FALSE;
}

// "command": the pointer rests on the command's button until the program shows its tooltip.
void BarHintStep(TRun& run, const std::string& argument) {
    POINT at;
    if (!BarItemOnScreen(run, argument, at)) return;
    HWND desktop = GetDesktopWindow();
    apptest::MouseTo(desktop, POINT{at.x - 3, at.y - 3});
    Settle(run.program, 1);
    apptest::MouseTo(desktop, at);
    TFindHint f{run.program.pi.dwProcessId, nullptr};
    const bool shown = WaitFor(4000, [&] {
        apptest::MouseTo(desktop, at);
        EnumWindows(FindHintWindow, reinterpret_cast<LPARAM>(&f));
        return f.found != nullptr;
    });
    EXPECT_TRUE(shown) << "no tooltip showed over the button of command " << argument;
}

// "command text": the text typed into the command's box, then Enter.
void BarComboStep(TRun& run, const std::string& argument) {
    const size_t space = argument.find(' ');
    if (space == std::string::npos) return run.Fail("bar-combo wants a command and a text");
    POINT at;
    if (!BarItemOnScreen(run, argument.substr(0, space), at)) return;
    at.x -= 8;  // into the edit part, away from the arrow
    ClickScreen(run, at);
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(run.program.Thread(), &info) || !info.hwndFocus)
        return run.Fail("the box did not take the keyboard");
    SendMessageA(info.hwndFocus, EM_SETSEL, 0, -1);
    apptest::Type(run.program, argument.substr(space + 1));
    apptest::Press(run.program, VK_RETURN);
    Settle(run.program, 4);
}

// "command text": the command's box on a shown bar shows the text (UTF-8 in the row) exactly in its edit part.
void BarComboShowsStep(TRun& run, const std::string& argument) {
    const size_t space = argument.find(' ');
    if (space == std::string::npos) return run.Fail("bar-combo-shows wants a command and a text");
    POINT at;
    if (!BarItemOnScreen(run, argument.substr(0, space), at)) return;
    at.x -= 8;
    // The box follows the caret at the next interface refresh, an idle moment after the key: read it as a person
    // looks at it, until it shows the text or a loaded machine has had ample time.
    const std::string expected = argument.substr(space + 1);
    std::string shown;
    WaitFor(5000, [&] {
        wchar_t text[256] = {};
        if (HWND part = WindowFromPoint(at))
            SendMessageTimeoutW(part, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                                5000, nullptr);
        shown = WideToUtf8(text);
        return shown == expected;
    });
    EXPECT_EQ(shown, expected) << "the box of command " << argument.substr(0, space);
}

// "top", "left" or "right": the band stands along that edge of the main window's client area.
void BandSideStep(TRun& run, const std::string& argument) {
    Settle(run.program);
    std::vector<HWND> bands;
    WaitFor(kBarShowsMs, [&] {
        bands = Children(run.program.main, "TCommandBarBand");
        return !bands.empty() && IsWindowVisible(bands.front());
    });
    if (bands.empty() || !IsWindowVisible(bands.front())) return run.Fail("no band shows");
    RECT band{}, client{};
    GetWindowRect(bands.front(), &band);
    GetClientRect(run.program.main, &client);
    MapWindowPoints(run.program.main, nullptr, reinterpret_cast<POINT*>(&client), 2);
    const int width = band.right - band.left, height = band.bottom - band.top;
    std::string side = "none";
    if (band.left == client.left && band.right == client.right && width > height) side = "top";
    else if (band.left == client.left && height > width) side = "left";
    else if (band.right == client.right && height > width) side = "right";
    EXPECT_EQ(side, argument) << "band " << band.left << "," << band.top << " " << width << "x" << height;
}

// The main window's client area in screen coordinates, and its band, shown or not; false without a band.
bool BandAndClient(const TRun& run, HWND& band, RECT& client) {
    band = FindWindowExA(run.program.main, nullptr, "TCommandBarBand", nullptr);
    if (!band) return false;
    GetClientRect(run.program.main, &client);
    MapWindowPoints(run.program.main, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return true;
}

// The band's height and the tops of the windows under it (the document area, the Control Boards) noted by
// band-height.
int gNotedBandHeight = -1;
std::map<HWND, int> gNotedTopsUnderBand;

// "note|taller|back": notes the main window's band's height, or finds the band taller than noted (a larger button
// size) or as high as noted, within 3 s (a change in Customize Toolbars rebuilds the bars once the dialog is idle);
// either way the document area and the Control Boards shown moved by as much as the band's height changed.
void BandHeightStep(TRun& run, const std::string& argument) {
    if (argument != "note" && argument != "taller" && argument != "back")
        return run.Fail("band-height wants note, taller or back");
    if (argument != "note" && gNotedBandHeight < 0) return run.Fail("band-height " + argument + " before band-height note");
    HWND band = nullptr;
    int height = 0;
    const bool found = WaitFor(3000, [&] {
        Settle(run.program, 1);
        band = nullptr;
        for (HWND shown : Children(run.program.main, "TCommandBarBand"))
            if (IsWindowVisible(shown)) band = shown;
        if (!band) return false;
        RECT r{};
        GetWindowRect(band, &r);
        height = r.bottom - r.top;
        return argument == "note" || (argument == "taller" ? height > gNotedBandHeight : height == gNotedBandHeight);
    });
    if (!band || !IsWindowVisible(band)) return run.Fail("the main window shows no band");
    std::map<HWND, int> tops;
    std::vector<HWND> under = Children(run.program.main, "MDIClient");
    for (HWND board : Children(run.program.main, "TControlBoard")) under.push_back(board);
    for (HWND window : under) {
        if (!IsWindowVisible(window)) continue;
        RECT r{};
        GetWindowRect(window, &r);
        tops[window] = r.top;
    }
    if (argument == "note") {
        gNotedBandHeight = height;
        gNotedTopsUnderBand = tops;
        return;
    }
    EXPECT_TRUE(found) << "the band is " << height << " pixels high, noted " << gNotedBandHeight << " (" << argument
                       << " wanted)";
    EXPECT_EQ(tops.size(), gNotedTopsUnderBand.size()) << "other windows show under the band";
    for (const auto& [window, top] : tops) {
        const auto noted = gNotedTopsUnderBand.find(window);
        if (noted == gNotedTopsUnderBand.end()) continue;
        EXPECT_EQ(top - noted->second, height - gNotedBandHeight) << "a window under the band did not follow its bottom";
    }
}

// "top", "left" or "right": the pointer goes to that edge of the main window's client area, where the auto-hidden
// band comes out: along the edge, over what lies there, and the documents keep their place.
void BandOutStep(TRun& run, const std::string& argument) {
    Settle(run.program);
    HWND band = nullptr;
    RECT client{};
    if (!BandAndClient(run, band, client)) return run.Fail("the main window has no band");
    if (IsWindowVisible(band)) return run.Fail("the band shows before the pointer reached its edge");
    RECT documentsBefore{};
    GetWindowRect(run.program.client, &documentsBefore);
    // Where the pointer can go: in full screen the client's top edge may lie above the screen's.
    const POINT at = argument == "left"    ? POINT{std::max<LONG>(client.left + 1, 0), (client.top + client.bottom) / 2}
                     : argument == "right" ? POINT{client.right - 2, (client.top + client.bottom) / 2}
                                           : POINT{(client.left + client.right) / 2, std::max<LONG>(client.top + 1, 0)};
    HWND desktop = GetDesktopWindow();
    const bool out = WaitFor(3000, [&] {
        apptest::MouseTo(desktop, at);
        return IsWindowVisible(band) != FALSE;
    });
    if (!out) return run.Fail("the band did not come out at the " + argument + " edge");
    Settle(run.program, 2);
    RECT r{}, documents{};
    GetWindowRect(band, &r);
    GetWindowRect(run.program.client, &documents);
    EXPECT_TRUE(EqualRect(&documents, &documentsBefore))
        << "the documents moved for the band: from " << documentsBefore.left << "," << documentsBefore.top << " "
        << documentsBefore.right << "," << documentsBefore.bottom << " to " << documents.left << "," << documents.top
        << " " << documents.right << "," << documents.bottom;
    // Over what lies at that edge: the documents, or a Control Board docked there.
    bool over = false;
    for (HWND w = GetWindow(run.program.main, GW_CHILD); w && !over; w = GetWindow(w, GW_HWNDNEXT)) {
        RECT other{}, common{};
        if (w == band || !IsWindowVisible(w)) continue;
        GetWindowRect(w, &other);
        over = IntersectRect(&common, &r, &other) != FALSE;
    }
    EXPECT_TRUE(over) << "the band lies beside the documents, not over them";
    std::string side = "none";
    if (r.left == client.left && r.top == client.top && r.right == client.right) side = "top";
    else if (r.left == client.left && r.bottom - r.top > r.right - r.left) side = "left";
    else if (r.right == client.right && r.bottom - r.top > r.right - r.left) side = "right";
    EXPECT_EQ(side, argument) << "band " << r.left << "," << r.top << " " << r.right - r.left << "x" << r.bottom - r.top;
}

// The pointer goes to the middle of the main window's client area, and the auto-hiding band goes.
void BandGoneStep(TRun& run, const std::string&) {
    Settle(run.program);
    HWND band = nullptr;
    RECT client{};
    if (!BandAndClient(run, band, client)) return run.Fail("the main window has no band");
    const POINT at{(client.left + client.right) / 2, (client.top + client.bottom) / 2};
    HWND desktop = GetDesktopWindow();
    const bool gone = WaitFor(3000, [&] {
        apptest::MouseTo(desktop, at);
        return !IsWindowVisible(band);
    });
    EXPECT_TRUE(gone) << "the band still shows with the pointer away from it";
}

// "command": a real click on the arrow part of the command's split button.
void BarDropStep(TRun& run, const std::string& argument) {
    Settle(run.program);
    const UINT query = RegisterWindowMessageA(kBarItemCentreMessage);
    for (HWND bar : Children(run.program.main, "TCommandBar")) {
        DWORD_PTR answer = 0;
        if (!SendMessageTimeoutA(bar, query, static_cast<WPARAM>(std::atoi(argument.c_str())), 1, SMTO_ABORTIFHUNG,
                                 5000, &answer) ||
            static_cast<LRESULT>(answer) == -1)
            continue;
        POINT at{static_cast<short>(LOWORD(answer)), static_cast<short>(HIWORD(answer))};
        ClientToScreen(bar, &at);
        ClickScreen(run, at);
        return;
    }
    run.Fail("no shown bar has an arrow part of command " + argument);
}

// ---- command bars: hover, the overflow pop-up and the rich tooltip.

// The visible top-level windows of the program with the class.
std::vector<HWND> ShownTopWindows(const TRun& run, const char* className) {
    struct TFind {
        DWORD process;
        const char* className;
        std::vector<HWND> found;
    } f{run.program.pi.dwProcessId, className, {}};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* f = reinterpret_cast<TFind*>(data);
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            if (process == f->process && IsWindowVisible(window) && ClassOf(window) == f->className)
                f->found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&f));
    return f.found;
}

HWND ShownTopWindow(const TRun& run, const char* className) {
    const std::vector<HWND> found = ShownTopWindows(run, className);
    return found.empty() ? nullptr : found.front();
}

// "width height": the main window restored to that size at the screen's top left.
void MainSizeStep(TRun& run, const std::string& argument) {
    int width = 0, height = 0;
    if (std::sscanf(argument.c_str(), "%d %d", &width, &height) != 2)
        return run.Fail("main-size wants a width and a height");
    ShowWindow(run.program.main, SW_RESTORE);
    SetWindowPos(run.program.main, nullptr, 0, 0, width, height, SWP_NOZORDER);
    Settle(run.program, 4);
}

// "command": the pointer rests on the shown bar whose overflow pop-up holds the command until the pop-up opens,
// then moves onto the command's button there and clicks it.
// "command": an overflow pop-up shows with the command's button on it, wherever the pointer is.
void BarPopupShowsStep(TRun& run, const std::string& argument) {
    Settle(run.program, 2);
    const int32_t command = std::atoi(argument.c_str());
    const UINT query = RegisterWindowMessageA(kBarItemCentreMessage);
    bool found = false;
    WaitFor(2000, [&] {
        for (HWND popup : ShownTopWindows(run, "TExtCommandBarForm"))
            for (HWND bar : Children(popup, "TCommandBar")) {
                DWORD_PTR answer = 0;
                if (SendMessageTimeoutA(bar, query, static_cast<WPARAM>(command), 0, SMTO_ABORTIFHUNG, 5000, &answer) &&
                    static_cast<LRESULT>(answer) != -1)
                    found = true;
            }
        return found;
    });
    EXPECT_TRUE(found) << "no overflow pop-up shows command " << argument;
}

void BarOverflowClickStep(TRun& run, const std::string& argument) {
    Settle(run.program);
    const int32_t command = std::atoi(argument.c_str());
    const UINT query = RegisterWindowMessageA(kBarItemCentreMessage);
    HWND owner = nullptr;
    for (HWND bar : Children(run.program.main, "TCommandBar")) {
        DWORD_PTR answer = 0;
        if (IsWindowVisible(bar) &&
            SendMessageTimeoutA(bar, query, static_cast<WPARAM>(command), 2, SMTO_ABORTIFHUNG, 5000, &answer) &&
            static_cast<LRESULT>(answer) == 1) {
            owner = bar;
            break;
        }
    }
    if (!owner) return run.Fail("no shown bar keeps command " + argument + " on its overflow pop-up");
    RECT r;
    GetWindowRect(owner, &r);
    const POINT rest{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    HWND desktop = GetDesktopWindow();
    apptest::MouseTo(desktop, POINT{rest.x - 2, rest.y});
    // The pop-up of this bar: another bar's may still be closing where the pointer was before.
    HWND popupBar = nullptr;
    POINT at{};
    WaitFor(4000, [&] {
        apptest::MouseTo(desktop, rest);
        for (HWND popup : ShownTopWindows(run, "TExtCommandBarForm"))
            for (HWND bar : Children(popup, "TCommandBar")) {
                DWORD_PTR answer = 0;
                if (!SendMessageTimeoutA(bar, query, static_cast<WPARAM>(command), 0, SMTO_ABORTIFHUNG, 5000,
                                         &answer) ||
                    static_cast<LRESULT>(answer) == -1)
                    continue;
                popupBar = bar;
                at = POINT{static_cast<short>(LOWORD(answer)), static_cast<short>(HIWORD(answer))};
                return true;
            }
        return false;
    });
    if (popupBar) {
        ClientToScreen(popupBar, &at);
        // Down the bar onto the pop-up, as a hand would.
        apptest::MouseTo(desktop, POINT{at.x, rest.y});
        Settle(run.program, 1);
        ClickScreen(run, at);
        return;
    }
    run.Fail("the overflow pop-up shows no button of command " + argument);
}

// "RRGGBB": the first shown bar of the main window's band is painted in that colour (read below its last row of
// buttons). Only the first: without a window manager the display may show less of the window than it has.
void BarsColorStep(TRun& run, const std::string& argument) {
    Settle(run.program, 2);
    const uint32_t want = static_cast<uint32_t>(std::strtoul(argument.c_str(), nullptr, 16));
    const std::vector<HWND> bands = Children(run.program.main, "TCommandBarBand");
    if (bands.empty()) return run.Fail("the main window shows no band");
    HWND first = nullptr;
    RECT firstRect{};
    for (HWND bar : Children(bands.front(), "TCommandBar")) {
        RECT r;
        if (!IsWindowVisible(bar) || !GetWindowRect(bar, &r)) continue;
        if (!first || r.left < firstRect.left) {
            first = bar;
            firstRect = r;
        }
    }
    if (!first) return run.Fail("no bar shows");
    auto same = [](uint32_t a, uint32_t b, int shift) {
        return std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) <= 2;
    };
    // Up to 3 s: on a loaded machine the bars may not have repainted in their new colours yet.
    uint32_t got = 0;
    WaitFor(3000, [&] {
        const TShot shot = CaptureClient(first);
        got = shot.At(shot.rect.left + shot.Width() / 2, shot.rect.bottom - 2);
        return same(got, want, 0) && same(got, want, 8) && same(got, want, 16);
    });
    EXPECT_TRUE(same(got, want, 0) && same(got, want, 8) && same(got, want, 16))
        << "the first bar shows " << std::hex << got << " instead of " << want;
}

// The main window's shown bar that holds an item of the command, nil when none does.
HWND BarHolding(TRun& run, int32_t command, DWORD_PTR& centre) {
    HWND holder = nullptr;
    WaitFor(kBarShowsMs, [&] {
        holder = FirstBarWithItem(Children(run.program.main, "TCommandBar"), command, true, centre);
        return holder != nullptr;
    });
    return holder;
}

// "command yes|no": the main window's shown bar holding the command is (or is not) drawn highlighted: the strip of
// RGB(128, 128, 144) along its docked edge, read one pixel in from the top at the middle, or from the left or right
// edge halfway down.
void BarStripStep(TRun& run, const std::string& argument) {
    const std::vector<std::string> words = Words(argument);
    if (words.size() != 2 || (words[1] != "yes" && words[1] != "no"))
        return run.Fail("bar-strip wants a command and yes or no");
    Settle(run.program, 2);
    DWORD_PTR centre = 0;
    HWND holder = BarHolding(run, std::atoi(words[0].c_str()), centre);
    if (!holder) return run.Fail("no shown bar has an item of command " + words[0]);
    constexpr uint32_t kStrip = 0x808090;
    const bool want = words[1] == "yes";
    bool striped = false;
    // Up to 3 s: on a loaded machine the bar may not have repainted yet.
    WaitFor(3000, [&] {
        const TShot shot = CaptureClient(holder);
        const RECT& r = shot.rect;
        const int midX = r.left + shot.Width() / 2, midY = r.top + shot.Height() / 2;
        striped = shot.At(midX, r.top + 1) == kStrip || shot.At(r.left + 1, midY) == kStrip ||
                  shot.At(r.right - 2, midY) == kStrip;
        return striped == want;
    });
    EXPECT_EQ(striped, want) << "the strip of the bar of command " << words[0];
}

// The shown bar holding the command's item, with the item's centre and its left and right edges as the bar
// answers them; false, the run failed, when no shown bar has it or the bar does not answer.
bool BarItemGeometry(TRun& run, const std::string& command, HWND& holder, DWORD_PTR& centre, DWORD_PTR& edges) {
    Settle(run.program, 2);
    const auto id = static_cast<WPARAM>(std::atoi(command.c_str()));
    holder = BarHolding(run, static_cast<int32_t>(id), centre);
    if (!holder) {
        run.Fail("no shown bar has an item of command " + command);
        return false;
    }
    const UINT query = RegisterWindowMessageA(kBarItemCentreMessage);
    if (!SendMessageTimeoutA(holder, query, id, 3, SMTO_ABORTIFHUNG, 5000, &edges)) {
        run.Fail("the bar does not answer where the item of command " + command + " is");
        return false;
    }
    return true;
}

// "command yes|no": the command's item on the main window's bars is (or is not) ringed twice in red, a button on its
// edge and one pixel inside, a box just outside its edges; read halfway down its left side.
void BarRingStep(TRun& run, const std::string& argument) {
    const std::vector<std::string> words = Words(argument);
    if (words.size() != 2 || (words[1] != "yes" && words[1] != "no"))
        return run.Fail("bar-ring wants a command and yes or no");
    HWND holder = nullptr;
    DWORD_PTR centre = 0, edges = 0;
    if (!BarItemGeometry(run, words[0], holder, centre, edges)) return;
    POINT left{static_cast<short>(LOWORD(edges)), static_cast<short>(HIWORD(centre))};
    ClientToScreen(holder, &left);
    constexpr uint32_t kRed = 0xFF0000;
    const bool want = words[1] == "yes";
    bool ringed = false;
    WaitFor(3000, [&] {
        const TShot shot = CaptureClient(holder);
        const auto red = [&](int dx) { return shot.At(left.x + dx, left.y) == kRed; };
        ringed = (red(0) && red(1)) || (red(-1) && red(-2));
        return ringed == want;
    });
    EXPECT_EQ(ringed, want) << "the red rings of the item of command " << words[0];
}

// "command RRGGBB": the command's button on the main window's bars shows that colour in the lower half of its
// face, down its middle (the colour bar under the picture of Highlight and Font color).
void BarMarkStep(TRun& run, const std::string& argument) {
    const std::vector<std::string> words = Words(argument);
    if (words.size() != 2) return run.Fail("bar-mark wants a command and a colour");
    HWND holder = nullptr;
    DWORD_PTR centre = 0, edges = 0;
    if (!BarItemGeometry(run, words[0], holder, centre, edges)) return;
    POINT at{static_cast<short>(LOWORD(centre)), static_cast<short>(HIWORD(centre))};
    ClientToScreen(holder, &at);
    const int half = (static_cast<short>(HIWORD(edges)) - static_cast<short>(LOWORD(edges))) / 2;  // square buttons
    const uint32_t want = static_cast<uint32_t>(std::strtoul(words[1].c_str(), nullptr, 16));
    bool found = false;
    WaitFor(3000, [&] {
        const TShot shot = CaptureClient(holder);
        found = false;
        for (int y = at.y; y < at.y + half && !found; ++y) found = shot.At(at.x, y) == want;
        return found;
    });
    EXPECT_TRUE(found) << "the button of command " << words[0] << " shows no " << words[1] << " under its picture";
}

// "command yes|no": the main window's shown bar holding the command draws (or not) its one-pixel edge line along its
// bottom: its bottom row differs from the bar's colour two rows above it, read at three places across the bar.
void BarBottomLineStep(TRun& run, const std::string& argument) {
    const std::vector<std::string> words = Words(argument);
    if (words.size() != 2 || (words[1] != "yes" && words[1] != "no"))
        return run.Fail("bar-bottom-line wants a command and yes or no");
    Settle(run.program, 2);
    const UINT query = RegisterWindowMessageA(kBarItemCentreMessage);
    HWND holder = nullptr;
    for (HWND bar : Children(run.program.main, "TCommandBar")) {
        DWORD_PTR answer = 0;
        if (IsWindowVisible(bar) &&
            SendMessageTimeoutA(bar, query, static_cast<WPARAM>(std::atoi(words[0].c_str())), 0, SMTO_ABORTIFHUNG,
                                5000, &answer) &&
            static_cast<LRESULT>(answer) != -1) {
            holder = bar;
            break;
        }
    }
    if (!holder) return run.Fail("no shown bar has an item of command " + words[0]);
    const bool want = words[1] == "yes";
    int lined = 0;
    // Up to 3 s: on a loaded machine the bar may not have repainted yet.
    WaitFor(3000, [&] {
        const TShot shot = CaptureClient(holder);
        lined = 0;
        for (int quarter = 1; quarter <= 3; ++quarter) {
            const int x = shot.rect.left + shot.Width() * quarter / 4;
            if (shot.At(x, shot.rect.bottom - 1) != shot.At(x, shot.rect.bottom - 3)) ++lined;
        }
        return lined == (want ? 3 : 0);
    });
    EXPECT_EQ(lined, want ? 3 : 0) << "places of the bottom row of the bar of command " << words[0]
                                   << " that differ from the bar's colour";
}

// "command text": the pointer rests on the command's button until its rich tooltip shows, and the tooltip
// holds the text.
void BarRichTooltipStep(TRun& run, const std::string& argument) {
    const size_t space = argument.find(' ');
    POINT at;
    if (!BarItemOnScreen(run, argument.substr(0, space), at)) return;
    HWND desktop = GetDesktopWindow();
    apptest::MouseTo(desktop, POINT{at.x - 3, at.y - 3});
    Settle(run.program, 1);
    HWND tip = nullptr;
    WaitFor(8000, [&] {
        apptest::MouseTo(desktop, at);
        tip = ShownTopWindow(run, "TCommandBarExtHintWindow");
        return tip != nullptr;
    });
    if (!tip) return run.Fail("no rich tooltip showed over the button of command " + argument);
    if (space == std::string::npos) return;
    char text[2048] = {};
    GetWindowTextA(tip, text, sizeof text);
    EXPECT_NE(std::string(text).find(argument.substr(space + 1)), std::string::npos) << text;
}

struct TFindTopWindow {
    DWORD process;
    const char* className;
    HWND found;
};

BOOL CALLBACK FindTopWindowOfClass(HWND window, LPARAM data) {
    auto* f = reinterpret_cast<TFindTopWindow*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != f->process || !IsWindowVisible(window) || ClassOf(window) != f->className) return TRUE;
    f->found = window;
    return FALSE;
}

struct TListTopWindows {
    DWORD process;
    std::string list;
};

BOOL CALLBACK ListTopWindow(HWND window, LPARAM data) {
    auto* f = reinterpret_cast<TListTopWindows*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != f->process) return TRUE;
    RECT r{};
    GetWindowRect(window, &r);
    f->list += ClassOf(window) + (IsWindowVisible(window) ? "+" : "-") + "(" + std::to_string(r.left) + "," +
               std::to_string(r.top) + ") ";
    return TRUE;
}

// The program's top-level windows, for a failure's message.
std::string TopWindowClasses(TRun& run) {
    TListTopWindows f{run.program.pi.dwProcessId, {}};
    EnumWindows(ListTopWindow, reinterpret_cast<LPARAM>(&f));
    return f.list;
}

// The colour palette dropped down by the program, nil when none shows.
HWND ShownPalette(TRun& run) {
    TFindTopWindow f{run.program.pi.dwProcessId, "TColorPalForm", nullptr};
    EnumWindows(FindTopWindowOfClass, reinterpret_cast<LPARAM>(&f));
    if (!f.found) return nullptr;
    const std::vector<HWND> palettes = Children(f.found, "TColorPal");
    return palettes.empty() ? nullptr : palettes.front();
}

// "shown" or "hidden": whether a colour palette is dropped down.
void PaletteStep(TRun& run, const std::string& argument) {
    Settle(run.program, 2);
    const bool want = argument == "shown";
    const bool shown = WaitFor(3000, [&] { return (ShownPalette(run) != nullptr) == want; });
    EXPECT_TRUE(shown) << "the colour palette is not " << argument << "; windows: " << TopWindowClasses(run);
}

// "RRGGBB", "more" or "customize": a real click on that cell or button of the shown palette.
void PaletteClickStep(TRun& run, const std::string& argument) {
    Settle(run.program, 2);
    HWND palette = nullptr;
    WaitFor(3000, [&] { return (palette = ShownPalette(run)) != nullptr; });
    if (!palette) return run.Fail("no colour palette shows");
    WPARAM color = 0;
    LPARAM kind = 0;
    if (argument == "more") {
        kind = 1;
    } else if (argument == "customize") {
        kind = 2;
    } else {
        const unsigned long rgb = std::strtoul(argument.c_str(), nullptr, 16);
        color = RGB(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
    }
    DWORD_PTR answer = 0;
    const UINT query = RegisterWindowMessageA(kPalItemCentreMessage);
    if (!SendMessageTimeoutA(palette, query, color, kind, SMTO_ABORTIFHUNG, 5000, &answer) ||
        static_cast<LRESULT>(answer) == -1)
        return run.Fail("the palette shows no " + argument);
    POINT at{static_cast<short>(LOWORD(answer)), static_cast<short>(HIWORD(answer))};
    ClientToScreen(palette, &at);
    ClickScreen(run, at);
}

// "RRGGBB": a real click on that preset of the shown interface colour pop-up.
void GuiColorClickStep(TRun& run, const std::string& argument) {
    Settle(run.program, 2);
    HWND palette = nullptr;
    WaitFor(3000, [&] {
        TFindTopWindow f{run.program.pi.dwProcessId, "TGUIColorPalForm", nullptr};
        EnumWindows(FindTopWindowOfClass, reinterpret_cast<LPARAM>(&f));
        const std::vector<HWND> found = f.found ? Children(f.found, "TGUIColorPal") : std::vector<HWND>{};
        palette = found.empty() ? nullptr : found.front();
        return palette != nullptr;
    });
    if (!palette) return run.Fail("no interface colour pop-up shows; windows: " + TopWindowClasses(run));
    const unsigned long rgb = std::strtoul(argument.c_str(), nullptr, 16);
    DWORD_PTR answer = 0;
    const UINT query = RegisterWindowMessageA(kPalItemCentreMessage);
    if (!SendMessageTimeoutA(palette, query, RGB(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF), 0, SMTO_ABORTIFHUNG,
                             5000, &answer) ||
        static_cast<LRESULT>(answer) == -1)
        return run.Fail("the pop-up shows no preset " + argument);
    POINT at{static_cast<short>(LOWORD(answer)), static_cast<short>(HIWORD(answer))};
    ClientToScreen(palette, &at);
    ClickScreen(run, at);
}

// No command bar of the main window shows.
// ---- toolbar customisation: a button dragged off its bar, and whether a bar shows a command.

// Where the band's shown bars have the command's item, without failing the row.
bool BandShowsCommand(TRun& run, int32_t command) {
    Settle(run.program);
    const UINT query = RegisterWindowMessageA(kBarItemCentreMessage);
    for (HWND bar : Children(run.program.main, "TCommandBar")) {
        DWORD_PTR answer = 0;
        if (SendMessageTimeoutA(bar, query, static_cast<WPARAM>(command), 0, SMTO_ABORTIFHUNG, 5000, &answer) &&
            static_cast<LRESULT>(answer) != -1)
            return true;
    }
    return false;
}

// "command": a real press on the command's button, the pointer moved in steps to the middle of the document
// area, and released there.
void BarDragOffStep(TRun& run, const std::string& argument) {
    POINT at;
    if (!BarItemOnScreen(run, argument, at)) return;
    RECT area;
    GetWindowRect(run.program.client, &area);
    const POINT to{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    HWND desktop = GetDesktopWindow();
    apptest::MouseTo(desktop, at);
    Settle(run.program, 1);
    apptest::MouseTo(desktop, at, MOUSEEVENTF_LEFTDOWN);
    for (int step = 1; step <= 8; ++step)
        apptest::MouseTo(desktop, POINT{at.x + (to.x - at.x) * step / 8, at.y + (to.y - at.y) * step / 8});
    Settle(run.program, 1);
    apptest::MouseTo(desktop, to, MOUSEEVENTF_LEFTUP);
    Settle(run.program, 3);
}

// "command": no shown bar has an item of the command.
void BarLacksStep(TRun& run, const std::string& argument) {
    EXPECT_FALSE(BandShowsCommand(run, std::atoi(argument.c_str()))) << "a bar still shows command " << argument;
}

// "command": a shown bar has an item of the command.
void BarHasStep(TRun& run, const std::string& argument) {
    EXPECT_TRUE(BandShowsCommand(run, std::atoi(argument.c_str()))) << "no shown bar has command " << argument;
}

// The band's bar that shows the command's item, nil when none does.
HWND BandBarOf(TRun& run, int32_t command) {
    Settle(run.program);
    const UINT query = RegisterWindowMessageA(kBarItemCentreMessage);
    for (HWND bar : Children(run.program.main, "TCommandBar")) {
        char parent[64] = {};
        GetClassNameA(GetParent(bar), parent, sizeof parent);
        DWORD_PTR answer = 0;
        if (std::string(parent) == "TCommandBarBand" &&
            SendMessageTimeoutA(bar, query, static_cast<WPARAM>(command), 0, SMTO_ABORTIFHUNG, 5000, &answer) &&
            static_cast<LRESULT>(answer) != -1)
            return bar;
    }
    return nullptr;
}

int WindowWidth(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r.right - r.left;
}

// The widths the bars had before their edge was dragged, by command.
std::map<int32_t, int> gBarWidthsBefore;

// A real press at the screen point, moved dx pixels sideways in six steps as a hand does, and released there.
void DragAcross(TRun& run, POINT at, int dx) {
    HWND desktop = GetDesktopWindow();
    apptest::MouseTo(desktop, at);
    Settle(run.program, 1);
    apptest::MouseTo(desktop, at, MOUSEEVENTF_LEFTDOWN);
    for (int step = 1; step <= 6; ++step) apptest::MouseTo(desktop, POINT{at.x + dx * step / 6, at.y});
    Settle(run.program, 1);
    apptest::MouseTo(desktop, POINT{at.x + dx, at.y}, MOUSEEVENTF_LEFTUP);
}

// "command dx": a real press on the right edge of the bar holding the command (the customised bar's red edge),
// moved dx pixels in steps and released; the bar is then that much wider.
void BarEdgeDragStep(TRun& run, const std::string& argument) {
    std::istringstream in(argument);
    int32_t command = 0;
    int dx = 0;
    in >> command >> dx;
    HWND bar = BandBarOf(run, command);
    if (!bar) return run.Fail("no bar of the band has command " + std::to_string(command));
    RECT r{};
    GetWindowRect(bar, &r);
    gBarWidthsBefore[command] = r.right - r.left;
    const POINT at{r.right - 2, (r.top + r.bottom) / 2};
    DragAcross(run, at, dx);
    int now = 0;
    const bool sized = WaitFor(3000, [&] {
        Settle(run.program, 1);
        bar = BandBarOf(run, command);
        now = bar ? WindowWidth(bar) : 0;
        return now == gBarWidthsBefore[command] + dx;
    });
    EXPECT_TRUE(sized) << "the bar is " << now << " pixels wide, not " << gBarWidthsBefore[command] + dx;
}

// "command": the bar holding the command is as wide as before its edge was dragged.
void BarWidthBackStep(TRun& run, const std::string& argument) {
    const int32_t command = std::atoi(argument.c_str());
    const auto before = gBarWidthsBefore.find(command);
    if (before == gBarWidthsBefore.end()) return run.Fail("no edge of the bar with " + argument + " was dragged");
    int now = 0;
    const bool back = WaitFor(3000, [&] {
        HWND bar = BandBarOf(run, command);
        now = bar ? WindowWidth(bar) : 0;
        return now == before->second;
    });
    EXPECT_TRUE(back) << "the bar is " << now << " pixels wide, not " << before->second << " as before";
}

// The width of the command's combo box on the main window's bars, 0 when no shown bar has it (yet).
int BarComboWidth(TRun& run, const std::string& command) {
    const auto id = static_cast<WPARAM>(std::atoi(command.c_str()));
    DWORD_PTR centre = 0, edges = 0;
    HWND holder = FirstBarWithItem(Children(run.program.main, "TCommandBar"), static_cast<int32_t>(id), true, centre);
    const UINT query = RegisterWindowMessageA(kBarItemCentreMessage);
    if (!holder || !SendMessageTimeoutA(holder, query, id, 3, SMTO_ABORTIFHUNG, 5000, &edges) ||
        static_cast<LRESULT>(edges) == -1)
        return 0;
    return static_cast<short>(HIWORD(edges)) - static_cast<short>(LOWORD(edges));
}

// The combo box widths noted by bar-combo-width and bar-combo-edge-drag, by command.
std::map<std::string, int> gComboWidths, gComboWidthsAtDrag;

// "command dx": a real press on the right edge of the command's combo box on the main window's bars (its sizing
// handle while the toolbars are customised), moved dx pixels in steps and released there.
void BarComboEdgeDragStep(TRun& run, const std::string& argument) {
    const std::vector<std::string> words = Words(argument);
    if (words.size() != 2) return run.Fail("bar-combo-edge-drag wants a command and a distance");
    HWND holder = nullptr;
    DWORD_PTR centre = 0, edges = 0;
    if (!BarItemGeometry(run, words[0], holder, centre, edges)) return;
    const int right = static_cast<short>(HIWORD(edges));
    gComboWidthsAtDrag[words[0]] = right - static_cast<short>(LOWORD(edges));
    POINT at{right - 2, static_cast<short>(HIWORD(centre))};
    ClientToScreen(holder, &at);
    const int dx = std::atoi(words[1].c_str());
    DragAcross(run, at, dx);
    Settle(run.program, 2);
}

// A combo box's list of the program shows.
bool ProgramListOpen(TRun& run) {
    bool open = false;
    EnumThreadWindows(
        run.program.Thread(),
        [](HWND window, LPARAM found) {
            char name[32] = {};
            GetClassNameA(window, name, sizeof name);
            if (std::string(name) == "ComboLBox" && IsWindowVisible(window)) *reinterpret_cast<bool*>(found) = true;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&open));
    return open;
}

// "command onto": a real press in the middle of the command's combo box on the main window's bars, which must open
// no list, moved in steps onto the left part of the item of the command onto and released there.
void BarComboDragStep(TRun& run, const std::string& argument) {
    const std::vector<std::string> words = Words(argument);
    if (words.size() != 2) return run.Fail("bar-combo-drag wants a command and the command it goes onto");
    HWND holder = nullptr, target = nullptr;
    DWORD_PTR centre = 0, edges = 0, targetCentre = 0, targetEdges = 0;
    if (!BarItemGeometry(run, words[0], holder, centre, edges)) return;
    if (!BarItemGeometry(run, words[1], target, targetCentre, targetEdges)) return;
    POINT at{static_cast<short>(LOWORD(centre)), static_cast<short>(HIWORD(centre))};
    ClientToScreen(holder, &at);
    POINT to{static_cast<short>(LOWORD(targetEdges)) + 4, static_cast<short>(HIWORD(targetCentre))};
    ClientToScreen(target, &to);
    HWND desktop = GetDesktopWindow();
    apptest::MouseTo(desktop, at);
    Settle(run.program, 1);
    apptest::MouseTo(desktop, at, MOUSEEVENTF_LEFTDOWN);
    Settle(run.program, 2);
    Sleep(300);  // a list would be showing by now
    const bool opened = ProgramListOpen(run);
    for (int step = 1; step <= 6; ++step)
        apptest::MouseTo(desktop, POINT{at.x + (to.x - at.x) * step / 6, at.y + (to.y - at.y) * step / 6});
    Settle(run.program, 1);
    apptest::MouseTo(desktop, to, MOUSEEVENTF_LEFTUP);
    Settle(run.program, 2);
    EXPECT_FALSE(opened) << "the press on the box of " << words[0] << " opened its list";
    if (ProgramListOpen(run)) {
        run.Fail("a box's list is still open after the drag");
        Press(run.program, VK_ESCAPE);
    }
}

// The pointer, moved in steps with a button held, comes to rest at the point. On a loaded machine Wine may hand the
// program one of the earlier steps' moves after the last one; a nudge of one pixel and back makes the last moves
// the program sees land where the pointer rests (either of them gives what the point gives).
void RestPointerAt(TRun& run, POINT at) {
    HWND desktop = GetDesktopWindow();
    Settle(run.program, 1);
    apptest::MouseTo(desktop, POINT{at.x, at.y + 1});
    apptest::MouseTo(desktop, at);
}

// The screen point a drag aims at to go in front of the command's item: 3 pixels into its left edge, halfway down.
bool DropPointBefore(TRun& run, const std::string& command, HWND& holder, POINT& at) {
    DWORD_PTR centre = 0, edges = 0;
    if (!BarItemGeometry(run, command, holder, centre, edges)) return false;
    at = POINT{static_cast<short>(LOWORD(edges)) + 3, static_cast<short>(HIWORD(centre))};
    ClientToScreen(holder, &at);
    return true;
}

// "command target": a real press on the command's button, the pointer moved in steps to the left part of the target's
// item and kept there with the button held (a later step releases it).
void BarDragHoldStep(TRun& run, const std::string& argument) {
    const std::vector<std::string> words = Words(argument);
    if (words.size() != 2) return run.Fail("bar-drag-hold wants a command and the command it goes in front of");
    POINT at, to;
    HWND holder = nullptr;
    if (!BarItemOnScreen(run, words[0], at) || !DropPointBefore(run, words[1], holder, to)) return;
    HWND desktop = GetDesktopWindow();
    apptest::MouseTo(desktop, at);
    Settle(run.program, 1);
    apptest::MouseTo(desktop, at, MOUSEEVENTF_LEFTDOWN);
    Settle(run.program, 1);
    for (int step = 1; step <= 6; ++step)
        apptest::MouseTo(desktop, POINT{at.x + (to.x - at.x) * step / 6, at.y + (to.y - at.y) * step / 6});
    RestPointerAt(run, to);
    Settle(run.program, 2);
}

// "target": the held button is released where bar-drag-hold left the pointer, in front of the target's item.
void BarDragReleaseStep(TRun& run, const std::string& argument) {
    POINT to;
    HWND holder = nullptr;
    if (!DropPointBefore(run, argument, holder, to)) return;
    apptest::MouseTo(GetDesktopWindow(), to, MOUSEEVENTF_LEFTUP);
    Settle(run.program, 3);
}

// "command yes|no": the bar shows (or not) the inverted 2-pixel insertion mark in the gap before the command's item:
// a column among the four left of the item, from its top to its bottom row, all in the inverse of the bar's colour
// read one row above the item (waiting for it on a loaded machine).
void BarDropMarkStep(TRun& run, const std::string& argument) {
    const std::vector<std::string> words = Words(argument);
    if (words.size() != 2 || (words[1] != "yes" && words[1] != "no"))
        return run.Fail("bar-drop-mark wants a command and yes or no");
    HWND holder = nullptr;
    DWORD_PTR centre = 0, edges = 0;
    if (!BarItemGeometry(run, words[0], holder, centre, edges)) return;
    const int left = static_cast<short>(LOWORD(edges));
    const int half = (static_cast<short>(HIWORD(edges)) - left) / 2;  // square buttons
    POINT top{left, static_cast<short>(HIWORD(centre)) - half};
    ClientToScreen(holder, &top);
    const bool want = words[1] == "yes";
    bool marked = false;
    WaitFor(kRefillMs, [&] {
        const TShot shot = CaptureClient(holder);
        const uint32_t inverse = ~shot.At(top.x - 2, top.y - 1) & 0xFFFFFF;
        marked = false;
        for (int x = top.x - 4; x < top.x && !marked; ++x) {
            bool column = true;
            for (int y = top.y; y < top.y + 2 * half && column; ++y) column = (shot.At(x, y) & 0xFFFFFF) == inverse;
            marked = column;
        }
        return marked == want;
    });
    EXPECT_EQ(marked, want) << "the insertion mark before command " << words[0] << (want ? " is missing" : " stayed");
}

// "first second": the main window's bar holding both commands shows the first's item before the second's, on an
// earlier row or further left on the same one (within 3 s, as the bars are rebuilt after idle).
void BarBeforeStep(TRun& run, const std::string& argument) {
    const std::vector<std::string> words = Words(argument);
    if (words.size() != 2) return run.Fail("bar-before wants two commands");
    int first = 0, second = 0, firstY = 0, secondY = 0;
    const bool before = WaitFor(3000, [&] {
        Settle(run.program, 1);
        DWORD_PTR a = 0, b = 0;
        HWND holder = BarHolding(run, std::atoi(words[0].c_str()), a);
        const UINT query = RegisterWindowMessageA(kBarItemCentreMessage);
        if (!holder || !SendMessageTimeoutA(holder, query, static_cast<WPARAM>(std::atoi(words[1].c_str())), 0,
                                            SMTO_ABORTIFHUNG, 5000, &b) ||
            static_cast<LRESULT>(b) == -1)
            return false;
        // In reading order: an earlier row first (centres of one row differ by a few pixels), then further left.
        first = static_cast<short>(LOWORD(a));
        second = static_cast<short>(LOWORD(b));
        firstY = static_cast<short>(HIWORD(a));
        secondY = static_cast<short>(HIWORD(b));
        return std::abs(firstY - secondY) < 8 ? first < second : firstY < secondY;
    });
    EXPECT_TRUE(before) << words[0] << " is at " << first << ", " << firstY << ", " << words[1] << " at " << second
                        << ", " << secondY << " on their bar (or they are not on one bar)";
}

// "command note|back|+dx": notes the width of the command's combo box on the main window's bars, finds it as
// noted, or dx pixels wider than when its edge was last dragged (within 3 s, as the bars are rebuilt after idle).
void BarComboWidthStep(TRun& run, const std::string& argument) {
    const std::vector<std::string> words = Words(argument);
    if (words.size() != 2) return run.Fail("bar-combo-width wants a command and note, back or +dx");
    if (words[1] == "note") {
        Settle(run.program, 2);
        gComboWidths[words[0]] = BarComboWidth(run, words[0]);
        return;
    }
    const std::map<std::string, int>& from = words[1] == "back" ? gComboWidths : gComboWidthsAtDrag;
    const auto noted = from.find(words[0]);
    if (noted == from.end()) return run.Fail("no width of the box of " + words[0] + " was noted");
    const int want = noted->second + (words[1] == "back" ? 0 : std::atoi(words[1].c_str()));
    int now = 0;
    const bool found = WaitFor(3000, [&] {
        Settle(run.program, 1);
        now = BarComboWidth(run, words[0]);
        return now == want;
    });
    EXPECT_TRUE(found) << "the box of " << words[0] << " is " << now << " pixels wide, not " << want;
}

// The lightness of the face of the command's button on the main window's bars: the sum of its pixels' channels,
// inside its frame.
int64_t BarFaceLightness(TRun& run, const std::string& command, bool& ok) {
    HWND holder = nullptr;
    DWORD_PTR centre = 0, edges = 0;
    ok = BarItemGeometry(run, command, holder, centre, edges);
    if (!ok) return 0;
    POINT at{static_cast<short>(LOWORD(centre)), static_cast<short>(HIWORD(centre))};
    ClientToScreen(holder, &at);
    const int half = (static_cast<short>(HIWORD(edges)) - static_cast<short>(LOWORD(edges))) / 2 - 2;
    const TShot shot = CaptureClient(holder);
    int64_t sum = 0;
    for (int y = at.y - half; y < at.y + half; ++y)
        for (int x = at.x - half; x < at.x + half; ++x) {
            const uint32_t c = shot.At(x, y);
            sum += (c & 0xFF) + (c >> 8 & 0xFF) + (c >> 16 & 0xFF);
        }
    return sum;
}

// The faces noted by bar-face, by command.
std::map<std::string, int64_t> gBarFaces;

// "command note|lighter|darker|same": notes the lightness of the command's button face on the bars, or finds it
// lighter, darker or the same as noted (within 3 s, as the bars repaint).
void BarFaceStep(TRun& run, const std::string& argument) {
    const std::vector<std::string> words = Words(argument);
    if (words.size() != 2) return run.Fail("bar-face wants a command and note, lighter, darker or same");
    bool ok = false;
    if (words[1] == "note") {
        Settle(run.program, 2);
        gBarFaces[words[0]] = BarFaceLightness(run, words[0], ok);
        return;
    }
    const auto noted = gBarFaces.find(words[0]);
    if (noted == gBarFaces.end()) return run.Fail("no face of " + words[0] + " was noted");
    int64_t now = 0;
    const bool found = WaitFor(3000, [&] {
        Settle(run.program, 1);
        now = BarFaceLightness(run, words[0], ok);
        if (!ok) return false;
        if (words[1] == "lighter") return now > noted->second;
        if (words[1] == "darker") return now < noted->second;
        return now == noted->second;
    });
    EXPECT_TRUE(found) << "the face of " << words[0] << " is " << now << ", noted " << noted->second << ", not "
                       << words[1];
}

int WindowHeight(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r.bottom - r.top;
}

// The heights the bars had before their row grip was dragged, by command.
std::map<int32_t, int> gBarHeightsBefore;

// "command dy": at a side, a real press on the bottom strip of the bar holding the command (the customised bar's
// row grip), moved dy pixels down (up when negative) in steps and released; the bar then has more (fewer) rows.
void BarGripDragStep(TRun& run, const std::string& argument) {
    std::istringstream in(argument);
    int32_t command = 0;
    int dy = 0;
    in >> command >> dy;
    HWND bar = BandBarOf(run, command);
    if (!bar) return run.Fail("no bar of the band has command " + std::to_string(command));
    RECT r{};
    GetWindowRect(bar, &r);
    const int before = r.bottom - r.top;
    gBarHeightsBefore[command] = before;
    const POINT at{(r.left + r.right) / 2, r.bottom - 2};
    HWND desktop = GetDesktopWindow();
    apptest::MouseTo(desktop, at);
    Settle(run.program, 1);
    apptest::MouseTo(desktop, at, MOUSEEVENTF_LEFTDOWN);
    for (int step = 1; step <= 6; ++step) apptest::MouseTo(desktop, POINT{at.x, at.y + dy * step / 6});
    Settle(run.program, 1);
    apptest::MouseTo(desktop, POINT{at.x, at.y + dy}, MOUSEEVENTF_LEFTUP);
    int now = 0;
    const bool sized = WaitFor(3000, [&] {
        Settle(run.program, 1);
        bar = BandBarOf(run, command);
        now = bar ? WindowHeight(bar) : 0;
        return dy > 0 ? now > before : now < before;
    });
    EXPECT_TRUE(sized) << "the bar is " << now << " pixels high, it was " << before;
}

// "command": the bar holding the command is as high as before its row grip was dragged.
void BarHeightBackStep(TRun& run, const std::string& argument) {
    const int32_t command = std::atoi(argument.c_str());
    const auto before = gBarHeightsBefore.find(command);
    if (before == gBarHeightsBefore.end()) return run.Fail("no row grip of the bar with " + argument + " was dragged");
    int now = 0;
    const bool back = WaitFor(3000, [&] {
        HWND bar = BandBarOf(run, command);
        now = bar ? WindowHeight(bar) : 0;
        return now == before->second;
    });
    EXPECT_TRUE(back) << "the bar is " << now << " pixels high, not " << before->second << " as before";
}

void BarsHiddenStep(TRun& run, const std::string&) {
    Settle(run.program);
    // The Control Board's own header bars are not the band's.
    for (HWND bar : Children(run.program.main, "TCommandBar")) {
        char parent[64] = {};
        GetClassNameA(GetParent(bar), parent, sizeof parent);
        EXPECT_STRNE(parent, "TCommandBarBand") << "a command bar of the band still shows";
    }
}

// ==== side panels
// The Control Board shows beside the document area, not over it, with the headings map.
// "" or "2": one board showing the headings map, or a board at each side of the document area.
void BoardShownStep(TRun& run, const std::string& argument) {
    Settle(run.program);
    const std::vector<HWND> boards = Children(run.program.main, "TControlBoard");
    if (boards.empty()) return run.Fail("no Control Board shows");
    RECT area{};
    GetWindowRect(run.program.client, &area);
    if (argument == "2") {
        if (boards.size() != 2) return run.Fail("expected a board at each side, found " + std::to_string(boards.size()));
        int left = 0, right = 0;
        for (HWND board : boards) {
            RECT r{};
            GetWindowRect(board, &r);
            left += r.right <= area.left;
            right += r.left >= area.right;
        }
        EXPECT_TRUE(left == 1 && right == 1) << "the boards are not one at each side of the document area";
        return;
    }
    EXPECT_FALSE(Children(boards.front(), "TDocMap").empty()) << "the board shows no headings map";
    RECT board{};
    GetWindowRect(boards.front(), &board);
    EXPECT_TRUE(board.right <= area.left || board.left >= area.right) << "the board overlaps the document area";
}

void BoardHiddenStep(TRun& run, const std::string&) {
    Settle(run.program);
    EXPECT_TRUE(Children(run.program.main, "TControlBoard").empty()) << "the Control Board still shows";
}

// "row": a real click on the text of that shown row of the headings map.
void MapClickStep(TRun& run, const std::string& argument) {
    Settle(run.program);
    const std::vector<HWND> maps = Children(run.program.main, "TDocMap");
    if (maps.empty()) return run.Fail("no headings map shows");
    DWORD_PTR answer = 0;
    const UINT query = RegisterWindowMessageA(kDocMapRowPointMessage);
    if (!SendMessageTimeoutA(maps.front(), query, static_cast<WPARAM>(std::atoi(argument.c_str())), 0,
                             SMTO_ABORTIFHUNG, 5000, &answer) ||
        static_cast<LRESULT>(answer) == -1)
        return run.Fail("the map shows no row " + argument);
    POINT at{static_cast<short>(LOWORD(answer)), static_cast<short>(HIWORD(answer))};
    ClientToScreen(maps.front(), &at);
    ClickScreen(run, at);
}

// The map's first row holds a heading with a sub-heading: its expand box, the row's first ink, is 9 pixels square at
// 96 dpi, scaled to the screen's and kept odd.
void MapBoxStep(TRun& run, const std::string&) {
    Settle(run.program);
    const std::vector<HWND> maps = Children(run.program.main, "TDocMap");
    if (maps.empty()) return run.Fail("no headings map shows");
    RECT map{};
    GetWindowRect(maps.front(), &map);
    InflateRect(&map, -2, -2);
    const TShot shot = Capture(map);
    const std::vector<RECT> lines = InkLines(shot, map);
    if (lines.empty()) return run.Fail("the map shows no ink");
    const std::vector<RECT> blobs = InkBlobs(shot, lines.front());
    if (blobs.empty()) return run.Fail("the map's first row shows no ink");
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    const int side = (9 * dpi / 96) | 1;
    EXPECT_EQ(blobs.front().right - blobs.front().left, side) << "the expand box's width at " << dpi << " dpi";
    EXPECT_EQ(blobs.front().bottom - blobs.front().top, side) << "the expand box's height at " << dpi << " dpi";
}

// The client point on a shown row's text of the headings map, false when it shows no such row.
bool MapRowPoint(HWND map, int32_t row, POINT& at) {
    DWORD_PTR answer = 0;
    const UINT query = RegisterWindowMessageA(kDocMapRowPointMessage);
    if (!SendMessageTimeoutA(map, query, static_cast<WPARAM>(row), 0, SMTO_ABORTIFHUNG, 5000, &answer) ||
        static_cast<LRESULT>(answer) == -1)
        return false;
    at = {static_cast<short>(LOWORD(answer)), static_cast<short>(HIWORD(answer))};
    return true;
}

// "row drop [esc]": the user presses the row's heading in the headings map and drags it, with the real pointer, to
// the boundary before row drop (the row count: after the last row), and lets go there; with "esc", Esc is
// pressed before letting go.
void MapDragStep(TRun& run, const std::string& argument) {
    Settle(run.program);
    const std::vector<HWND> maps = Children(run.program.main, "TDocMap");
    if (maps.empty()) return run.Fail("no headings map shows");
    const std::vector<std::string> words = Words(argument);
    if (words.size() != 2 && !(words.size() == 3 && words[2] == "esc"))
        return run.Fail("map-drag wants a row and a drop row, then \"esc\" or nothing");
    POINT from{}, first{}, second{};
    if (!MapRowPoint(maps.front(), std::atoi(words[0].c_str()), from) || !MapRowPoint(maps.front(), 0, first) ||
        !MapRowPoint(maps.front(), 1, second))
        return run.Fail("the map shows too few rows for " + argument);
    const int32_t height = second.y - first.y;
    POINT to{from.x, first.y - height / 2 + std::atoi(words[1].c_str()) * height + 1};
    ClientToScreen(maps.front(), &from);
    ClientToScreen(maps.front(), &to);
    HWND desktop = GetDesktopWindow();
    apptest::MouseTo(desktop, from);
    Settle(run.program, 1);
    apptest::MouseTo(desktop, from, MOUSEEVENTF_LEFTDOWN);
    for (int step = 1; step <= 8; ++step)
        apptest::MouseTo(desktop, POINT{from.x, from.y + (to.y - from.y) * step / 8});
    Settle(run.program, 1);
    if (words.size() == 3) {
        apptest::KeyEvent(VK_ESCAPE, false);
        apptest::KeyEvent(VK_ESCAPE, true);
        Settle(run.program, 1);
        GUITHREADINFO info{sizeof info};
        GetGUIThreadInfo(GetWindowThreadProcessId(maps.front(), nullptr), &info);
        EXPECT_EQ(info.hwndCapture, nullptr) << "the map still holds the mouse after Esc";
    }
    apptest::MouseTo(desktop, to, MOUSEEVENTF_LEFTUP);
    Settle(run.program, 3);
}

// "dragged/target" (display names): in the Style dialog's tree, the user presses the dragged style's name and
// drags it, with the real pointer, onto the target's name, and lets go there.
void StyleTreeDragStep(TRun& run, const std::string& argument) {
    if (!run.dialog) return run.Fail("no dialog");
    const size_t slash = argument.find('/');
    if (slash == std::string::npos) return run.Fail("style-tree-drag wants two style names, \"dragged/target\"");
    POINT ends[2]{};
    const std::string names[2] = {argument.substr(0, slash), argument.substr(slash + 1)};
    const UINT query = RegisterWindowMessageA(kStyleTreeLinePointMessage);
    for (int i = 0; i < 2; ++i) {
        const ATOM atom = GlobalAddAtomA(names[i].c_str());
        DWORD_PTR answer = 0;
        const bool asked =
            SendMessageTimeoutA(run.dialog, query, atom, 0, SMTO_ABORTIFHUNG, 5000, &answer) != 0;
        GlobalDeleteAtom(atom);
        if (!asked || static_cast<LRESULT>(answer) == -1) return run.Fail("the tree shows no \"" + names[i] + "\"");
        ends[i] = {static_cast<short>(LOWORD(answer)), static_cast<short>(HIWORD(answer))};
        ClientToScreen(run.dialog, &ends[i]);
    }
    HWND desktop = GetDesktopWindow();
    apptest::MouseTo(desktop, ends[0]);
    Settle(run.program, 1);
    apptest::MouseTo(desktop, ends[0], MOUSEEVENTF_LEFTDOWN);
    for (int step = 1; step <= 8; ++step)
        apptest::MouseTo(desktop, POINT{ends[0].x + (ends[1].x - ends[0].x) * step / 8,
                                        ends[0].y + (ends[1].y - ends[0].y) * step / 8});
    Settle(run.program, 1);
    apptest::MouseTo(desktop, ends[1], MOUSEEVENTF_LEFTUP);
    Settle(run.program, 2);
}

// "name style/base" (display names): in the file's style list that style is based on that one.
void FileStyleBaseStep(TRun& run, const std::string& argument) {
    const size_t space = argument.find(' '), slash = argument.find('/');
    if (space == std::string::npos || slash == std::string::npos || slash < space)
        return run.Fail("file-style-base wants a file and \"style/base\"");
    const std::string name = argument.substr(space + 1, slash - space - 1), base = argument.substr(slash + 1);
    CheckRowFile(run, argument.substr(0, space), [&](TDoc& d) -> std::string {
        const TStyleList& styles = d.GetStyles();
        const TStyle* style = styles.StyleAt(styles.IndexOfDisplayName(name));
        if (!style) return "the file has no style " + name;
        const std::string seen = styles.DisplayNameOf(style->Base);
        return seen == base ? "" : name + " is based on " + seen + ", not " + base;
    });
}

// "row": the pointer comes to rest on that row's heading in the headings map, without a click; "-1": it rests on
// the map below its rows.
void MapHoverStep(TRun& run, const std::string& argument) {
    Settle(run.program);
    const std::vector<HWND> maps = Children(run.program.main, "TDocMap");
    if (maps.empty()) return run.Fail("no headings map shows");
    POINT at{};
    const int32_t row = std::atoi(argument.c_str());
    if (row < 0) {
        RECT r{};
        GetClientRect(maps.front(), &r);
        at = {r.right / 2, r.bottom - 10};
    } else if (!MapRowPoint(maps.front(), row, at)) {
        return run.Fail("the map shows no row " + argument);
    }
    ClientToScreen(maps.front(), &at);
    apptest::MouseTo(GetDesktopWindow(), at);
    Settle(run.program, 2);
}

// "name text": the file's main text begins with the text (its first paragraph).
void FileFirstStep(TRun& run, const std::string& argument) {
    const size_t space = argument.find(' ');
    if (space == std::string::npos) return run.Fail("file-first wants a file and a text");
    const std::string name = argument.substr(0, space), text = argument.substr(space + 1);
    CheckRowFile(run, name, [&](TDoc& d) {
        return apptest::ParText(d, 0).rfind(std::wstring(text.begin(), text.end()), 0) == 0
                   ? "" : name + " begins with another text";
    });
}

// "name a/b#/c": the file's main-text paragraphs in order, by their text up to the first character that is not a
// letter or space, "#" after one that ends a section.
void FileParsStep(TRun& run, const std::string& argument) {
    const size_t space = argument.find(' ');
    if (space == std::string::npos) return run.Fail("file-pars wants a file and the paragraphs");
    const std::string name = argument.substr(0, space), expected = argument.substr(space + 1);
    CheckRowFile(run, name, [&](TDoc& d) -> std::string {
        std::string seen;
        for (int32_t p = 0; p <= d.GetStoryLastPar(stMain); ++p) {
            const std::wstring text = apptest::ParText(d, p);
            if (p > 0) seen += '/';
            for (const wchar_t c : text) {
                if (!iswalpha(c) && c != L' ') break;
                seen += static_cast<char>(c);
            }
            if (d.GetPar(p)->GetEndingSection()) seen += '#';
        }
        return seen == expected ? "" : "the paragraphs of " + name + " are " + seen + ", not " + expected;
    });
}

// The find pane's answer to one of its registered messages, -1 when no pane shows.
LRESULT AskFindPane(TRun& run, const char* message, WPARAM wParam, HWND* pane = nullptr) {
    const std::vector<HWND> panes = Children(run.program.main, "TFindPanel");
    if (panes.empty()) return -1;
    if (pane) *pane = panes.front();
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutA(panes.front(), RegisterWindowMessageA(message), wParam, 0, SMTO_ABORTIFHUNG, 5000,
                             &answer))
        return -1;
    return static_cast<LRESULT>(answer);
}

// "count": the find pane has searched the active document through and lists that many hits (the search runs in
// idle slices, so the step waits for it a while).
void FindHitsStep(TRun& run, const std::string& argument) {
    Settle(run.program);
    LRESULT hits = -1;
    for (int i = 0; i < 100 && hits != std::atoi(argument.c_str()); ++i) {
        hits = AskFindPane(run, kFindPaneStateMessage, 0);
        if (hits != std::atoi(argument.c_str())) Sleep(100);
    }
    EXPECT_EQ(hits, std::atoi(argument.c_str())) << "the find pane's hits";
}

// The active document shows the find pane's hits highlighted.
void FindHighlightStep(TRun& run, const std::string&) {
    Settle(run.program);
    LRESULT shown = 0;
    for (int i = 0; i < 50 && shown != 1; ++i) {
        shown = AskFindPane(run, kFindPaneStateMessage, 1);
        if (shown != 1) Sleep(100);
    }
    EXPECT_EQ(shown, 1) << "the document does not show the find pane's hits";
}

// "index": a real click on that hit's link in the find pane's results (they show a second after the last change).
void FindHitClickStep(TRun& run, const std::string& argument) {
    Settle(run.program);
    HWND pane = nullptr;
    LRESULT point = -1;
    for (int i = 0; i < 50 && point == -1; ++i) {
        point = AskFindPane(run, kFindHitPointMessage, static_cast<WPARAM>(std::atoi(argument.c_str())), &pane);
        if (point == -1) Sleep(100);
    }
    if (point == -1 || !pane) return run.Fail("the find pane lists no hit " + argument);
    POINT at{static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))};
    ClientToScreen(pane, &at);
    ClickScreen(run, at);
}

// "class row": the program's shown list of that window class (a side pane's list) and the row; fails the run
// and gives null when no such list shows.
HWND ShownListRow(TRun& run, const std::string& argument, int& row) {
    Settle(run.program);
    const size_t space = argument.find(' ');
    const std::string className = argument.substr(0, space);
    row = space == std::string::npos ? 0 : std::atoi(argument.c_str() + space + 1);
    HWND list = nullptr;
    for (HWND found : Children(run.program.main, className))
        if (IsWindowVisible(found)) list = found;
    if (!list) {
        run.Fail("no " + className + " shows");
        return nullptr;
    }
    // A pane made a moment ago gets its document, and so its rows, from the next interface refresh: a person
    // waits until the row is there.
    WaitFor(5000, [&] {
        DWORD_PTR count = 0;
        SendMessageTimeoutA(list, LB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 5000, &count);
        return static_cast<LRESULT>(count) != LB_ERR && static_cast<int>(count) > row;
    });
    return list;
}

// "class row": a click on that row of the program's shown list of that window class.
void ListRowClickStep(TRun& run, const std::string& argument) {
    int row = 0;
    HWND list = ShownListRow(run, argument, row);
    if (!list) return;
    // A pane that has just opened may still be placed by its board: a person clicks where the list has come to rest.
    RECT was{};
    GetWindowRect(list, &was);
    WaitFor(3000, [&] {
        Sleep(150);
        RECT now{};
        GetWindowRect(list, &now);
        const bool still = EqualRect(&now, &was);
        was = now;
        return still;
    });
    const std::string className = argument.substr(0, argument.find(' '));
    DWORD_PTR height = 0, top = 0;
    SendMessageTimeoutA(list, LB_GETITEMHEIGHT, 0, 0, SMTO_ABORTIFHUNG, 5000, &height);
    SendMessageTimeoutA(list, LB_GETTOPINDEX, 0, 0, SMTO_ABORTIFHUNG, 5000, &top);
    if (height == 0) return run.Fail(className + " has no rows");
    const int rowHeight = static_cast<int>(height);
    POINT at{10, static_cast<LONG>((row - static_cast<int>(top)) * rowHeight + rowHeight / 2)};
    ClientToScreen(list, &at);
    ClickScreen(run, at);
}

// "class pixels": the rows of the program's shown list of that window class are that many pixels high, and its
// height holds whole rows.
void ListRowHeightStep(TRun& run, const std::string& argument) {
    const std::vector<std::string> words = Words(argument);
    if (words.size() != 2) return run.Fail("list-row-height wants a class and a height");
    int row = 0;
    HWND list = ShownListRow(run, words[0], row);
    if (!list) return;
    DWORD_PTR height = 0;
    SendMessageTimeoutA(list, LB_GETITEMHEIGHT, 0, 0, SMTO_ABORTIFHUNG, 5000, &height);
    EXPECT_EQ(std::atoi(words[1].c_str()), static_cast<int>(height)) << "the rows' height";
    RECT client{};
    GetClientRect(list, &client);
    if (height > 0) EXPECT_EQ(0, client.bottom % static_cast<int>(height)) << "the list shows part of a row";
}

// "class row RRGGBB": that row of the program's shown list of that window class is painted on that colour (read
// near its right end, where no text reaches).
void ListRowColorStep(TRun& run, const std::string& argument) {
    const std::vector<std::string> words = Words(argument);
    if (words.size() != 3) return run.Fail("list-row-color wants a class, a row and a colour");
    int row = 0;
    HWND list = ShownListRow(run, words[0] + " " + words[1], row);
    if (!list) return;
    RECT item{};
    DWORD_PTR answer = static_cast<DWORD_PTR>(LB_ERR);
    SendMessageTimeoutA(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item),
                        SMTO_ABORTIFHUNG, 5000, &answer);
    if (static_cast<LRESULT>(answer) == LB_ERR) return run.Fail("the list has no row " + words[1]);
    POINT at{item.right - 6, (item.top + item.bottom) / 2};
    ClientToScreen(list, &at);
    const uint32_t want = static_cast<uint32_t>(std::strtoul(words[2].c_str(), nullptr, 16));
    const auto same = [](uint32_t a, uint32_t b) {
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 2) return false;
        return true;
    };
    uint32_t got = 0;
    WaitFor(kRefillMs, [&] {
        got = Capture(RECT{at.x, at.y, at.x + 1, at.y + 1}).At(at.x, at.y);
        return same(got, want);
    });
    EXPECT_TRUE(same(got, want)) << "row " << row << " shows " << std::hex << got << " instead of " << want;
}

// "class row": the pointer comes to rest on that row of the program's shown list of that window class; row -1:
// on the middle of the document area instead.
void ListRowHoverStep(TRun& run, const std::string& argument) {
    int row = 0;
    HWND list = ShownListRow(run, argument, row);
    if (!list) return;
    POINT at{};
    if (row < 0) {
        RECT r{};
        GetWindowRect(run.program.client, &r);
        at = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    } else {
        RECT item{};
        DWORD_PTR answer = static_cast<DWORD_PTR>(LB_ERR);
        SendMessageTimeoutA(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item),
                            SMTO_ABORTIFHUNG, 5000, &answer);
        if (static_cast<LRESULT>(answer) == LB_ERR) return run.Fail("the list has no row " + std::to_string(row));
        at = {item.left + 10, (item.top + item.bottom) / 2};
        ClientToScreen(list, &at);
    }
    apptest::MouseTo(GetDesktopWindow(), POINT{at.x - 1, at.y});
    Settle(run.program, 1);
    apptest::MouseTo(GetDesktopWindow(), at);
    Settle(run.program, 2);
}

// "class row": a real double click on that row of the program's shown list of that window class.
void ListRowDoubleClickStep(TRun& run, const std::string& argument) {
    int row = 0;
    if (HWND list = ShownListRow(run, argument, row)) DoubleClickListItem(run, list, row);
}

// Button i of a document bar's window as a screen point: kind 0 its centre, 1 its Close mark, 2 the
// "More..." button, 3 inside its far end, 4 inside its near end.
bool DocBarPoint(HWND bar, size_t i, LPARAM kind, POINT& at) {
    const UINT query = RegisterWindowMessageA(kDocBarButtonCentreMessage);
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutA(bar, query, i, kind, SMTO_ABORTIFHUNG, 5000, &answer) ||
        static_cast<LRESULT>(answer) == -1)
        return false;
    at = POINT{static_cast<short>(LOWORD(answer)), static_cast<short>(HIWORD(answer))};
    ClientToScreen(bar, &at);
    return true;
}

// The document bar's shown buttons, each as a screen point.
std::vector<POINT> DocBarButtons(TRun& run) {
    std::vector<POINT> buttons;
    const std::vector<HWND> bars = Children(run.program.main, "TDocBar");
    if (bars.empty()) return buttons;
    for (POINT at{}; buttons.size() < 200 && DocBarPoint(bars.front(), buttons.size(), 0, at);) buttons.push_back(at);
    return buttons;
}

// "count": the document bar shows that many buttons (within 3 s: a close just asked for may still be on its way).
void DocBarButtonsStep(TRun& run, const std::string& argument) {
    const size_t wanted = static_cast<size_t>(std::atoi(argument.c_str()));
    WaitFor(3000, [&] {
        Settle(run.program);
        return DocBarButtons(run).size() == wanted;
    });
    EXPECT_EQ(DocBarButtons(run).size(), wanted);
}

// "index": a real click on that button of the document bar.
void DocBarClickStep(TRun& run, const std::string& argument) {
    Settle(run.program);
    const std::vector<POINT> buttons = DocBarButtons(run);
    const size_t i = static_cast<size_t>(std::atoi(argument.c_str()));
    if (i >= buttons.size()) return run.Fail("the document bar shows no button " + argument);
    ClickScreen(run, buttons[i]);
}
// "[side]": the document bar lies in the band's last slot: no other shown bar of the band stands after it (right
// of it at the top; below it with "side"). A band too short for its bars is first paged on with its forward button,
// clicked for real, until the slot shows.
void DocBarInBandStep(TRun& run, const std::string& argument) {
    Settle(run.program, 2);
    for (int click = 0; click < 32 && Children(run.program.main, "TDocBar").empty(); ++click) {
        const std::vector<HWND> bands = Children(run.program.main, "TCommandBarBand");
        if (bands.empty()) break;
        RECT band{};
        GetWindowRect(bands.front(), &band);
        const POINT forward = argument == "side" ? POINT{(band.left + band.right) / 2, band.bottom - 12}
                                                 : POINT{band.right - 12, (band.top + band.bottom) / 2};
        ClickScreen(run, forward);
        Settle(run.program, 1);
    }
    const std::vector<HWND> bars = Children(run.program.main, "TDocBar");
    if (bars.empty()) return run.Fail("no document bar");
    HWND slot = GetParent(bars.front());
    HWND band = slot ? GetParent(slot) : nullptr;
    if (ClassOf(slot) != "TCommandBar" || ClassOf(band) != "TCommandBarBand")
        return run.Fail("the document bar is not in the band");
    EXPECT_TRUE(IsWindowVisible(slot) && IsWindowVisible(bars.front())) << "the document bar's slot is hidden";
    RECT own{};
    GetWindowRect(slot, &own);
    for (HWND bar : Children(band, "TCommandBar")) {
        if (bar == slot || GetParent(bar) != band || !IsWindowVisible(bar)) continue;
        RECT r{};
        GetWindowRect(bar, &r);
        EXPECT_TRUE(argument == "side" ? r.top < own.top : r.left < own.left)
            << "a bar stands after the document bar's slot";
    }
}

// "count [click index | more]": the pointer rests on the document bar in the band until its slot's pop-up opens
// with that many document buttons; then a real click on that button of the pop-up, or on its "More...".
void DocBarPopupStep(TRun& run, const std::string& argument) {
    Settle(run.program);
    std::istringstream in(argument);
    size_t wanted = 0;
    std::string what;
    int index = 0;
    in >> wanted >> what;
    if (what == "click") in >> index;
    const std::vector<HWND> bars = Children(run.program.main, "TDocBar");
    if (bars.empty()) return run.Fail("no document bar");
    RECT r{};
    GetWindowRect(GetParent(bars.front()), &r);
    const POINT rest{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    HWND desktop = GetDesktopWindow();
    apptest::MouseTo(desktop, POINT{rest.x - 2, rest.y});
    HWND popupBar = nullptr;
    WaitFor(4000, [&] {
        apptest::MouseTo(desktop, rest);
        for (HWND popup : ShownTopWindows(run, "TExtCommandBarForm"))
            for (HWND bar : Children(popup, "TDocBar"))
                if (IsWindowVisible(bar)) popupBar = bar;
        return popupBar != nullptr;
    });
    if (!popupBar) return run.Fail("the document bar's pop-up does not open");
    auto centre = [&](size_t i, LPARAM kind, POINT& at) { return DocBarPoint(popupBar, i, kind, at); };
    size_t count = 0;
    for (POINT at{}; centre(count, 0, at);) ++count;
    EXPECT_EQ(count, wanted) << "buttons on the document bar's pop-up";
    if (what.empty()) return;
    POINT at{};
    if (!centre(static_cast<size_t>(index), what == "more" ? 2 : 0, at))
        return run.Fail("the document bar's pop-up shows no " + what);
    // Along the slot onto the pop-up, as a hand would.
    apptest::MouseTo(desktop, POINT{at.x, rest.y});
    Settle(run.program, 1);
    ClickScreen(run, at);
}

// "index [click]": the pointer rests on that button of the document bar and then on its Close mark; with "click"
// a real click on the mark.
void DocBarCloseStep(TRun& run, const std::string& argument) {
    Settle(run.program);
    const std::vector<HWND> bars = Children(run.program.main, "TDocBar");
    if (bars.empty()) return run.Fail("no document bar shows");
    std::istringstream in(argument);
    int index = -1;
    std::string click;
    in >> index >> click;
    POINT centre{}, mark{};
    if (index < 0 || !DocBarPoint(bars.front(), static_cast<size_t>(index), 0, centre) ||
        !DocBarPoint(bars.front(), static_cast<size_t>(index), 1, mark))
        return run.Fail("the document bar shows no button " + argument);
    apptest::MouseTo(GetDesktopWindow(), centre);
    Settle(run.program, 1);
    apptest::MouseTo(GetDesktopWindow(), mark);
    Settle(run.program, 2);
    if (click == "click") ClickScreen(run, mark);
}

// The document bar in the slot's open pop-up, nil when none shows.
HWND DocBarPopupBar(const TRun& run) {
    for (HWND popup : ShownTopWindows(run, "TExtCommandBarForm"))
        for (HWND bar : Children(popup, "TDocBar"))
            if (IsWindowVisible(bar)) return bar;
    return nullptr;
}

// The point 60 pixels from the document bar's side that faces the document area, level with at.
POINT BeyondDocBar(TRun& run, HWND bar, POINT at, int by) {
    RECT r{}, client{};
    GetWindowRect(bar, &r);
    GetWindowRect(run.program.client, &client);
    if (r.bottom <= client.top + 1) return {at.x, r.bottom + by};
    if (r.top >= client.bottom - 1) return {at.x, r.top - by};
    if (r.right <= client.left + 1) return {r.right + by, at.y};
    return {r.left - by, at.y};
}

// A real drag with the left button from start to end in small steps; with a picture name, the screen is taken
// while the button is still down; with esc, Esc comes before the release.
void DragOnScreen(TRun& run, POINT start, POINT end, const std::string& picture, bool esc) {
    HWND desktop = GetDesktopWindow();
    apptest::MouseTo(desktop, start);
    Settle(run.program, 1);
    apptest::MouseTo(desktop, start, MOUSEEVENTF_LEFTDOWN);
    Settle(run.program, 1);
    for (int step = 1; step <= 12; ++step) {
        apptest::MouseTo(desktop,
                         POINT{start.x + (end.x - start.x) * step / 12, start.y + (end.y - start.y) * step / 12});
        Sleep(30);
    }
    RestPointerAt(run, end);
    Settle(run.program, 2);
    if (!picture.empty()) PictureStep(run, picture);
    if (esc && !PressChord(run, "Esc")) return;
    apptest::MouseTo(desktop, end, MOUSEEVENTF_LEFTUP);
    Settle(run.program, 3);
}

// "dy [esc] [hold name]": the middle button pressed in the middle of the view and held while the pointer goes dy
// pixels down from there (up when negative); with "hold name" a picture is taken while it is held, with "esc" Esc
// comes right after the press. While held beyond the dead zone the view scrolls on; after Esc the view stays as it
// was; after the release it rests.
void MiddleScrollStep(TRun& run, const std::string& argument) {
    Settle(run.program);
    std::istringstream in(argument);
    int dy = 0;
    in >> dy;
    bool esc = false;
    std::string word, picture;
    while (in >> word) {
        if (word == "esc") esc = true;
        else if (word == "hold") in >> picture;
    }
    HWND doc = ActiveDocWindow(run);
    if (!doc) return run.Fail("no document window");
    const RECT view = ViewOnScreen(doc);
    const POINT origin{(view.left + view.right) / 2, (view.top + view.bottom) / 2 - dy / 2};
    const POINT end{origin.x, origin.y + dy};
    HWND desktop = GetDesktopWindow();
    apptest::MouseTo(desktop, origin);
    Settle(run.program, 2);
    const TShot before = Capture(view);
    apptest::MouseTo(desktop, origin, MOUSEEVENTF_MIDDLEDOWN);
    Settle(run.program, 1);
    if (esc && !PressChord(run, "Esc")) return;
    for (int step = 1; step <= 6; ++step) {
        apptest::MouseTo(desktop, POINT{origin.x, origin.y + dy * step / 6});
        Sleep(30);
    }
    Sleep(600);
    Settle(run.program, 2);
    if (!picture.empty()) PictureStep(run, picture);
    const TShot held = Capture(view);
    // The caret blinks where the view rests: its rectangle is no movement of the view.
    RECT caret{};
    if (CaretOnScreen(run, caret)) InflateRect(&caret, 1, 1);
    // Two pixels a tick: a loaded machine may take a while for the next one, as a person would wait to see it move.
    const bool moving = WaitFor(esc ? 300 : 3000, [&] {
        Settle(run.program, 1);
        return DifferencesOutside(held, Capture(view), caret) > 0;
    });
    apptest::MouseTo(desktop, end, MOUSEEVENTF_MIDDLEUP);
    Settle(run.program, 3);
    const TShot released = Capture(view);
    Sleep(300);
    Settle(run.program, 1);
    if (CaretOnScreen(run, caret)) InflateRect(&caret, 1, 1);
    EXPECT_EQ(DifferencesOutside(released, Capture(view), caret), 0) << "the view moves on after the release";
    if (esc) {
        EXPECT_FALSE(moving) << "the view moves after Esc";
        EXPECT_EQ(DifferencesOutside(before, released, caret), 0) << "Esc did not leave the view as it was";
    } else {
        EXPECT_TRUE(moving) << "the view does not scroll while the button is held";
        EXPECT_GT(Differences(before, released), 0) << "the view did not move";
    }
}

// "dx dy [esc] [hold name]": the floating picture selected, then pressed at its middle and dragged by (dx, dy);
// with "hold name" a picture is taken while the button is held, with "esc" Esc comes before the release.
// The floating picture (the first dark square of the view at least 40 pixels wide) clicked to select it; its middle
// on the screen, false when the view shows none.
bool SelectFloatingPicture(TRun& run, POINT& centre) {
    Settle(run.program);
    HWND doc = ActiveDocWindow(run);
    if (!doc) {
        run.Fail("no document window");
        return false;
    }
    RECT view = ViewOnScreen(doc), frame{};
    GetWindowRect(run.program.main, &frame);
    IntersectRect(&view, &view, &frame);
    const TShot shot = Capture(view);
    RECT box{};
    for (int y = view.top; y < view.bottom && IsRectEmpty(&box); ++y) {
        int length = 0;
        for (int x = view.left; x < view.right; ++x) {
            length = IsDark(shot.At(x, y)) ? length + 1 : 0;
            if (length >= 40 && !IsDark(shot.At(x + 1, y))) {
                box = RECT{x - length + 1, y, x + 1, y + 1};
                break;
            }
        }
    }
    if (IsRectEmpty(&box)) {
        run.Fail("the view shows no picture");
        return false;
    }
    while (box.bottom < view.bottom && IsDark(shot.At(box.left + 2, box.bottom))) ++box.bottom;
    HWND desktop = GetDesktopWindow();
    centre = POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    apptest::MouseTo(desktop, centre);
    Settle(run.program, 1);
    apptest::MouseTo(desktop, centre, MOUSEEVENTF_LEFTDOWN);
    apptest::MouseTo(desktop, centre, MOUSEEVENTF_LEFTUP);
    Settle(run.program, 2);
    Sleep(GetDoubleClickTime() + 50);  // the next press is not a double click
    return true;
}

// "[right]": the floating picture selected; with "right", then right-clicked at its middle (its context menu).
void SelectFloatingPictureStep(TRun& run, const std::string& argument) {
    POINT centre{};
    if (!SelectFloatingPicture(run, centre) || argument != "right") return;
    HWND desktop = GetDesktopWindow();
    apptest::MouseTo(desktop, centre, MOUSEEVENTF_RIGHTDOWN);
    apptest::MouseTo(desktop, centre, MOUSEEVENTF_RIGHTUP);
    Settle(run.program, 4);
}

void DragFloatingPictureStep(TRun& run, const std::string& argument) {
    std::istringstream in(argument);
    int dx = 0, dy = 0;
    std::string word, picture;
    bool esc = false;
    if (!(in >> dx >> dy)) return run.Fail("drag-floating-picture needs dx and dy");
    while (in >> word) {
        if (word == "esc") esc = true;
        else if (word == "hold") in >> picture;
    }
    POINT centre{};
    if (!SelectFloatingPicture(run, centre)) return;
    DragOnScreen(run, centre, POINT{centre.x + dx, centre.y + dy}, picture, esc);
}

// "name word": the first picture of the file is a floating one anchored in the paragraph holding the word.
void FilePictureAnchorStep(TRun& run, const std::string& argument) {
    const std::vector<std::string> words = Words(argument);
    if (words.size() != 2) return run.Fail("file-picture-anchor wants a file and a text");
    CheckRowFile(run, words[0], [&](TDoc& d) -> std::string {
        auto* shape = d.Shapes.Count() > 0 ? dynamic_cast<TShape*>(static_cast<TObject*>(d.Shapes[0])) : nullptr;
        if (!shape) return words[0] + " holds no picture";
        if (shape->Props->LayoutKind == lkInline) return "the picture is inline, not floating";
        const int32_t par = ParHolding(d, words[0], words[1], false);
        if (par < 0) return words[0] + " lacks \"" + words[1] + "\"";
        return ShapeAnchorParIndex(shape) == par ? "" : "the picture is not anchored in the paragraph holding \"" + words[1] + "\"";
    });
}

// "from to [esc] [hold name]": a real drag of a document bar's button. from: a button's index, or "pN" for the
// N-th button of the slot's open pop-up; to: the same, ending 4 pixels inside the button's far end (right or
// bottom), or its near end with "<" after it; "far": 60 pixels into the document area. With "hold name" a picture
// is taken while the button is held; with "esc", Esc is pressed before the release.
void DocBarDragStep(TRun& run, const std::string& argument) {
    Settle(run.program);
    std::istringstream in(argument);
    std::string from, to, word, picture;
    bool esc = false;
    in >> from >> to;
    while (in >> word) {
        if (word == "esc") esc = true;
        else if (word == "hold") in >> picture;
    }
    const std::vector<HWND> bars = Children(run.program.main, "TDocBar");
    if (bars.empty()) return run.Fail("no document bar");
    auto locate = [&](std::string what, LPARAM kind, POINT& at) {
        HWND bar = bars.front();
        if (!what.empty() && what[0] == 'p') {
            bar = DocBarPopupBar(run);
            what.erase(0, 1);
        }
        if (!what.empty() && what.back() == '<') {
            kind = 4;
            what.pop_back();
        }
        return bar && DocBarPoint(bar, static_cast<size_t>(std::atoi(what.c_str())), kind, at);
    };
    POINT start{}, end{};
    if (!locate(from, 0, start)) return run.Fail("the document bar shows no button " + from);
    if (to == "far") end = BeyondDocBar(run, bars.front(), start, 60);
    else if (!locate(to, 3, end)) return run.Fail("the document bar shows no button " + to);
    DragOnScreen(run, start, end, picture, esc);
}

// The arguments of the edge drags: "pixels [esc] [hold name]".
struct TEdgeDragArgs {
    int by = 0;
    bool esc = false;
    std::string picture;
};

TEdgeDragArgs ParseEdgeDrag(const std::string& argument) {
    TEdgeDragArgs a;
    std::istringstream in(argument);
    std::string word;
    in >> a.by;
    while (in >> word) {
        if (word == "hold") in >> a.picture;
        if (word == "esc") a.esc = true;
    }
    return a;
}

// "pixels [esc] [hold name]": the document bar's edge that faces the document area (the outer strip of a top or
// bottom bar, the inner edge of a side bar) dragged that many pixels towards the document area; with "esc", Esc is
// pressed before the release.
void DocBarEdgeDragStep(TRun& run, const std::string& argument) {
    Settle(run.program);
    const auto [by, esc, picture] = ParseEdgeDrag(argument);
    const std::vector<HWND> bars = Children(run.program.main, "TDocBar");
    if (bars.empty()) return run.Fail("no document bar");
    RECT r{}, client{};
    GetWindowRect(bars.front(), &r);
    GetWindowRect(run.program.client, &client);
    const POINT mid{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    POINT edge{};
    if (r.bottom <= client.top + 1) edge = {mid.x, r.bottom - 1};
    else if (r.top >= client.bottom - 1) edge = {mid.x, r.top};
    else if (r.right <= client.left + 1) edge = {r.right - 1, mid.y};
    else edge = {r.left, mid.y};
    const POINT beyond = BeyondDocBar(run, bars.front(), edge, 60);
    const POINT end{edge.x + (beyond.x - edge.x) * by / 60, edge.y + (beyond.y - edge.y) * by / 60};
    DragOnScreen(run, edge, end, picture, esc);
}

// The Control Board's width before its inner edge was last dragged; -1 before any drag.
int gBoardWidthBefore = -1;

// "pixels [esc] [hold name]": the first Control Board's inner edge (the one facing the document area) dragged that
// many pixels towards the document area; with "esc", Esc is pressed before the release.
void BoardEdgeDragStep(TRun& run, const std::string& argument) {
    Settle(run.program);
    const auto [by, esc, picture] = ParseEdgeDrag(argument);
    const std::vector<HWND> boards = Children(run.program.main, "TControlBoard");
    if (boards.empty()) return run.Fail("no Control Board shows");
    RECT r{}, client{};
    GetWindowRect(boards.front(), &r);
    GetWindowRect(run.program.client, &client);
    gBoardWidthBefore = r.right - r.left;
    const int y = (r.top + r.bottom) / 2;
    const bool left = r.right <= client.left + 1;
    const POINT edge = left ? POINT{r.right - 1, y} : POINT{r.left, y};
    DragOnScreen(run, edge, POINT{edge.x + (left ? by : -by), y}, picture, esc);
}

// "pixels": the first Control Board is that many pixels wider than before its edge was dragged (0: as wide).
void BoardWidthChangeStep(TRun& run, const std::string& argument) {
    if (gBoardWidthBefore < 0) return run.Fail("no board edge was dragged");
    const int wanted = gBoardWidthBefore + std::atoi(argument.c_str());
    int width = 0;
    WaitFor(2000, [&] {
        Settle(run.program);
        const std::vector<HWND> boards = Children(run.program.main, "TControlBoard");
        if (boards.empty()) return false;
        RECT r{};
        GetWindowRect(boards.front(), &r);
        width = r.right - r.left;
        return width == wanted;
    });
    EXPECT_EQ(width, wanted) << "the Control Board's width";
}

// "rows": the document bar is rows rows thick (rows × 26 + 5 pixels at 96 dpi): high at the top or bottom, wide at
// a side.
void DocBarThicknessStep(TRun& run, const std::string& argument) {
    const int rows = std::atoi(argument.c_str());
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    const int wanted = rows * (26 * dpi / 96) + 5;
    int thickness = 0;
    WaitFor(2000, [&] {
        Settle(run.program);
        const std::vector<HWND> bars = Children(run.program.main, "TDocBar");
        if (bars.empty()) return false;
        RECT r{}, client{};
        GetWindowRect(bars.front(), &r);
        GetWindowRect(run.program.client, &client);
        const bool side = r.right <= client.left + 1 || r.left >= client.right - 1;
        thickness = side ? r.right - r.left : r.bottom - r.top;
        return thickness == wanted;
    });
    EXPECT_EQ(thickness, wanted) << "the document bar's thickness";
}

// "row": the pointer rests on that row of the Selection pane; -1: on the middle of the document area instead.
void SelRowHoverStep(TRun& run, const std::string& argument) {
    Settle(run.program);
    const int row = std::atoi(argument.c_str());
    POINT at{};
    if (row < 0) {
        RECT r{};
        GetWindowRect(run.program.client, &r);
        at = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    } else {
        const std::vector<HWND> panes = Children(run.program.main, "TSelPanel");
        if (panes.empty()) return run.Fail("no Selection pane shows");
        DWORD_PTR answer = 0;
        const UINT query = RegisterWindowMessageA(kSelPanelRowPointMessage);
        if (!SendMessageTimeoutA(panes.front(), query, static_cast<WPARAM>(row), 0, SMTO_ABORTIFHUNG, 5000, &answer) ||
            static_cast<LRESULT>(answer) == -1)
            return run.Fail("the Selection pane shows no row " + argument);
        at = {static_cast<short>(LOWORD(answer)), static_cast<short>(HIWORD(answer))};
        ClientToScreen(panes.front(), &at);
    }
    apptest::MouseTo(GetDesktopWindow(), POINT{at.x - 1, at.y});
    Settle(run.program, 1);
    apptest::MouseTo(GetDesktopWindow(), at);
    Settle(run.program, 2);
}

// "row [double]": a real click (or two, a double click) on that row of the Selection pane.
void SelRowClickStep(TRun& run, const std::string& argument) {
    Settle(run.program);
    std::istringstream in(argument);
    int row = -1;
    std::string twice;
    in >> row >> twice;
    const std::vector<HWND> panes = Children(run.program.main, "TSelPanel");
    if (panes.empty()) return run.Fail("no Selection pane shows");
    DWORD_PTR answer = 0;
    const UINT query = RegisterWindowMessageA(kSelPanelRowPointMessage);
    if (!SendMessageTimeoutA(panes.front(), query, static_cast<WPARAM>(row), 0, SMTO_ABORTIFHUNG, 5000, &answer) ||
        static_cast<LRESULT>(answer) == -1)
        return run.Fail("the Selection pane shows no row " + argument);
    POINT at{static_cast<short>(LOWORD(answer)), static_cast<short>(HIWORD(answer))};
    ClientToScreen(panes.front(), &at);
    HWND desktop = GetDesktopWindow();
    apptest::MouseTo(desktop, at);
    Settle(run.program, 1);
    for (int press = 0; press < (twice == "double" ? 2 : 1); ++press) {
        apptest::MouseTo(desktop, at, MOUSEEVENTF_LEFTDOWN);
        apptest::MouseTo(desktop, at, MOUSEEVENTF_LEFTUP);
    }
    Settle(run.program, 2);
}

// A real click on the centre of that part of a scroll bar, as the bar itself names it.
void ClickScrollBarPart(TRun& run, HWND bar, const std::string& part, const std::string& barName) {
    const UINT query = RegisterWindowMessageA(kScrollPartCentreMessage);
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutA(bar, query, static_cast<WPARAM>(std::atoi(part.c_str())), 0, SMTO_ABORTIFHUNG, 5000,
                             &answer) ||
        static_cast<LRESULT>(answer) == -1)
        return run.Fail(barName + " shows no part " + part);
    POINT at{static_cast<short>(LOWORD(answer)), static_cast<short>(HIWORD(answer))};
    ClientToScreen(bar, &at);
    ClickScreen(run, at);
}

// "part": a real click on that part of the headings map's horizontal scroll bar (0 left arrow, 3 right arrow).
void MapScrollPartStep(TRun& run, const std::string& argument) {
    Settle(run.program);
    const std::vector<HWND> maps = Children(run.program.main, "TDocMap");
    if (maps.empty()) return run.Fail("no headings map shows");
    HWND bar = nullptr;
    for (HWND child : Children(maps.front(), "TScrollBarEx")) {
        RECT r;
        GetClientRect(child, &r);
        if (IsWindowVisible(child) && r.right > r.bottom) bar = child;
    }
    if (!bar) return run.Fail("the headings map shows no horizontal scroll bar");
    ClickScrollBarPart(run, bar, argument, "the map's horizontal scroll bar");
}

// "which [click]": the pointer rests on the Control Board's small button (0 settings, 1 help, 2 close); with
// "click" a real click on it.
void BoardButtonStep(TRun& run, const std::string& argument) {
    Settle(run.program);
    const std::vector<HWND> boards = Children(run.program.main, "TControlBoard");
    if (boards.empty()) return run.Fail("no Control Board shows");
    std::istringstream in(argument);
    int which = -1;
    std::string click;
    in >> which >> click;
    DWORD_PTR answer = 0;
    const UINT query = RegisterWindowMessageA(kBoardButtonCentreMessage);
    if (!SendMessageTimeoutA(boards.front(), query, static_cast<WPARAM>(which), 0, SMTO_ABORTIFHUNG, 5000, &answer) ||
        static_cast<LRESULT>(answer) == -1)
        return run.Fail("the board has no small button " + argument);
    POINT at{static_cast<short>(LOWORD(answer)), static_cast<short>(HIWORD(answer))};
    ClientToScreen(boards.front(), &at);
    if (click == "click") return ClickScreen(run, at);
    apptest::MouseTo(GetDesktopWindow(), POINT{at.x - 1, at.y});
    Settle(run.program, 1);
    apptest::MouseTo(GetDesktopWindow(), at);
    Settle(run.program, 2);
}
// ==== side panels: end

// ---- the shell's small windows: the instances report's links, the browse buttons, the full list previews

// "link": a real click on that link of the status bar's instances report (1 the count, 4 the close mark).
void StatusLinkStep(TRun& run, const std::string& argument) {
    HWND bar = FindWindowExA(run.program.main, nullptr, "TStatusBar", nullptr);
    if (!bar) return run.Fail("no status bar");
    const UINT query = RegisterWindowMessageA(kContextPanelLinkCentreMessage);
    DWORD_PTR answer = static_cast<DWORD_PTR>(-1);
    WaitFor(kRefillMs, [&] {
        Settle(run.program, 1);
        return SendMessageTimeoutA(bar, query, static_cast<WPARAM>(std::atoi(argument.c_str())), 0,
                                   SMTO_ABORTIFHUNG, 5000, &answer) &&
               static_cast<LRESULT>(answer) != -1;
    });
    if (static_cast<LRESULT>(answer) == -1) return run.Fail("the status bar shows no instances link " + argument);
    POINT at{static_cast<short>(LOWORD(answer)), static_cast<short>(HIWORD(answer))};
    ClientToScreen(bar, &at);
    ClickScreen(run, at);
}

// "id": a real click on that link of the main window's largest shown hyper-box report (a side pane's).
// The link's centre on the screen in the main window's largest shown report (a report refills a moment after a
// change); fails the run and gives false when no report shows the link.
bool ReportLinkPoint(TRun& run, const std::string& argument, POINT& at) {
    const UINT query = RegisterWindowMessageA(kHyperBoxLinkCentreMessage);
    HWND box = nullptr;
    DWORD_PTR answer = static_cast<DWORD_PTR>(-1);
    WaitFor(kRefillMs, [&] {
        Settle(run.program, 1);
        box = nullptr;
        LONG area = 0;
        for (HWND found : Children(run.program.main, "THyperBox")) {
            RECT r;
            GetWindowRect(found, &r);
            const LONG a = (r.right - r.left) * (r.bottom - r.top);
            if (IsWindowVisible(found) && a > area) {
                area = a;
                box = found;
            }
        }
        return box && SendMessageTimeoutA(box, query, static_cast<WPARAM>(std::atoi(argument.c_str())), 0,
                                          SMTO_ABORTIFHUNG, 5000, &answer) &&
               static_cast<LRESULT>(answer) != -1;
    });
    if (!box) {
        run.Fail("no report shows");
        return false;
    }
    if (static_cast<LRESULT>(answer) == -1) {
        run.Fail("the report shows no link " + argument);
        return false;
    }
    at = POINT{static_cast<short>(LOWORD(answer)), static_cast<short>(HIWORD(answer))};
    ClientToScreen(box, &at);
    return true;
}

void ReportLinkStep(TRun& run, const std::string& argument) {
    POINT at{};
    if (!ReportLinkPoint(run, argument, at)) return;
    ClickScreen(run, at);
    // The click waits in the program's input queue behind the messages Settle sends: give it time to be taken,
    // so the next link is asked for where the report shows it after this click's refill, not before.
    Sleep(300);
    Settle(run.program, 2);
}

// "id": the pointer comes to rest on that link of the largest shown report, as a user's would to read its hint.
void ReportHoverStep(TRun& run, const std::string& argument) {
    POINT at{};
    if (!ReportLinkPoint(run, argument, at)) return;
    apptest::MouseTo(GetDesktopWindow(), POINT{at.x - 2, at.y});
    Settle(run.program, 1);
    apptest::MouseTo(GetDesktopWindow(), at);
    Settle(run.program, 2);
}

// The active document window's vertical scroll bar: of its own-drawn bars, the tall one.
HWND VerticalScrollBar(const TRun& run) {
    HWND doc = ActiveDocWindow(run);
    if (!doc) return nullptr;
    for (HWND bar : Children(doc, "TScrollBarEx")) {
        RECT r;
        GetClientRect(bar, &r);
        if (r.bottom > r.right) return bar;
    }
    return nullptr;
}

// "part": a real click on that part of the document window's vertical scroll bar (4 previous, 5 the browse
// object, 6 next).
void ScrollPartStep(TRun& run, const std::string& argument) {
    Settle(run.program);
    HWND bar = VerticalScrollBar(run);
    if (!bar) return run.Fail("the document window shows no vertical scroll bar");
    ClickScrollBarPart(run, bar, argument, "the vertical scroll bar");
}

// The program's shown top-level window of that class, nil when none shows within the time.
HWND ShownPopupOfClass(const TRun& run, const std::string& className, int milliseconds) {
    HWND found = nullptr;
    WaitFor(milliseconds, [&] {
        for (HWND popup : ProgramPopups(run))
            if (ClassOf(popup) == className) found = popup;
        return found != nullptr;
    });
    return found;
}

// "class": a window of that class shows (a pop-up that has no caption to find it by); it becomes the window later
// steps look in, without being brought to the front: a window that never takes the activation keeps it so.
void PopupShowsStep(TRun& run, const std::string& className) {
    HWND popup = ShownPopupOfClass(run, className, 5000);
    if (!popup) return run.Fail("no " + className + " showed");
    run.dialog = popup;
    Settle(run.program, 2);
}

void PopupGoneStep(TRun& run, const std::string& className) {
    Settle(run.program, 2);
    const bool gone = WaitFor(3000, [&] { return ShownPopupOfClass(run, className, 0) == nullptr; });
    EXPECT_TRUE(gone) << "a " << className << " still shows";
}

// "class": a real click on the middle of the program's shown window of that class.
void PopupClickStep(TRun& run, const std::string& className) {
    HWND popup = ShownPopupOfClass(run, className, 5000);
    if (!popup) return run.Fail("no " + className + " showed");
    ClickCentre(run, popup);
}

// "rows": the window the row works in shows that many rows of buttons (items asked for by their command).
void PopupBarRowsStep(TRun& run, const std::string& argument) {
    if (!run.dialog) return run.Fail("no window");
    Settle(run.program);
    std::vector<LONG> rows;
    const UINT query = RegisterWindowMessageA(kBarItemCentreMessage);
    for (HWND bar : Children(run.dialog, "TCommandBar"))
        for (int command = 4230; command <= 4242; ++command) {
            DWORD_PTR answer = 0;
            if (!SendMessageTimeoutA(bar, query, static_cast<WPARAM>(command), 0, SMTO_ABORTIFHUNG, 5000, &answer) ||
                static_cast<LRESULT>(answer) == -1)
                continue;
            const LONG y = static_cast<short>(HIWORD(answer));
            if (std::find(rows.begin(), rows.end(), y) == rows.end()) rows.push_back(y);
        }
    EXPECT_EQ(rows.size(), static_cast<size_t>(std::atoi(argument.c_str()))) << "rows of browse buttons";
}

// "row": the pointer rests on the middle of that row of the dialog's gallery (its list with the tallest rows), as
// a user's would on a thumbnail.
void DialogListHoverStep(TRun& run, const std::string& argument) {
    if (!run.dialog) return run.Fail("no dialog");
    Settle(run.program);
    HWND gallery = nullptr;
    DWORD_PTR tallest = 0;
    for (HWND list : Children(run.dialog, "ListBox")) {
        DWORD_PTR height = 0;
        SendMessageTimeoutA(list, LB_GETITEMHEIGHT, 0, 0, SMTO_ABORTIFHUNG, 5000, &height);
        if (height > tallest) {
            tallest = height;
            gallery = list;
        }
    }
    if (!gallery) return run.Fail("the dialog has no list");
    RECT item{};
    if (SendMessageA(gallery, LB_GETITEMRECT, static_cast<WPARAM>(std::atoi(argument.c_str())),
                     reinterpret_cast<LPARAM>(&item)) == LB_ERR)
        return run.Fail("the gallery has no row " + argument);
    POINT at{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    ClientToScreen(gallery, &at);
    HWND desktop = GetDesktopWindow();
    apptest::MouseTo(desktop, POINT{at.x - 4, at.y - 4});
    Settle(run.program, 1);
    apptest::MouseTo(desktop, at);
    Settle(run.program, 3);
}

// "n": the main window's largest shown hyper-box report (a side pane's) shows at least n dark pixels: its text.
void ReportInkStep(TRun& run, const std::string& n) {
    Settle(run.program, 4);
    HWND box = nullptr;
    LONG area = 0;
    for (HWND found : Children(run.program.main, "THyperBox")) {
        RECT r;
        GetWindowRect(found, &r);
        const LONG a = (r.right - r.left) * (r.bottom - r.top);
        if (a > area) {
            area = a;
            box = found;
        }
    }
    if (!box) return run.Fail("no report shows");
    RECT r;
    GetWindowRect(box, &r);
    const int want = std::max(1, std::atoi(n.c_str()));
    int dark = 0;
    WaitFor(3000, [&] {
        dark = DarkPixels(Capture(r), r);
        return dark >= want;
    });
    EXPECT_GE(dark, want) << "the report shows too little";
}
// ==== the shell's small windows: end

}  // namespace

// Another program on the clipboard (ScenarioClipboardSteps.cpp).
void ClipboardChainBreakStep(TRun& run, const std::string& argument);
void ClipboardPutStep(TRun& run, const std::string& text);
// The spellcheck folder's verbs (ScenarioSpellcheckSteps.cpp).
void SpellcheckForgetStep(TRun& run, const std::string& name);
void SpellcheckHasStep(TRun& run, const std::string& argument);
void SpellcheckLacksStep(TRun& run, const std::string& name);

namespace {

const TVerb kVerbs[] = {
    {"board-shown", BoardShownStep},
    {"board-hidden", BoardHiddenStep},
    {"map-click", MapClickStep},
    {"map-drag", MapDragStep},
    {"map-hover", MapHoverStep},
    {"file-first", FileFirstStep},
    {"style-tree-drag", StyleTreeDragStep},
    {"file-style-base", FileStyleBaseStep},
    {"docbar-buttons", DocBarButtonsStep},
    {"docbar-in-band", DocBarInBandStep},
    {"docbar-popup", DocBarPopupStep},
    {"docbar-click", DocBarClickStep},
    {"board-button", BoardButtonStep},
    {"sel-row-hover", SelRowHoverStep},
    {"sel-row-click", SelRowClickStep},
    {"map-scroll-part", MapScrollPartStep},
    {"docbar-close", DocBarCloseStep},
    {"docbar-drag", DocBarDragStep},
    {"docbar-edge-drag", DocBarEdgeDragStep},
    {"board-edge-drag", BoardEdgeDragStep},
    {"map-box", MapBoxStep},
    {"board-width-change", BoardWidthChangeStep},
    {"docbar-thickness", DocBarThicknessStep},
    {"folder-holds", FolderHoldsStep},
    {"status-link", StatusLinkStep},
    {"scroll-part", ScrollPartStep},
    {"popup-shows", PopupShowsStep},
    {"popup-gone", PopupGoneStep},
    {"popup-click", PopupClickStep},
    {"popup-bar-rows", PopupBarRowsStep},
    {"dialog-list-hover", DialogListHoverStep},
    {"report-ink", ReportInkStep},
    {"report-link", ReportLinkStep},
    {"report-hover", ReportHoverStep},
    {"find-hits", FindHitsStep},
    {"find-highlight", FindHighlightStep},
    {"find-hit-click", FindHitClickStep},
    {"list-row-click", ListRowClickStep},
    {"list-row-double-click", ListRowDoubleClickStep},
    {"list-row-hover", ListRowHoverStep},
    {"list-row-height", ListRowHeightStep},
    {"list-row-color", ListRowColorStep},
    {"zip-holds", ZipHoldsStep},
    {"ruler-shown", RulersShownStep},
    {"ruler-click", RulerClickStep},
    {"symbol-cell", SymbolCellStep},
    {"double-click-word", DoubleClickWordStep},
    {"drag-word-to-other", DragWordToOtherStep},
    {"drag-files-in", DragFilesInStep},
    {"drag-word-to-docbar", DragWordToDocBarStep},
    {"drag-cell-border", DragCellBorderStep},
    {"drag-picture-corner", DragPictureCornerStep},
    {"drag-floating-picture", DragFloatingPictureStep},
    {"middle-scroll", MiddleScrollStep},
    {"select-floating-picture", SelectFloatingPictureStep},
    {"file-picture-anchor", FilePictureAnchorStep},
    {"dialog-shows", DialogShowsStep},
    {"dialog-list-shows", DialogListShowsStep},
    {"no-template", NoTemplateStep},
    {"no-document", NoDocumentStep},
    {"ruler-drag-indent", RulerDragIndentStep},
    {"file-indented", FileIndentedStep},
    {"spell-marks", SpellMarksStep},
    {"right-click-mark", RightClickMarkStep},
    {"menu-bar-even", MenuBarEvenStep},
    {"bar-click", BarClickStep},
    {"bar-hint", BarHintStep},
    {"bar-combo", BarComboStep},
    {"bar-combo-shows", BarComboShowsStep},
    {"band-side", BandSideStep},
    {"band-out", BandOutStep},
    {"band-gone", BandGoneStep},
    {"band-height", BandHeightStep},
    {"bars-hidden", BarsHiddenStep},
    {"bar-drag-off", BarDragOffStep},
    {"bar-lacks", BarLacksStep},
    {"bar-edge-drag", BarEdgeDragStep},
    {"bar-grip-drag", BarGripDragStep},
    {"bar-height-back", BarHeightBackStep},
    {"bar-right-click", BarRightClickStep},
    {"bar-width-back", BarWidthBackStep},
    {"bar-face", BarFaceStep},
    {"bar-combo-edge-drag", BarComboEdgeDragStep},
    {"bar-combo-width", BarComboWidthStep},
    {"bar-combo-drag", BarComboDragStep},
    {"bar-drag-hold", BarDragHoldStep},
    {"bar-drag-release", BarDragReleaseStep},
    {"bar-drop-mark", BarDropMarkStep},
    {"bar-before", BarBeforeStep},
    {"bar-has", BarHasStep},
    {"bar-drop", BarDropStep},
    {"main-size", MainSizeStep},
    {"bar-overflow-click", BarOverflowClickStep},
    {"bar-rich-tooltip", BarRichTooltipStep},
    {"bars-color", BarsColorStep},
    {"bar-bottom-line", BarBottomLineStep},
    {"bar-strip", BarStripStep},
    {"bar-ring", BarRingStep},
    {"bar-mark", BarMarkStep},
    {"palette", PaletteStep},
    {"palette-click", PaletteClickStep},
    {"gui-color-click", GuiColorClickStep},
    {"status-right-click", StatusRightClickStep},
    {"bar-popup-shows", BarPopupShowsStep},
    {"note-marks", NoteMarksStep},
    {"file-never-printed", FileNeverPrintedStep},
    {"file-bold", FileBoldStep},
    {"file-not-bold", FileNotBoldStep},
    {"file-bold-each", FileBoldEachStep},
    {"file-alignment", FileAlignmentStep},
    {"file-tab-stops", FileTabStopsStep},
    {"file-border-sides", FileBorderSidesStep},
    {"file-list-kind", FileListKindStep},
    {"file-section", FileSectionStep},
    {"file-style", FileStyleStep},
    {"file-lacks-style", FileLacksStyleStep},
    {"dialog-click", DialogClickStep},
    {"dialog-list-first", DialogListFirstStep},
    {"dialog-like", DialogLikeStep},
    {"box-says", BoxSaysStep},
    {"dialog-names", DialogNamesStep},
    {"preview-ink", PreviewInkStep},
    {"preview-shade", PreviewShadeStep},
    {"dialog-ink", DialogInkStep},
    {"dialog-ink-grew", DialogInkGrewStep},
    {"dialog-click-beside", DialogClickBesideStep},
    {"dialog-drag", DialogDragStep},
    {"dialog-click-at", DialogClickAtStep},
    {"label-drawable", LabelDrawableStep},
    {"file-has-picture", FileHasPictureStep},
    {"view-changes", ViewChangesStep},
    {"ink-starts-within", InkStartsWithinStep},
    {"menu-checks", MenuChecksStep},
    {"other-window", OtherWindowStep},
    {"windows-side-by-side", WindowsSideBySideStep},
    {"fills-screen", FillsScreenStep},
    {"close-other-window", CloseOtherWindowStep},
    {"click-document", ClickDocumentStep},
    {"click-document-zooms", ClickDocumentZoomsStep},
    {"marlett", MarlettStep},
    {"picture", PictureStep},
    {"unreadable", Unreadable},
    {"ready", ReadyStep},
    {"type", TypeStep},
    {"key", KeyStep},
    {"sleep", SleepStep},
    {"answer", AnswerStep},
    {"questions", QuestionsStep},
    {"no-question", NoQuestionStep},
    {"question-within", QuestionWithinStep},
    {"ended", EndedStep},
    {"start-again", StartAgainStep},
    {"running", RunningStep},
    {"caption", CaptionStep},
    {"shows-text", ShowsTextStep},
    {"ink-lines-at-most", InkLinesAtMostStep},
    {"caret-height-at-least", CaretHeightAtLeastStep},
    {"caret-height-at-most", CaretHeightAtMostStep},
    {"typed-shows", TypedShowsStep},
    {"status", StatusStep},
    {"status-lacks", StatusLacksStep},
    {"status-click", StatusClickStep},
    {"caret-blinks", CaretBlinksStep},
    {"click-word", ClickWordStep},
    {"dialog", DialogStep},
    {"window-closed", WindowClosedStep},
    {"focus-text", FocusTextStep},
    {"dialog-name", DialogNameStep},
    {"dialog-type", DialogTypeStep},
    {"dialog-ok", DialogOkStep},
    {"dialog-file-type", DialogFileTypeStep},
    {"file-format", FileFormatStep},
    {"file-has", FileHasStep},
    {"file-pars", FileParsStep},
    {"file-has-today", FileHasTodayStep},
    {"file-lacks", FileLacksStep},
    {"file-language", FileLanguageStep},
    {"file-holds", FileHoldsStep},
    {"document-holds", DocumentHoldsStep},
    {"document-lacks", DocumentLacksStep},
    {"file-any-story-has", FileAnyStoryHasStep},
    {"file-exists", FileExistsStep},
    {"file-missing", FileMissingStep},
    {"bullet", BulletStep},
    {"right-click-caret", RightClickCaretStep},
    {"right-click-word", RightClickWordStep},
    {"hover-caret", HoverCaretStep},
    {"hint-shows", HintShowsStep},
    {"menu-open", MenuOpenStep},
    {"menu-closed", MenuClosedStep},
    {"library-clip", LibraryClipStep},
    {"documents-file", DocumentsFileStep},
    {"documents-folder", DocumentsFolderStep},
    {"documents-has", DocumentsHasStep},
    {"documents-lacks", DocumentsLacksStep},
    {"clip-listed", ClipListedStep},
    {"clip-double-click", ClipDoubleClickStep},
    {"format-item-listed", FormatItemListedStep},
    {"format-item-double-click", FormatItemDoubleClickStep},
    {"typing-popup", TypingPopupStep},
    {"file-table-rows", FileTableRowsStep},
    {"clipboard-chain-break", ClipboardChainBreakStep},
    {"clipboard-put", ClipboardPutStep},
    {"spellcheck-forget", SpellcheckForgetStep},
    {"spellcheck-has", SpellcheckHasStep},
    {"spellcheck-lacks", SpellcheckLacksStep},
};

}  // namespace

std::vector<HWND> ProgramPopups(const TRun& run) {
    return apptest::ProgramPopups(run.program);
}

HWND ActiveDocWindow(const TRun& run) {
    return run.program.client ? apptest::ActiveChild(run.program) : nullptr;
}

// A window manager gives the program's new window the keyboard focus itself, as the user meets it; without one
// (plain Xvfb) nothing does, and the runner brings the program to the front as a click on it would.
bool Ready(TRun& run) {
    HWND doc = nullptr;
    if (!WaitFor(20000, [&] { return (doc = ActiveDocWindow(run)) != nullptr || !run.program.Running(); }) || !doc)
        return false;
    const bool focused = WaitFor(1500, [&] {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        return GetGUIThreadInfo(run.program.Thread(), &info) && info.hwndFocus == doc &&
               GetForegroundWindow() == run.program.main;
    });
    if (focused) {
        Settle(run.program);
        return true;
    }
    SetForegroundWindow(run.program.main);
    return apptest::WaitForFocus(run.program, doc);
}

void RunStep(TRun& run, const TStep& step) {
    for (const TVerb& verb : kVerbs) {
        if (step.verb == verb.name) {
            verb.run(run, step.argument);
            return;
        }
    }
    run.Fail("no verb \"" + step.verb + "\"");
}

}  // namespace scenario
