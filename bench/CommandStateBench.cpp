// Benchmarks of the command state: one interface refresh of every command (the snapshot filled once, then every
// identifier asked whether it is enabled and checked) on a 1,000-page document.
#include <cstdio>
#include <cstring>
#include <vector>

#include "Bench.h"
#include "DocumentBuilder.h"
#include "commands/state/CommandContext.h"
#include "commands/CommandManager.h"
#include "commands/CommandServices.h"
#include "document/services/DocServices.h"
#include "commands/CommandTables.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "foundation/program/Resources.h"
#include "layout/LayoutEngine.h"

namespace {
// Every named command and every identifier of the categories.
std::vector<int32_t> AllCommandIds() {
    std::vector<int32_t> ids;
    TResourceBlock hints = LoadRawResource("COMMANDHINTS", "COMMANDHINTS");
    const int count = PackedStringCount(hints);
    for (int i = 0; i < count; ++i) {
        int32_t id;
        // The identifiers start after the block's first four bytes, four bytes each, so i = 2
        // reads bytes 12 to 15; the copy needs no alignment of the data.
        std::memcpy(&id, hints.data + 4 + 4 * i, 4);
        ids.push_back(id);
    }
    // Nothing removes duplicates: an identifier found in both sources is asked twice per refresh
    // and counted twice in the printed total.
    for (int c = 0; c < kCommandCategoryCount; ++c)
        for (int i = 0; i < CommandCategory(c).count; ++i) ids.push_back(CommandCategory(c).ids[i]);
    return ids;
}

// Lets the activeDoc answer reach the benchmark's document without a capture; null outside a run.
TDoc* gBenchDoc = nullptr;

void RunCommandStateBenchmarks() {
    InitLayoutEngine();
    TDoc doc(true);
    docbench::BuildProse(doc);  // 10,000 paragraphs, about 1,000 pages
    // Done before any timing starts, so its cost stays out of the figures.
    for (int32_t i = 0; i < doc.GetParCount(); ++i) doc.GetPar(i)->NormalizeContent();
    gBenchDoc = &doc;
    TCommandServices services;
    // Copied from the answers in force so that only activeDoc changes; the previous set is kept to
    // be put back at the end.
    TDocShellServices activeAnswer = Answers<TDocShellServices>();
    activeAnswer.activeDoc = [] { return gBenchDoc; };
    const TDocShellServices savedActiveAnswer = Install<TDocShellServices>(activeAnswer);
    TCommandServices saved = Install<TCommandServices>(services);
    const std::vector<int32_t> ids = AllCommandIds();
    std::printf("Commands: %zu identifiers per refresh\n", ids.size());
    TCommandManager& manager = CommandManager();
    Bench("Commands: refresh of every command's state (per refresh)", 1, [&] {
        // Makes every round pay for one snapshot fill; without it, later rounds would time the
        // queries alone.
        InvalidateCommandContext();
        uintptr_t sum = 0;
        for (int32_t id : ids) sum += manager.IsCommandEnabled(id) + manager.IsCommandChecked(id);
        gBenchSink = sum;
    });
    // Nothing is invalidated here, so the queries reuse the snapshot the refresh rounds left. The
    // operation count is the number of identifiers, which makes the figure per query.
    Bench("Commands: enabled state of one command, snapshot fresh (per query)", static_cast<long>(ids.size()), [&] {
        uintptr_t sum = 0;
        for (int32_t id : ids) sum += manager.IsCommandEnabled(id);
        gBenchSink = sum;
    });
    Bench("Commands: snapshot filled from the document (per fill)", 1, [&] {
        TCommandContext context;
        FillCommandContext(context);
        gBenchSink = static_cast<uintptr_t>(context.pageCount);
    });
    Install<TCommandServices>(saved);
    Install<TDocShellServices>(savedActiveAnswer);
    // The document is a local that ends with this function, so the pointer must not outlive it.
    gBenchDoc = nullptr;
}
}  // namespace

VELMORAN_BENCH_GROUP("commands", RunCommandStateBenchmarks);
