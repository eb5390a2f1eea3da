// The start-up figures of the benchmark, measured inside the program so that Wine's own start is left out.
#include "app/StartupTiming.h"

#include <windows.h>
// after <windows.h>
#include <psapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "app/ShellState.h"

namespace {

struct TTiming {
    bool active = false;
    LARGE_INTEGER entry{}, frequency{};
    bool paintSeen = false;
    double firstPaintMs = -1;
    double paintsDoneMs = -1;  // the first message after the paints began that comes with no paint pending
    double firstPaintCpuMs = -1;  // the process's processor time, user and kernel, at the first paint
    int idlePasses = 0;
    std::string reportFile;
    std::vector<std::pair<std::string, double>> phases;
    std::string loopStep;  // the message the loop is handling, a step of its own until the next one comes
};

TTiming& Timing() {
    static TTiming t;
    return t;
}

double ElapsedMs() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart - Timing().entry.QuadPart) * 1000.0 /
           static_cast<double>(Timing().frequency.QuadPart);
}

// Counted in ticks of the system's clock (10 ms under Wine): a figure for the whole start, not for its steps.
double ProcessCpuMs() {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return -1;
    const auto ticks = [](const FILETIME& t) {
        return static_cast<double>(static_cast<uint64_t>(t.dwHighDateTime) << 32 | t.dwLowDateTime);
    };
    return (ticks(kernel) + ticks(user)) / 10000.0;
}

}  // namespace

void NoteProgramEntry() {
    char file[MAX_PATH];
    const DWORD n = GetEnvironmentVariableA("VELMORAN_STARTUP_REPORT", file, sizeof file);
    if (n == 0 || n >= sizeof file) return;
    TTiming& t = Timing();
    t.active = true;
    t.reportFile = file;
    QueryPerformanceFrequency(&t.frequency);
    QueryPerformanceCounter(&t.entry);
}

void NoteStartupPhase(const char* name) {
    TTiming& t = Timing();
    if (t.active && t.firstPaintMs < 0) t.phases.emplace_back(name, ElapsedMs());
}

namespace {

// "loop WM_PAINT TDocForm": the message and the class of its window, so the report shows which window's paint
// or which timer took the time.
std::string LoopStepName(const MSG& msg) {
    char name[64];
    switch (msg.message) {
        case WM_PAINT: std::snprintf(name, sizeof name, "WM_PAINT"); break;
        case WM_TIMER: std::snprintf(name, sizeof name, "WM_TIMER %u", static_cast<unsigned>(msg.wParam)); break;
        case WM_NULL: std::snprintf(name, sizeof name, "WM_NULL"); break;
        case kStartupDoneMessage: std::snprintf(name, sizeof name, "start-up done message"); break;
        default: std::snprintf(name, sizeof name, "message 0x%04X", msg.message); break;
    }
    char windowClass[64] = "";
    if (msg.hwnd) GetClassNameA(msg.hwnd, windowClass, sizeof windowClass);
    return std::string("loop ") + name + (windowClass[0] ? " " : "") + windowClass;
}

}  // namespace

void NoteLoopMessage(const void* message) {
    TTiming& t = Timing();
    if (!t.active || t.firstPaintMs >= 0 || !MainForm() || !MainForm()->HandleAllocated()) return;
    const auto* msg = static_cast<const MSG*>(message);
    if (!t.loopStep.empty()) t.phases.emplace_back(t.loopStep, ElapsedMs());
    else NoteStartupPhase("loop wait");
    t.loopStep = LoopStepName(*msg);
    // Paints go before timers and idle, so the first other message with none pending ends the first paint;
    // the idle pass may come much later behind a loaded machine's timers.
    if (t.paintSeen && t.paintsDoneMs < 0 && msg->message != WM_PAINT && !(GetQueueStatus(QS_PAINT) & QS_PAINT))
        t.paintsDoneMs = ElapsedMs();
    if (t.paintSeen || msg->message != WM_PAINT) return;
    const HWND main = MainForm()->Handle();
    if (msg->hwnd == main || IsChild(main, msg->hwnd)) t.paintSeen = true;
}

void NoteIdleStart() {
    TTiming& t = Timing();
    if (!t.active || t.firstPaintMs >= 0) return;
    if (t.loopStep.empty()) return NoteStartupPhase("loop wait");
    t.phases.emplace_back(t.loopStep, ElapsedMs());
    t.loopStep.clear();
}

// The first idle pass after the paint message means the paint is done; a few passes later the program is idle.
void NoteIdlePass() {
    TTiming& t = Timing();
    if (!t.active || !t.paintSeen || ShellState().startingUp) return;
    if (t.firstPaintMs < 0) {
        NoteStartupPhase("painted");
        t.firstPaintMs = ElapsedMs();
        t.firstPaintCpuMs = ProcessCpuMs();
        if (t.paintsDoneMs < 0) t.paintsDoneMs = t.firstPaintMs;
    }
    if (++t.idlePasses < 3) {
        if (MainForm() && MainForm()->HandleAllocated()) PostMessageA(MainForm()->Handle(), WM_NULL, 0, 0);
        return;
    }
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    if (FILE* f = std::fopen(t.reportFile.c_str(), "w")) {
        std::fprintf(f, "first_paint_ms %.1f\nworking_set_kb %llu\n", t.firstPaintMs,
                     static_cast<unsigned long long>(counters.WorkingSetSize / 1024));
        std::fprintf(f, "paints_done_ms %.1f\n", t.paintsDoneMs);
        std::fprintf(f, "cpu_ms %.1f\n", t.firstPaintCpuMs);
        for (const auto& [name, ms] : t.phases) std::fprintf(f, "phase %.1f %s\n", ms, name.c_str());
        // The entry on the performance counter, so a profile taken meanwhile can be cut into the steps.
        std::fprintf(f, "entry_counter %lld %lld\n", static_cast<long long>(t.entry.QuadPart),
                     static_cast<long long>(t.frequency.QuadPart));
        std::fclose(f);
    }
    t.active = false;
    if (MainForm()) MainForm()->Close();
}
