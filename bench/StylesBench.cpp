// Benchmarks of styles and display formats: interning the formats of the 10,000-paragraph prose document, as
// line breaking interns the format at every line start, and measuring all its runs through the display fonts;
// resolving and identifying styles.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "Bench.h"
#include "DocumentBuilder.h"
#include "document/paragraphs/ContentStream.h"
#include "document/formatting/DisplayFormats.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/fonts/FontManager.h"
#include "document/fonts/SharedFont.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "document/styles/StyleManager.h"
#include "foundation/numbers/Units.h"
#include "layout/lines/DisplayFont.h"
#include "layout/LayoutEngine.h"

namespace {

struct TRun {
    TCharFormatRec format;  // the measuring format: sizes and kerning thresholds in document units
    std::string_view text;
};

// Walks every paragraph's stream as line breaking reads it: property records change the measuring format (size
// and kerning threshold converted to document units), and each text run is taken with the format in effect.
std::vector<TRun> CollectRuns(TDoc& doc, long& chars) {
    std::vector<TRun> runs;
    chars = 0;
    for (int32_t i = 0; i < doc.GetParCount(); ++i) {
        const TPar& par = *doc.GetPar(i);
        TCharFormatRec format = DefaultCharFormat;
        format[cpSize] = PixelsToDocUnits(format[cpSize], &doc);
        const uint8_t* p = par.Content.Data();
        int32_t left = par.Content.Length();
        while (left > 0) {
            const int32_t n = TextRunLength(p, left);
            if (n > 0) {
                runs.push_back({format, std::string_view(reinterpret_cast<const char*>(p), static_cast<size_t>(n))});
                chars += n;
                p += n;
                left -= n;
                continue;
            }
            const uint8_t kind = p[1];
            int32_t value = RecordValue(p);
            if (kind == cpSize || kind == cpKerning) value = PixelsToDocUnits(value, &doc);
            if (IsCharPropKind(kind)) format[kind] = value;
            p += kRecordSize;
            left -= kRecordSize;
        }
    }
    return runs;
}

void RunStylesBenchmarks() {
    InitLayoutEngine();
    TDoc doc(true);
    docbench::BuildProse(doc, {});
    for (int32_t i = 0; i < doc.GetParCount(); ++i) doc.GetPar(i)->NormalizeContent();
    long chars = 0;
    const std::vector<TRun> runs = CollectRuns(doc, chars);
    const long runCount = static_cast<long>(runs.size());

    Bench("Styles: intern run formats, new table (per run)", runCount, [&] {
        doc.DisplayFormats.reset();
        uint32_t sum = 0;
        for (const TRun& r : runs) sum += doc.InternCharFormat(r.format);
        gBenchSink = sum;
    });
    Bench("Styles: intern run formats, warm table (per run)", runCount, [&] {
        uint32_t sum = 0;
        for (const TRun& r : runs) sum += doc.InternCharFormat(r.format);
        gBenchSink = sum;
    });
    std::printf("  (%d paragraphs, %ld runs, %ld characters, %u distinct formats)\n", doc.GetParCount(), runCount,
                chars, doc.GetDisplayFormats().Count());

    Bench("Styles: measure runs in display fonts, warm (char)", chars, [&] {
        int64_t width = 0;
        for (const TRun& r : runs) width += doc.SelectDisplayFont(r.format, kMeasuringFontFlags)->GetTextWidth(r.text);
        gBenchSink = static_cast<uintptr_t>(width);
    });
    // Painting's road: the line's interned index back to a display format, then its font.
    std::vector<uint32_t> indexes;
    for (const TRun& r : runs) indexes.push_back(doc.InternCharFormat(r.format));
    Bench("Styles: by index, display font, width (per char)", chars, [&] {
        int64_t width = 0;
        TCharFormatRec f;
        for (size_t i = 0; i < runs.size(); ++i) {
            doc.GetCharFormatByIndex(indexes[i], f);
            width += doc.SelectDisplayFont(f, sdfZoomed | sdfScriptFont | sdfSmallCaps)->GetTextWidth(runs[i].text);
        }
        gBenchSink = static_cast<uintptr_t>(width);
    });

    const TStyleList& sheet = StyleManager().DefaultStyleSheet();
    Bench("Styles: effective formats of a style", 100000, [&] {
        TCharFormatRec cf;
        TParFormatRec pf;
        int32_t sum = 0;
        for (int i = 0; i < 100000; ++i) {
            sheet.GetStyle(i % sheet.Count())->GetEffectiveFormats(&cf, &pf, efListIndents);
            sum += cf[cpSize] + pf.LeftIndent;
        }
        gBenchSink = static_cast<uintptr_t>(sum);
    });
    TStyleList many;
    for (int i = 0; i < 500; ++i) {
        auto* style = new TStyle(&many);
        style->Name = i % 5 == 0 ? std::string("heading ") + std::to_string(1 + i % 9) : "Custom " + std::to_string(i);
        many.AddStyle(style);
    }
    Bench("Styles: identify a 500-style list (per style)", 500,
          [&] { StyleManager().IdentifyBuiltInStyles(many); });
}

}  // namespace

VELMORAN_BENCH_GROUP("styles", RunStylesBenchmarks);
