// Benchmark of menus built from "_MENU" records with every handle made: a 300-item menu (20 items of
// 14 sub-items each) and the main menu bar "MAIN". Each round builds, makes the handles and frees.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Bench.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuResources.h"

namespace {

void AddRecord(std::vector<uint8_t>& bytes, const std::string& caption, uint32_t command) {
    bytes.push_back(static_cast<uint8_t>(caption.size()));
    bytes.insert(bytes.end(), caption.begin(), caption.end());
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(command >> (8 * i)));
}

int CountItems(const TMenuItem& item) {
    int n = item.GetCount();
    for (int i = 0; i < item.GetCount(); ++i) n += CountItems(*item.GetItem(i));
    return n;
}

void RunMenuBenchmarks() {
    std::vector<uint8_t> bytes;
    for (int top = 0; top < 20; ++top) {
        AddRecord(bytes, "&Menu " + std::to_string(top), 0);
        bytes.push_back(kMenuOpenLevel);
        for (int sub = 0; sub < 14; ++sub) AddRecord(bytes, "Command &" + std::to_string(sub) + "...", 1000 + top * 20 + sub);
        bytes.push_back(kMenuCloseLevel);
    }
    // The pop-up list's hidden window lives while any context menu does, as it does in the program;
    // without this one it would be made and destroyed with each round's menu.
    TPopupMenu anchor(nullptr);
    int items = 0;
    Bench("Menu: 300 items from records, every handle made", 1, [&] {
        TPopupMenu menu(nullptr);
        LoadMenuFromBytes(menu, bytes.data(), static_cast<uint32_t>(bytes.size()));
        gBenchSink = reinterpret_cast<uintptr_t>(menu.Items()->GetHandle());
        items = CountItems(*menu.Items());
    });
    std::printf("  %d items\n", items);
    Bench("Menu: \"MAIN\" from its resource, every handle made", 1, [&] {
        TMainMenu menu(nullptr);
        LoadMenuFromResource(menu, "MAIN");
        gBenchSink = reinterpret_cast<uintptr_t>(menu.RequireHandle());
        items = CountItems(*menu.Items());
    });
    std::printf("  %d items\n", items);
}

}  // namespace

VELMORAN_BENCH_GROUP("menus", RunMenuBenchmarks);
