// The single-instance hand-over: the receiver's answers, and documents passed between real processes.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "QuietChild.h"
#include "app/InstanceHandOver.h"
#include "app/RunningInstance.h"
#include "foundation/CommandIds.h"
#include "foundation/program/CmdLineSwitches.h"
#include "foundation/program/CommandLine.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"

namespace {

// The state a receiving main window would report, and what it was asked to do.
struct TStandIn {
    bool terminating = false, enabled = true, busy = false, iconic = false, withoutSettings = false;
    uint8_t mode = imNoFiles;
    int documents = 0;
    bool openSucceeds = true;
    std::vector<std::string> opened;
    std::vector<int32_t> commands;
    int restored = 0, minimised = 0;
};
TStandIn* gStandIn = nullptr;

TInstanceReceiver StandInReceiver() {
    TInstanceReceiver r;
    r.terminating = [] { return gStandIn->terminating; };
    r.instanceMode = [] { return gStandIn->mode; };
    r.mainWindowEnabled = [] { return gStandIn->enabled; };
    r.documentCount = [] { return gStandIn->documents; };
    r.activeDocumentBusy = [] { return gStandIn->busy; };
    r.restoreApplication = [] { ++gStandIn->restored; };
    r.openFile = [](const std::string& path) {
        gStandIn->opened.push_back(path);
        return gStandIn->openSucceeds;
    };
    r.executeCommand = [](int32_t id) { gStandIn->commands.push_back(id); };
    r.applicationIconic = [] { return gStandIn->iconic; };
    r.minimiseApplication = [] { ++gStandIn->minimised; };
    r.startedWithoutSettings = [] { return gStandIn->withoutSettings; };
    return r;
}

intptr_t Request(int code, intptr_t lParam = 0) {
    return HandleSingleInstanceRequest(StandInReceiver(), static_cast<uintptr_t>(code), lParam);
}

// The helper process: a stand-in main window, marked as a running instance, that appends each file it is
// asked to open to a record file. Flags: "m" a modal dialog is open, "s" slow to answer (sleeps first), "i"
// minimised.
const char kHelperArg[] = "--handover-helper=";
std::string gRecordFile;
TStandIn gHelperState;

LRESULT CALLBACK StandInWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != kSingleInstanceMessage) return DefWindowProcA(wnd, msg, wParam, lParam);
    gStandIn = &gHelperState;
    const TStandIn before = gHelperState;
    const intptr_t answer = HandleSingleInstanceRequest(StandInReceiver(), wParam, lParam);
    // What it did, in order: the files it opened and the commands it ran; started minimised ("i"), also
    // restoring and minimising.
    static std::string record;
    const size_t length = record.size();
    if (gHelperState.opened.size() > before.opened.size()) record += gHelperState.opened.back() + "\n";
    for (size_t i = before.commands.size(); i < gHelperState.commands.size(); ++i)
        record += "command " + std::to_string(gHelperState.commands[i]) + "\n";
    if (gHelperState.restored > before.restored && gHelperState.iconic) {
        gHelperState.iconic = false;
        record += "restored\n";
    }
    if (gHelperState.minimised > before.minimised) {
        gHelperState.iconic = true;
        record += "minimised\n";
    }
    if (record.size() != length) SaveStringToFile(gRecordFile, record);
    return answer;
}

struct THelper {
    PROCESS_INFORMATION pi = {};
    HANDLE ready = nullptr, quit = nullptr;
    std::string record;
};

// Starts a helper and waits until its window is up.
bool StartHelper(THelper& h, const std::string& name, const std::string& flags) {
    const std::string events = name + std::to_string(GetCurrentProcessId());
    h.record = GetTempFolder() + "~Vrq" + name + ".txt";
    DeleteFileA(h.record.c_str());
    h.ready = CreateEventA(nullptr, TRUE, FALSE, (events + "ready").c_str());
    h.quit = CreateEventA(nullptr, TRUE, FALSE, (events + "quit").c_str());
    if (!StartQuietChild("--gtest_filter=HandOverHelper.StandInMainWindow " + std::string(kHelperArg) + events + "|" +
                             h.record + "|" + flags,
                         h.pi))
        return false;
    return WaitForSingleObject(h.ready, 60000) == WAIT_OBJECT_0;
}

void StopHelper(THelper& h) {
    SetEvent(h.quit);
    WaitForSingleObject(h.pi.hProcess, 60000);
    CloseHandle(h.pi.hThread);
    CloseHandle(h.pi.hProcess);
    CloseHandle(h.ready);
    CloseHandle(h.quit);
    DeleteFileA(h.record.c_str());
}

std::string Recorded(const THelper& h) {
    std::string s;
    HANDLE f = CreateFileA(h.record.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return s;
    char buf[4096];
    DWORD n = 0;
    while (ReadFile(f, buf, sizeof buf, &n, nullptr) && n > 0) s.append(buf, n);
    CloseHandle(f);
    return s;
}

// Runs the program itself with the given parameters; its exit code, or -1.
struct TProgramWindows {
    DWORD process;
    int closed;
};

// Asks every visible window of the process with a size (its main window, its message box) to close.
BOOL CALLBACK CloseProcessWindow(HWND window, LPARAM data) {
    auto* w = reinterpret_cast<TProgramWindows*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    RECT r;
    if (process == w->process && IsWindowVisible(window) && GetWindowRect(window, &r) && r.right > r.left) {
        PostMessageA(window, WM_CLOSE, 0, 0);
        ++w->closed;
    }
    return TRUE;
}

// Starts the program and waits for its end; a window it shows instead of ending is closed, and counted.
int RunProgram(const std::string& params, int* windowsClosed = nullptr) {
    std::string testsFolder = ProgramFolder();
    testsFolder.pop_back();
    const std::string exe = ExtractFilePath(testsFolder) + "Velmoran.exe";  // the build folder holds both
    std::string cmd = "\"" + exe + "\" " + params;
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return -1;
    TProgramWindows windows{pi.dwProcessId, 0};
    for (int i = 0; i < 1200 && WaitForSingleObject(pi.hProcess, 50) == WAIT_TIMEOUT; ++i)
        EnumWindows(CloseProcessWindow, reinterpret_cast<LPARAM>(&windows));
    WaitForSingleObject(pi.hProcess, 5000);
    if (windowsClosed) *windowsClosed = windows.closed;
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return static_cast<int>(code);
}

DWORD ForegroundLockTimeout() {
    DWORD t = 0;
    SystemParametersInfoA(SPI_GETFOREGROUNDLOCKTIMEOUT, 0, &t, 0);
    return t;
}

void SetForegroundLockTimeout(DWORD t) {
    SystemParametersInfoA(SPI_SETFOREGROUNDLOCKTIMEOUT, 0, reinterpret_cast<void*>(uintptr_t{t}), 0);
}

}  // namespace

TEST(HandOverHelper, StandInMainWindow) {
    std::string arg;
    for (const std::string& p : CmdLineParams())
        if (p.starts_with(kHelperArg)) arg = p.substr(sizeof kHelperArg - 1);
    if (arg.empty()) GTEST_SKIP() << "only run as the helper of the hand-over tests";
    const size_t a = arg.find('|'), b = arg.find('|', a + 1);
    const std::string events = arg.substr(0, a), flags = arg.substr(b + 1);
    gRecordFile = arg.substr(a + 1, b - a - 1);
    gHelperState.enabled = flags.find('m') == std::string::npos;
    gHelperState.iconic = flags.find('i') != std::string::npos;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = StandInWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "VelmoranStandInMainWindow";
    RegisterClassA(&wc);
    HWND wnd = CreateWindowExA(0, wc.lpszClassName, "stand-in", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance,
                               nullptr);
    ASSERT_NE(wnd, nullptr);
    SetPropA(wnd, kInstanceMarker, reinterpret_cast<HANDLE>(1));
    HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, (events + "ready").c_str());
    HANDLE quit = OpenEventA(SYNCHRONIZE, FALSE, (events + "quit").c_str());
    ASSERT_NE(ready, nullptr);
    ASSERT_NE(quit, nullptr);
    SetEvent(ready);
    // "s": answers nothing until told to end. A request still waiting after the bound was not given up on.
    if (flags.find('s') != std::string::npos && WaitForSingleObject(quit, 10000) == WAIT_TIMEOUT)
        SaveStringToFile(gRecordFile, "kept waiting\n");
    while (MsgWaitForMultipleObjects(1, &quit, FALSE, 30000, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    RemovePropA(wnd, kInstanceMarker);
    DestroyWindow(wnd);
    CloseHandle(ready);
    CloseHandle(quit);
}

TEST(HandOver, TheReceiversAnswers) {
    TStandIn s;
    gStandIn = &s;
    struct Case {
        bool enabled;
        int documents;
        bool busy;
        intptr_t canTake;
    } cases[] = {
        {true, 0, false, 1}, {true, 3, false, 1},  {true, 0, true, 1},  // no document: nothing can be busy
        {true, 3, true, 0},  {false, 0, false, 0}, {true, 99, false, 1}, {true, 100, false, 0},
    };
    for (const Case& c : cases) {
        s.enabled = c.enabled;
        s.documents = c.documents;
        s.busy = c.busy;
        EXPECT_EQ(Request(irCanTakeDocuments), c.canTake) << c.enabled << " " << c.documents << " " << c.busy;
    }
    s = TStandIn();
    EXPECT_EQ(Request(irCanTakeDocuments | 0x100), 1);  // only the low byte is the request

    const ATOM atom = GlobalAddAtomA("C:\\Docs\\a.rtf");
    EXPECT_EQ(Request(irOpenFile, atom), 1);
    EXPECT_EQ(Request(irPrintFile, atom), 1);
    EXPECT_EQ(s.commands, (std::vector<int32_t>{kCmdPrintDocument, kCmdCloseActiveDocument}));
    s.openSucceeds = false;
    EXPECT_EQ(Request(irPrintFile, atom), 0);
    EXPECT_EQ(s.commands.size(), 2u);  // nothing printed or closed after a failed open
    EXPECT_EQ(s.opened, (std::vector<std::string>{"C:\\Docs\\a.rtf", "C:\\Docs\\a.rtf", "C:\\Docs\\a.rtf"}));
    GlobalDeleteAtom(atom);
    // A missing or unreadable atom names nothing to open.
    EXPECT_EQ(Request(irOpenFile, 0), 0);
    EXPECT_EQ(Request(irOpenFile, atom), 0);
    EXPECT_EQ(s.opened.size(), 3u);

    EXPECT_EQ(Request(irIsMinimised), 0);
    Request(irMinimise);
    EXPECT_EQ(s.minimised, 1);
    s.iconic = true;
    EXPECT_EQ(Request(irIsMinimised), 1);
    Request(irMinimise);
    EXPECT_EQ(s.minimised, 1);  // already minimised
    Request(irRestore);
    EXPECT_EQ(s.restored, 1);
    EXPECT_EQ(Request(irStartedWithoutSettings), 0);
    s.withoutSettings = true;
    EXPECT_EQ(Request(irStartedWithoutSettings), 1);
    EXPECT_EQ(Request(99), 0);

    // An instance started to print, or ending, refuses everything.
    for (int refusing = 0; refusing < 2; ++refusing) {
        s = TStandIn();
        s.withoutSettings = s.iconic = true;
        if (refusing)
            s.terminating = true;
        else
            s.mode = imPrintFiles;
        const ATOM file = GlobalAddAtomA("C:\\b.rtf");
        for (int code = 0; code <= 6; ++code) EXPECT_EQ(Request(code, code == 2 || code == 3 ? file : 0), 0) << code;
        GlobalDeleteAtom(file);
        EXPECT_TRUE(s.opened.empty());
        EXPECT_EQ(s.restored + s.minimised, 0);
    }
    gStandIn = nullptr;
}

// Without a main form the application takes no documents; the test program has no settings switches.
TEST(HandOver, TheApplicationsOwnAnswers) {
    const TInstanceReceiver r = ApplicationInstanceReceiver();
    EXPECT_EQ(HandleSingleInstanceRequest(r, irCanTakeDocuments, 0), 0);
    EXPECT_EQ(HandleSingleInstanceRequest(r, irStartedWithoutSettings, 0), 0);
    EXPECT_EQ(HandleSingleInstanceRequest(r, irIsMinimised, 0), 0);
    const ATOM atom = GlobalAddAtomA("C:\\a.rtf");
    EXPECT_EQ(HandleSingleInstanceRequest(r, irOpenFile, atom), 0);  // nothing opens files yet
    GlobalDeleteAtom(atom);
}

// This process starts as if with documents on its command line and hands them to a helper.
TEST(HandOver, DocumentsGoToTheInstanceThatCanTakeThem) {
    THelper modal, free;
    ASSERT_TRUE(StartHelper(modal, "HandOverModal", "m"));
    ASSERT_TRUE(StartHelper(free, "HandOverFree", ""));
    const DWORD savedTimeout = ForegroundLockTimeout();
    SetForegroundLockTimeout(4321);

    const std::string tooLong = "C:\\" + std::string(300, 'x') + ".rtf";
    TCommandLine line;
    line.files = {"C:\\Docs\\a.rtf", tooLong, "C:\\Docs\\b.rtf"};
    line.instanceMode = imOpenFiles;
    SetCommandLineForTest(line);
    // The path too long for the protocol stays with this start; the others went to the instance that has no
    // modal dialog open.
    EXPECT_FALSE(HandOverToRunningInstance());
    EXPECT_EQ(CmdLineFiles(), std::vector<std::string>{tooLong});
    EXPECT_EQ(Recorded(free), "C:\\Docs\\a.rtf\nC:\\Docs\\b.rtf\n");
    EXPECT_EQ(Recorded(modal), "");
    EXPECT_EQ(ForegroundLockTimeout(), 4321u);

    line.files = {"C:\\Docs\\c.rtf"};
    SetCommandLineForTest(line);
    EXPECT_TRUE(HandOverToRunningInstance());
    EXPECT_EQ(Recorded(free), "C:\\Docs\\a.rtf\nC:\\Docs\\b.rtf\nC:\\Docs\\c.rtf\n");
    EXPECT_EQ(ForegroundLockTimeout(), 4321u);

    // A document project starts an instance of its own.
    line.files = {"C:\\Docs\\d.rtf", "C:\\Docs\\Set.VDPR"};
    SetCommandLineForTest(line);
    EXPECT_FALSE(HandOverToRunningInstance());
    EXPECT_EQ(CmdLineFiles().size(), 2u);
    EXPECT_EQ(Recorded(free), "C:\\Docs\\a.rtf\nC:\\Docs\\b.rtf\nC:\\Docs\\c.rtf\n");

    SetCommandLineForTest({});
    EXPECT_FALSE(HandOverToRunningInstance());  // no files: nothing to hand over
    SetForegroundLockTimeout(savedTimeout);
    StopHelper(modal);
    StopHelper(free);
}

// Printing: each document is opened, printed and closed, and an instance that was minimised is again.
TEST(HandOver, DocumentsToPrint) {
    THelper minimised;
    ASSERT_TRUE(StartHelper(minimised, "HandOverPrint", "i"));
    TCommandLine line;
    line.files = {"C:\\Docs\\a.rtf", "C:\\Docs\\b.rtf"};
    line.instanceMode = imPrintFiles;
    SetCommandLineForTest(line);
    EXPECT_TRUE(HandOverToRunningInstance());
    EXPECT_EQ(Recorded(minimised),
              "restored\nC:\\Docs\\a.rtf\ncommand 280\ncommand 140\nC:\\Docs\\b.rtf\ncommand 280\ncommand 140\n"
              "minimised\n");
    SetCommandLineForTest({});
    StopHelper(minimised);
}

TEST(HandOver, AnInstanceThatDoesNotAnswerCannotHoldTheStart) {
    THelper slow;
    ASSERT_TRUE(StartHelper(slow, "HandOverSlow", "s"));
    const uint32_t saved = SetInstanceRequestTimeout(200);
    TCommandLine line;
    line.files = {"C:\\Docs\\a.rtf"};
    line.instanceMode = imOpenFiles;
    SetCommandLineForTest(line);
    EXPECT_FALSE(HandOverToRunningInstance());
    EXPECT_EQ(CmdLineFiles(), std::vector<std::string>{"C:\\Docs\\a.rtf"});  // opened by this start
    SetInstanceRequestTimeout(saved);
    SetCommandLineForTest({});
    // Only now is the instance let go: it must not have waited long enough to see this start give up.
    SetEvent(slow.quit);
    WaitForSingleObject(slow.pi.hProcess, 60000);
    EXPECT_EQ(Recorded(slow), "");
    StopHelper(slow);
}

// The program itself, started a second time: it passes its documents and ends; PrintTo never hands over.
TEST(HandOver, TheProgramStartedAgainPassesItsDocumentsAndEnds) {
    THelper running;
    ASSERT_TRUE(StartHelper(running, "HandOverProgram", ""));
    int windows = -1;
    EXPECT_EQ(RunProgram("C:\\Docs\\x.rtf \"C:\\My Docs\\y.rtf\"", &windows), 0);
    EXPECT_EQ(windows, 0);  // the start that handed its documents over showed nothing
    EXPECT_EQ(Recorded(running), "C:\\Docs\\x.rtf\nC:\\My Docs\\y.rtf\n");
    // These start an instance of their own, which shows a window of its own (printing says it is not there).
    EXPECT_EQ(RunProgram("-pt C:\\Docs\\z.rtf Printer", &windows), 0);
    EXPECT_GT(windows, 0);
    EXPECT_EQ(RunProgram("C:\\Docs\\p.vdpr", &windows), 0);
    EXPECT_GT(windows, 0);
    EXPECT_EQ(Recorded(running), "C:\\Docs\\x.rtf\nC:\\My Docs\\y.rtf\n");
    StopHelper(running);
}
