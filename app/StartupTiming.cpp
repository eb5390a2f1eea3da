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
    int idlePasses = 0;
    std::string reportFile;
    std::vector<std::pair<const char*, double>> phases;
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

void NoteLoopMessage(const void* message) {
    TTiming& t = Timing();
    if (!t.active || t.paintSeen || !MainForm() || !MainForm()->HandleAllocated()) return;
    const auto* msg = static_cast<const MSG*>(message);
    if (msg->message != WM_PAINT) return;
    const HWND main = MainForm()->Handle();
    if (msg->hwnd == main || IsChild(main, msg->hwnd)) {
        t.paintSeen = true;
        NoteStartupPhase("first paint message");
    }
}

// The first idle pass after the paint message means the paint is done; a few passes later the program is idle.
void NoteIdlePass() {
    TTiming& t = Timing();
    if (!t.active || !t.paintSeen || ShellState().startingUp) return;
    if (t.firstPaintMs < 0) {
        NoteStartupPhase("painted");
        t.firstPaintMs = ElapsedMs();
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
        for (const auto& [name, ms] : t.phases) std::fprintf(f, "phase %.1f %s\n", ms, name);
        std::fclose(f);
    }
    t.active = false;
    if (MainForm()) MainForm()->Close();
}
