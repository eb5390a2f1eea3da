// Entry of every test executable: the process start-up the tests rely on, then the tests.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>

#include "foundation/runtime/Startup.h"

namespace {

// A crash ends the run with a message: under Wine an unhandled exception otherwise starts the
// debugger, which waits for ever and hangs the whole test run.
LONG WINAPI ReportCrash(EXCEPTION_POINTERS* info) {
    const EXCEPTION_RECORD* record = info->ExceptionRecord;
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::fprintf(stderr, "\ncrash: exception 0x%08lX at %p in %s.%s\n", record->ExceptionCode,
                 record->ExceptionAddress, test ? test->test_suite_name() : "?", test ? test->name() : "?");
    // The return addresses of the faulting thread, for addr2line (the executable's base is its own).
    static CONTEXT context;
    context = *info->ContextRecord;
    std::fprintf(stderr, "stack (base %p):", static_cast<void*>(GetModuleHandleW(nullptr)));
    for (int frame = 0; frame < 24 && context.Rip; ++frame) {
        std::fprintf(stderr, " %p", reinterpret_cast<void*>(context.Rip));
        DWORD64 base = 0;
        RUNTIME_FUNCTION* entry = RtlLookupFunctionEntry(context.Rip, &base, nullptr);
        if (!entry) {
            context.Rip = *reinterpret_cast<DWORD64*>(context.Rsp);
            context.Rsp += 8;
            continue;
        }
        void* handlerData = nullptr;
        DWORD64 establisher = 0;
        RtlVirtualUnwind(UNW_FLAG_NHANDLER, base, context.Rip, entry, &context, &handlerData, &establisher, nullptr);
    }
    std::fprintf(stderr, "\n");
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

// Each test executable gets its own temporary folder: several run at once, and tests that clean the
// program's temporary files must not delete another executable's files mid-test.
void UseOwnTempFolder() {
    char temp[MAX_PATH + 1] = {};
    char exe[MAX_PATH + 1] = {};
    const DWORD n = GetTempPathA(MAX_PATH + 1, temp);
    if (n == 0 || n > MAX_PATH || GetModuleFileNameA(nullptr, exe, MAX_PATH) == 0) return;
    std::string name = exe;
    name = name.substr(name.find_last_of("\\/") + 1);
    name = name.substr(0, name.find('.'));
    const std::string own = "vtests-" + name;
    std::string current = temp;
    if (!current.empty() && (current.back() == '\\' || current.back() == '/')) current.pop_back();
    // A child the tests start inherits the folder: it must not nest another one inside it.
    if (current.size() >= own.size() && current.compare(current.size() - own.size(), own.size(), own) == 0) return;
    const std::string folder = std::string(temp) + own;
    CreateDirectoryA(folder.c_str(), nullptr);
    if (GetFileAttributesA(folder.c_str()) == INVALID_FILE_ATTRIBUTES) return;
    SetEnvironmentVariableA("TMP", folder.c_str());
    SetEnvironmentVariableA("TEMP", folder.c_str());
}

// A test that leaves a quit in the thread's queue fails, and the quit is taken: otherwise the next
// message loop of the executable, in some later test, ends at once and that test fails instead.
class QuitLeftBehind : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo& test) override {
        MSG msg;
        if (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
            ADD_FAILURE() << test.test_suite_name() << "." << test.name()
                          << " left a quit message in the thread's queue";
    }
};

// The guard's failure is reported with its test: end events reach the listeners in reverse order, so
// the guard, appended after the printer, runs before it.
void GuardQuitMessages() {
    testing::UnitTest::GetInstance()->listeners().Append(new QuitLeftBehind);
}

}  // namespace

int main(int argc, char** argv) {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(&ReportCrash);
    testing::InitGoogleTest(&argc, argv);
    UseOwnTempFolder();
    InitFoundation();
    GuardQuitMessages();
    int result = RUN_ALL_TESTS();
    DoneFoundation();
    return result;
}
