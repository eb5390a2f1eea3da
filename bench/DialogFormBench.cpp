// Benchmark of a dialog read from its form resource: 40 controls on two sheets of a page control and the
// button row, created, shown and painted (budget: 30 ms). The "dialog-snapshot" group shows it for a
// while so that a screen capture can look at it.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "Bench.h"
#include "framework/application/App.h"
#include "framework/application/StartupClasses.h"
#include "framework/controls/DriveLists.h"
#include "framework/controls/RangeControls.h"
#include "framework/controls/TabControls.h"
#include "framework/dialogs/FormEx.h"

namespace {

class TBenchDialog : public TStdDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TBenchDialog(TComponent* owner) : TStdDlgForm(owner) {
        // Shown without activation: the benchmark measures our work, not the system's activation.
        SetStayTopmost(true);
    }
};

}  // namespace

const TClassInfo& TBenchDialog::StaticClass() {
    static const TClassInfo info("TBenchDialog", &TStdDlgForm::StaticClass(), FormCreator<TBenchDialog>());
    return info;
}

namespace {

// Made, shown and painted, every window with it.
TBenchDialog* ShowPainted() {
    auto* dialog = NewForm<TBenchDialog>(nullptr);
    dialog->Show();
    RedrawWindow(dialog->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return dialog;
}

void RunDialogFormBenchmarks() {
    RegisterStartupClasses();
    RegisterClassChain(TBenchDialog::StaticClass());
    auto app = std::make_unique<TApp>();
    // Each round is timed from reading to painted; freeing the dialog is not part of it.
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    double best = 1e9;
    for (int round = 0; round < 6; ++round) {
        QueryPerformanceCounter(&start);
        TBenchDialog* dialog = ShowPainted();
        QueryPerformanceCounter(&end);
        gBenchSink = reinterpret_cast<uintptr_t>(dialog->Handle());
        const double ms = 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
        if (round > 0 && ms < best) best = ms;  // the first round warms up
        delete dialog;
        app->ProcessMessages();
    }
    std::printf("%-60s %8.1f ms  (budget 30 ms: %s)\n", "dialog form: 40 controls read, shown, painted", best,
                best < 30 ? "met" : "MISSED");
}

void RunDialogSnapshot() {
    RegisterStartupClasses();
    RegisterClassChain(TBenchDialog::StaticClass());
    auto app = std::make_unique<TApp>();
    std::unique_ptr<TBenchDialog> dialog(ShowPainted());
    // The second sheet, with a drive box and folder list on it, for a look at the rest.
    if (getenv("VELMORAN_SNAPSHOT_SECOND")) {
        auto* pages = static_cast<TPageControl*>(dialog->FindOwnedByName("Pages"));
        auto* sheet = static_cast<TTabSheet*>(dialog->FindOwnedByName("Advanced"));
        auto* drives = new TDriveComboBox(dialog.get());
        auto* folders = new TDirectoryListBox(dialog.get());
        drives->SetParent(sheet);
        folders->SetParent(sheet);
        drives->SetBounds(220, 200, 200, 22);
        folders->SetBounds(220, 226, 200, 60);
        drives->SetDirList(folders);
        folders->SetDirectory("C:\\windows");
        static_cast<TProgressBar*>(dialog->FindOwnedByName("Done"))->SetPosition(40);
        static_cast<TTrackBar*>(dialog->FindOwnedByName("Zoom"))->SetPosition(7);
        pages->SetActivePage(sheet);
    }
    const DWORD until = GetTickCount() + static_cast<DWORD>(getenv("VELMORAN_SNAPSHOT_MS") ? atoi(getenv("VELMORAN_SNAPSHOT_MS")) : 3000);
    while (GetTickCount() < until) {
        app->ProcessMessages();
        Sleep(20);
    }
}

}  // namespace

VELMORAN_BENCH_GROUP("dialogs", RunDialogFormBenchmarks);
static TBenchRegistration gDialogSnapshot("dialog-snapshot", RunDialogSnapshot, true);
