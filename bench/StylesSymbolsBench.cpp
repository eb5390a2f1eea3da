// The style dialogs' and the symbols window's engines: OK's check and a deletion over 500 styles, and the
// character grid loaded from a real font's character table (DejaVu Sans, cut to 3,000 characters).
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Bench.h"
#include "dialogs/insert/CharMapGrid.h"
#include "dialogs/insert/SymbolSubsets.h"
#include "dialogs/styles/StyleListEdit.h"
#include "document/Doc.h"
#include "document/fonts/FontFiles.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/undo/StyleRecords.h"
#include "foundation/List.h"

namespace {

// Times the engines behind the style dialogs and the symbols window without opening either. One
// half adds 500 styles to a document's sheet and gives each pass a fresh TStyleListEdit, so making
// the working copy is part of both of its figures. The other selects a font into a memory DC,
// turns its character ranges into a list of codes and loads them into a grid. The registered group
// runs the two in turn.
void RunStyleListBenchmarks() {
    TDoc doc(true);
    TStyleList& styles = doc.GetStyles();
    for (int i = 0; i < 500; ++i) {
        auto* style = new TStyle(&styles);
        style->Name = style->DisplayName = "Style " + std::to_string(i);
        // The base is a lower number than the style's own, so a chain of bases cannot loop: 9 to
        // 12 get 2, 1 to 4 get 0, and 0 gets -1.
        style->Base = i == 0 ? -1 : (i - 1) / 4;  // a tree four wide
        style->Next = i;
        // The first 100 keys all differ, 0x10000 to 0x10063; the other 400 styles share 0.
        style->HotKey = i < 100 ? 0x10000 + i : 0;
        styles.AddStyle(style);
    }
    Bench("Styles: working copy of 500 styles and OK's check (each name folded once, hot keys)", 1, [&] {
        TStyleListEdit edit(doc, -1);
        gBenchSink = edit.Check().conflict;
    });
    Bench("Styles: working copy of 500 styles, a style with 20 derived deleted alone, the record made", 1, [&] {
        TStyleListEdit edit(doc, -1);
        int32_t current = 2;
        edit.DeleteStyle(current, true);
        gBenchSink = static_cast<uintptr_t>(edit.Finish(-1)->ChangedStyles.Count());
    });
}

void RunCharMapBenchmarks() {
    HDC dc = CreateCompatibleDC(nullptr);
    LOGFONTW lf{};
    lf.lfHeight = -21;
    // GDI does not fail when this face is not installed: it picks another font, and the figure and
    // the count printed below are then that font's.
    wcscpy(lf.lfFaceName, L"DejaVu Sans");
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    std::vector<uint16_t> codes;
    Bench("Symbols: a font's character table read and the grid loaded with 3,000 characters and its subsets", 1,
          [&] {
              TList list;
              uint8_t found = 0;
              ReadFontCharRanges(dc, list, found);
              // The vector outlives the pass for the count printed below; left full, it would stop
              // the next loop at once.
              codes.clear();
              for (int i = 0; i < list.Count() && codes.size() < 3000; ++i)
                  codes.push_back(static_cast<uint16_t>(list.IntAt(i)));
              TCharMapGrid grid(false, kCharMapRows, kCharMapCellWidth, kCharMapCellHeight, 17);
              grid.SetCharacters(codes);
              grid.Reselect();
              gBenchSink = ListSymbolSubsets(codes).size() + static_cast<size_t>(grid.TotalRows());
          });
    std::printf("Symbols: %zu characters in the grid\n", codes.size());
    // A font must not be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
}

void RunStylesSymbolsBenchmarks() {
    RunStyleListBenchmarks();
    RunCharMapBenchmarks();
}

}  // namespace

VELMORAN_BENCH_GROUP("styledialogs", RunStylesSymbolsBenchmarks);
