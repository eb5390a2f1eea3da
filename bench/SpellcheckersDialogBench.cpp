// The Spellcheckers & Dictionaries dialog read from its resource over a spellcheck folder of five spellcheckers
// (the Debian set's languages, each with three user dictionaries), filled and painted (target 50 ms).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "Bench.h"
#include "BenchHelpers.h"
#include "dialogs/format/FormatFormClasses.h"
#include "dialogs/options/SpellcheckEditForm.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "framework/application/App.h"
#include "framework/application/StartupClasses.h"
#include "framework/components/ClassRegistry.h"
#include "tools/spelling/SpellcheckManager.h"

namespace {

// Times how long the dialog takes to appear over a folder of made-up spellcheckers. The
// description files and word lists are written first, then each round scans the folder with a new
// manager, and creates, opens, shows and paints the form under the clock. Scanning and tearing
// down stay outside the measured time. The best round is recorded and compared with the target,
// and the folder is deleted.
void RunSpellcheckersDialogBenchmarks() {
    RegisterStartupClasses();
    RegisterFormatFormClasses();
    RegisterClassList({&TSpellcheckEditForm::StaticClass()});
    auto app = std::make_unique<TApp>();
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    // The process id in the name keeps two runs at the same time out of each other's folder.
    const std::string folder = std::string(temp) + "VrqDictsBench" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    for (int language : {1033, 2057, 1031, 1036, 1049}) {
        const std::string base = "L" + std::to_string(language);
        std::string description = "[General]\r\nLanguage=" + std::to_string(language) + "\r\n[Editable Lexicons]\r\nCount=3\r\n";
        for (int k = 1; k <= 3; ++k) {
            // Numbering starts at 1 in both the key and the file name: for 1033 the first line is
            // Lexicon1=L1033_1.tlx, the file written just below.
            description += "Lexicon" + std::to_string(k) + "=" + base + "_" + std::to_string(k) + ".tlx\r\n";
            std::string words;
            for (int w = 0; w < 500; ++w) words += "word" + std::to_string(w) + "\r\n";
            SaveStringToFile(folder + base + "_" + std::to_string(k) + ".tlx", words);
        }
        SaveStringToFile(folder + base + ".vqc", description);
    }
    const char* label = "spellcheckers dialog: 5 spellcheckers, 3 dictionaries each, painted";
    double best = 1e9;
    for (int i = 0; i < 6; ++i) {
        TSpellcheckManager manager(folder);
        manager.ScanSpellcheckers();
        TSpellcheckEditForm* form = nullptr;
        const double ms = TimeOnce([&] {
            form = NewForm<TSpellcheckEditForm>(nullptr);
            form->Open(manager);
            form->Show();
            // RDW_UPDATENOW has the painting done before the call returns, so it falls inside the
            // measured time instead of waiting for the message loop.
            RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        });
        // The first of the six rounds is left out as a warm-up, so the figure is the best of five.
        if (i > 0) best = std::min(best, ms);
        // The form was opened on this round's manager, so it is deleted before the manager goes
        // out of scope.
        delete form;
        // Handles messages still waiting, so they do not run into the next round's time.
        app->ProcessMessages();
    }
    DeleteFolderTree(folder);
    NoteFigure(label, best);
    std::printf("%-60s %8.1f ms  (target 50 ms: %s)\n", label, best, best < 50 ? "met" : "MISSED");
}

}  // namespace

VELMORAN_BENCH_GROUP("dictionaries", RunSpellcheckersDialogBenchmarks);
