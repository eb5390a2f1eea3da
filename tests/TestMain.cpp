// Entry of every test executable: the process start-up the tests rely on, then the tests.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>

#include "foundation/Startup.h"

namespace {

// A crash ends the run with a message: under Wine an unhandled exception otherwise starts the
// debugger, which waits for ever and hangs the whole test run.
LONG WINAPI ReportCrash(EXCEPTION_POINTERS* info) {
    const EXCEPTION_RECORD* record = info->ExceptionRecord;
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::fprintf(stderr, "\ncrash: exception 0x%08lX at %p in %s.%s\n", record->ExceptionCode,
                 record->ExceptionAddress, test ? test->test_suite_name() : "?", test ? test->name() : "?");
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

int main(int argc, char** argv) {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(&ReportCrash);
    testing::InitGoogleTest(&argc, argv);
    InitFoundation();
    int result = RUN_ALL_TESTS();
    DoneFoundation();
    return result;
}
