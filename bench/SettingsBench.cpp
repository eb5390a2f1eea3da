// Benchmarks of the ini-file settings store: loading a file of 3,000 sections of ten names, refusing a 3 GB
// file by its size, and a chunked string whose count claims two thousand million parts.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

#include "Bench.h"
#include "foundation/files/Files.h"
#include "foundation/settings/IniFile.h"
#include "foundation/files/ProgramFolders.h"

namespace {

// Measures how ini files of three shapes are read: a large regular one, one of excessive size and
// one whose stored count is far above its parts. The files are made in a folder under the temp
// path and opened through ReadIni, which sets the same root that prefixes the section names, so
// that short key names such as S1234 can be looked up. The folder is deleted at the end.
const char kRoot[] = "\\Software\\Velmoran Word Processor\\";

std::unique_ptr<TIniFile> ReadIni(const std::string& name) {
    auto ini = std::make_unique<TIniFile>(name, false);
    ini->SetRoot(kRoot);
    return ini;
}

void RunSettingsBenchmarks() {
    char tmp[MAX_PATH];
    GetTempPathA(MAX_PATH, tmp);
    const std::string folder = std::string(tmp) + "velmoran-bench-settings\\";
    CreateDirectoryA(folder.c_str(), nullptr);

    const std::string many = folder + "many.ini";
    std::string text;
    for (int s = 0; s < 3000; ++s) {
        text += "[" + std::string(kRoot) + "S" + std::to_string(s) + "]\r\n";
        for (int n = 0; n < 10; ++n) text += "N" + std::to_string(n) + "=" + std::to_string(s * 10 + n) + "\r\n";
    }
    SaveStringToFile(many, text);
    Bench("Settings: load an ini file of 30,000 names (per name)", 30000, [&] {
        auto ini = ReadIni(many);
        ini->OpenKey("S1234");
        // Section S1234 holds N5=12345 (1234 * 10 + 5), which lies inside the accepted range and
        // differs from the default of 0.
        gBenchSink = static_cast<uintptr_t>(ini->ReadInteger("N5", 0, 100000, 0));
    });

    // Its first lines a section, then nothing written up to 3 GB.
    const std::string huge = folder + "huge.ini";
    SaveStringToFile(huge, "[" + std::string(kRoot) + "General]\r\nx=1\r\n");
    HANDLE h = CreateFileA(huge.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    LARGE_INTEGER size;
    size.QuadPart = 3LL << 30;
    // Moving the pointer to 3,221,225,472 and setting the end of the file there gives it its size
    // without writing those bytes.
    SetFilePointerEx(h, size, nullptr, FILE_BEGIN);
    SetEndOfFile(h);
    CloseHandle(h);
    bool refused = false;
    // The General section does stand at the start of the file, so not finding it shows that the
    // content was not loaded.
    Bench("Settings: refuse a 3 GB ini file", 1, [&] { refused = !ReadIni(huge)->KeyExists("General"); });

    const std::string damaged = folder + "damaged.ini";
    {
        TIniFile writer(damaged, true);
        writer.SetRoot(kRoot);
        writer.OpenKey("Damaged");
        // Only parts 0 and 1 are written, so a loop that ran to this count would make two thousand
        // million lookups.
        writer.WriteInteger("Count", 2000000000);
        writer.WriteString("0", "first ");
        writer.WriteString("1", "second");
    }
    auto reader = ReadIni(damaged);
    std::string chunked;
    Bench("Settings: a chunked string counting 2,000,000,000", 1,
          [&] { chunked = reader->ReadChunkedString("Damaged", "def"); });
    std::printf("  (the huge file %s; the chunked string \"%s\")\n", refused ? "refused" : "NOT REFUSED",
                chunked.c_str());
    DeleteFolderTree(folder);
}

}  // namespace

VELMORAN_BENCH_GROUP("settings", RunSettingsBenchmarks);
