// Benchmarks of the side panels' refreshes in the 1,000-page document with 2,000 heading lines among its prose: the headings pane's
// refresh after a keystroke that changed no heading (the board runs it on every interface refresh), the refresh
// and the map's rows after a heading changed, and the document bar's arrangement of 100 buttons with their
// captions fitted.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Bench.h"
#include "DocumentBuilder.h"
#include "docwindow/panels/DocBarLayout.h"
#include "docwindow/panels/DocMapItems.h"
#include "editing/EditingEngine.h"
#include "layout/LayoutEngine.h"

namespace {

constexpr int kHeadingEvery = 5;  // 10,000 paragraphs: 2,000 headings

HDC gMeasureDc = nullptr;

int32_t MeasureCaption(const std::string& text) {
    SIZE size{};
    GetTextExtentPoint32A(gMeasureDc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

void RunPanelsBenchmarks() {
    InitLayoutEngine();
    InitEditingEngine();
    TDoc doc(true);
    docbench::BuildProse(doc);
    // Every fifth paragraph becomes a heading line of a few words.
    for (int32_t p = 0; p < doc.GetParCount(); p += kHeadingEvery) {
        TPar line(nullptr);
        line.AppendText("Chapter " + std::to_string(p / kHeadingEvery + 1) + ": lanterns along the harbour");
        line.AppendParEnd();
        TPar* par = doc.GetPar(p);
        par->SetContent(line.Content.Data(), line.Content.Length());
        par->ContentChanged();
        par->Format.OutlineLevel = static_cast<int8_t>((p / kHeadingEvery) % 3);
    }

    TDocMapItems list;
    RefreshMapHeadings(doc, list);
    std::printf("headings: %d\n", list.Count());
    std::vector<int32_t> rows;
    Bench("map refresh, no heading changed", 1, [&] { gBenchSink += RefreshMapHeadings(doc, list); });
    // What the refresh cannot go below while it looks at every paragraph's level.
    Bench("paragraph walk over outline levels alone", 1, [&] {
        int32_t headings = 0;
        for (int32_t p = 0; p < doc.GetParCount(); ++p) headings += doc.GetPar(p)->Format.OutlineLevel < 9;
        gBenchSink += headings;
    });
    // A heading was written to: its text is read again.
    Bench("map refresh and rows, one heading changed", 1, [&] {
        doc.GetPar(list.items[1000].ParIndex)->ContentChanged();
        gBenchSink += RefreshMapHeadings(doc, list);
        RebuildMapRows(list, 1000, 8, rows);
        gBenchSink += rows.size();
    });

    gMeasureDc = CreateCompatibleDC(nullptr);
    SelectObject(gMeasureDc, GetStockObject(DEFAULT_GUI_FONT));
    std::vector<std::string> captions;
    for (int i = 0; i < 100; ++i) captions.push_back("Quarterly harbour report number " + std::to_string(i) + ".rtf");
    const TDocBarMetrics metrics;
    Bench("document bar arrangement, 100 documents", 1, [&] {
        const TDocBarArrangement a = ArrangeHorizontalDocBar(100, 1600, 2, 0, 99, true, metrics);
        for (size_t i = 0; i < captions.size(); ++i)
            if (a.buttons[i].shown) gBenchSink += FitDocBarCaption(captions[i], a.buttonWidth, MeasureCaption, metrics).size();
    });
    DeleteDC(gMeasureDc);
}

}  // namespace

VELMORAN_BENCH_GROUP("panels", RunPanelsBenchmarks);
