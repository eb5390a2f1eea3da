// Benchmarks of resolving a key stroke: the key-to-command lookup with 30 override records, and a whole unbound
// one-stroke key through ExecuteHotKey in a document with 100 styles, 50 symbol keys and 40 value keys.
#include <cstdio>
#include <string>
#include <vector>

#include "Bench.h"
#include "commands/CommandServices.h"
#include "document/services/DocServices.h"
#include "commands/hotkeys/HotKeyManager.h"
#include "document/Doc.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"

namespace {
// Read by the activeDoc answer installed below. It is set only during the benchmark and goes back
// to null before the local document is destroyed.
TDoc* gHotKeyDoc = nullptr;

void RunHotKeyBenchmarks() {
    THotKeyManager& m = HotKeyManager();
    // The overrides are put back at the end, while the symbol and value key lists are simply
    // emptied. The count check near the end also expects the symbol list to start empty.
    const std::vector<uint8_t> savedOverrides = m.Overrides;
    // 30 commands with keys of their own, two each
    for (int i = 0; i < 30; ++i)
        m.StoreOverride(200000 + i, {HotKeyCode(7, 'A' + i % 26, 0x70 + i % 12), HotKeyCode(3, 0x70 + i % 12)});
    std::vector<uint32_t> codes = m.BuiltinKeys;
    const size_t bound = codes.size();
    // The original size is fixed beforehand because the loop appends to the vector it counts;
    // comparing against codes.size() would never end.
    for (size_t i = 0; i < bound; ++i) codes.push_back(HotKeyCode(6, 'A' + i % 26, '0' + i % 10));  // unbound
    Bench("Hot keys: FindCommandOfKey, built-in codes and as many unbound, 30 records (per lookup)",
          static_cast<long>(codes.size()), [&] {
              uintptr_t sum = 0;
              for (uint32_t code : codes) sum += static_cast<uintptr_t>(m.FindCommandOfKey(code));
              gBenchSink = sum;
          });

    TDoc doc(true);
    TStyleList& styles = doc.GetStyles();
    for (int i = 0; i < 100; ++i) {
        auto* style = new TStyle(&styles);
        style->Name = style->DisplayName = "Style " + std::to_string(i);
        // Only the first 20 styles get a key, 'A' to 'T'; the other 80 hold 0.
        style->HotKey = i < 20 ? static_cast<int32_t>(HotKeyCode(7, 'A' + i)) : 0;
        styles.AddStyle(style);
    }
    for (int i = 0; i < 50; ++i)
        m.SymbolKeys.Add("Font " + std::to_string(i) + "\t" + std::to_string(160 + i) + "\t" +
                         std::to_string(HotKeyCode(5, 0x70 + i % 12, 'A' + i % 26)));
    // The 40 lines are dealt in turn over four lists, ten each. List 0 gets font names and the
    // others numbers: i = 5 goes to list 1 as "25".
    for (int i = 0; i < 40; ++i)
        m.ComplexKeys[i % 4].Add((i % 4 == 0 ? "Font " + std::to_string(i) : std::to_string(20 + i)) + "\t" +
                                 std::to_string(HotKeyCode(3, 'A' + i % 26, '0' + i % 10)));
    gHotKeyDoc = &doc;
    TCommandServices services = Answers<TCommandServices>();
    TDocShellServices activeAnswer = Answers<TDocShellServices>();
    activeAnswer.activeDoc = [] { return gHotKeyDoc; };
    // Install returns the answers it replaces, which are kept for restoring.
    const TDocShellServices savedActiveAnswer = Install<TDocShellServices>(activeAnswer);
    const TCommandServices saved = Install<TCommandServices>(services);
    // No override, style, symbol or value key set up above uses this pair of arguments.
    const uint32_t unbound = HotKeyCode(6, 'Q');
    const long rounds = 10000;
    Bench("Hot keys: ExecuteHotKey of an unbound one-stroke key, 100 styles, 50 symbols, 40 values (per key)", rounds,
          [&] {
              uintptr_t sum = 0;
              for (long i = 0; i < rounds; ++i) sum += m.ExecuteHotKey(unbound);
              gBenchSink = sum;
          });
    // Checks that the lookups left the symbol lines as they were.
    if (m.SymbolKeys.Count() != 50) std::printf("Hot keys: the symbol lines changed!\n");
    Install<TCommandServices>(saved);
    Install<TDocShellServices>(savedActiveAnswer);
    gHotKeyDoc = nullptr;
    m.Overrides = savedOverrides;
    m.SymbolKeys.Clear();
    for (auto& list : m.ComplexKeys) list.Clear();
}
}  // namespace

VELMORAN_BENCH_GROUP("hotkeys", RunHotKeyBenchmarks);
