// Benchmark of the list boxes: 10,000 items put into a list box inside one update of its items, the
// 8-bit list through its strings and the UTF-16 one through its wide list.
#include <windows.h>

#include <cstdio>
#include <string>

#include "Bench.h"
#include "foundation/strings/StringList.h"
#include "framework/controls/ListBox.h"

namespace {

constexpr int kItems = 10000;

void RunListBoxBenchmarks() {
    HWND host = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 400, 400, nullptr, nullptr, GetModuleHandleW(nullptr),
                                nullptr);
    if (!host) {
        std::printf("  (no window could be made: the list boxes are not measured)\n");
        return;
    }
    TStringList items;
    TWideStringList wideItems;
    for (int i = 0; i < kItems; ++i) {
        items.Add("List item number " + std::to_string(i));
        wideItems.Add(L"\u0421\u043F\u0438\u0441\u043E\u043A item " + std::to_wstring(i));
    }
    {
        TListBox list(nullptr);
        list.SetParentWindow(host);
        list.SetBounds(0, 0, 380, 380);
        list.GetHandle();
        Bench("ListBox: 10,000 items in one update", 1, [&] { list.Items().Assign(&items); });
        std::printf("  %d items\n", list.Items().Count());
    }
    {
        TListBoxW list(nullptr);
        list.SetParentWindow(host);
        list.SetBounds(0, 0, 380, 380);
        list.GetHandle();
        Bench("ListBoxW: 10,000 UTF-16 items in one update", 1, [&] { list.SetItemsW(wideItems); });
        std::printf("  %d items\n", list.Items().Count());
    }
    DestroyWindow(host);
}

}  // namespace

VELMORAN_BENCH_GROUP("listbox", RunListBoxBenchmarks);
