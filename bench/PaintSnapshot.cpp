// Not a timing: a Letter page of sample text (effects, underlines, highlight, shading, formatting marks, a
// selection, a bordered table) painted through the whole chain and written as "paint-snapshot.ppm" in the
// current folder, for a person to look at after changing a painter.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Bench.h"
#include "document/formatting/BorderSet.h"
#include "document/Doc.h"
#include "document/services/DocViewServices.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/tables/TableRow.h"
#include "document/DocTestSupport.h"
#include "foundation/settings/Options.h"
#include "graphics/ServiceBitmap.h"
#include "layout/view/DocView.h"
#include "layout/LayoutEngine.h"
#include "layout/LayoutWindowServices.h"
#include "layout/paint/Painting.h"

namespace {

// Lays out a sample document, paints it and reads the finished pixels back out of the bitmap that
// ServiceBitmap shares with the painters. RunPaintSnapshot first replaces the window's client size
// and turns formatting marks on, both of which are process-wide, and puts them back at the end.
// BuildSample fills the document through TSampleDoc; pagination, page arrangement, selection and
// scrolling must then come before PaintDoc, and WritePpm directly after it, while the bitmap still
// holds this picture.
constexpr int32_t kWidth = 840, kHeight = 1000;

// Layout and paint get the picture's own size as the client area, so what is painted matches the
// rectangle WritePpm reads.
bool SnapshotClient(TDoc&, bool, int32_t& width, int32_t& height) {
    width = kWidth;
    height = kHeight;
    return true;
}

// Appends in call order and keeps only a reference, so the document must be new and must outlive
// this object.
class TSampleDoc {
public:
    explicit TSampleDoc(TDoc& doc) : doc_(doc) {}

    TPar* Add(const std::string& notation, const TParFormatRec& format = DefaultParFormat) {
        // A new document already has paragraph 0. The first call fills it instead of appending,
        // which would leave an empty paragraph on top.
        TPar* par = first_ ? doc_.GetPar(0) : new TPar(&doc_);
        if (!first_) doc_.AppendPar(par, stMain);
        first_ = false;
        par->Format = format;
        doctest::Append(*par, notation);
        return par;
    }
    // A body paragraph: the text and its paragraph mark.
    TPar* AddPar(const std::string& text, const TParFormatRec& format = DefaultParFormat) {
        return Add(text + "{2}", format);
    }

    // One row of cells holding the texts, every border a single line of the width.
    void AddRow(const std::vector<std::string>& texts, int32_t cellWidth, int32_t borderWidth) {
        auto* row = new TTableRow;
        row->SetCellCount(static_cast<int32_t>(texts.size()));
        for (size_t c = 0; c < texts.size(); ++c) {
            // Right edges add up from the row's start: with a cellWidth of 2400 they stand at
            // 2400, 4800 and 7200.
            row->Cells[c].RightX = cellWidth * static_cast<int32_t>(c + 1);
            for (TCellBorder& side : row->Cells[c].Borders) {
                side.Width = borderWidth;
                side.Style = kSingleBorderLine;
                side.Color = 0;
            }
        }
        // Needs at least one text, since the first cell is shaded without a check.
        row->Cells[0].BackColor = 0xF0E0D0;
        doc_.TableRows.Add(row);
        for (const std::string& text : texts) Add(text + "{cell}", DefaultTableParFormat);
        // The row's closing paragraph names the row by its handle, after one paragraph for each
        // cell.
        Add("{row:" + std::to_string(row->Handle()) + "}", DefaultTableParFormat);
    }

private:
    TDoc& doc_;
    bool first_ = true;
};

void BuildSample(TDoc& doc) {
    TSampleDoc sample(doc);
    sample.AddPar("<2=1><1=36>Painting a page<1=24><2=0>");
    // Each <property=value> holds until the next one for that property, so every effect is
    // switched off again. Colours here keep red in the low byte: 255 is red.
    sample.AddPar("Plain text, <2=1>bold<2=0>, <3=1>italic<3=0>, <15=255>red<15=-16777216>, <4=1>struck<4=0>, "
               "<9=1>Small Capitals<9=0>, x<17=1>2<17=0> and H<17=2>2<17=0>O, <11=1>shadow<11=0>, "
               "<12=1>outline<12=0>, <13=1>emboss<13=0>.");
    sample.AddPar("Underlines: <6=1>single<6=0>, <6=3>double<6=0>, <6=6>thick<6=0>, <6=4>dotted<6=0>, "
               "<6=7>dashed<6=0>, <6=9>dot dash<6=0>, <6=11>wave<6=0>, <6=43>double wave<6=0>, "
               "<6=2>words only here<6=0>.");
    sample.AddPar("Highlight: <16=65535>yellow highlight<16=-16777216> and <16=65280>green<16=-16777216> "
               "in running text.{9}A tab.{7}A line break.");
    TParFormatRec shaded = DefaultParFormat;
    shaded.BackColor = 0xE8E8E8;
    sample.AddPar("A shaded paragraph with enough words in it to run over more than one line, so that its shading "
               "covers every line of it and nothing beyond.",
               shaded);
    sample.AddPar("This paragraph holds the selection: part of it is selected and tinted in the selection colour, "
               "the rest stays white.");
    sample.AddRow({"Cell A1", "Cell B1", "Cell C1"}, 2400, 10);
    sample.AddRow({"Cell A2", "Cell B2", "Cell C2"}, 2400, 30);
    sample.AddPar("After the table.");
    // Add, not AddPar: the page break {8} ends this text without a {2} after it.
    sample.Add("A page break follows.{8}");
    sample.AddPar("On the next page.");
}

void WritePpm(const char* path, int32_t width, int32_t height) {
    // GDI may batch drawing calls; they must be carried out before the pixels are read directly.
    GdiFlush();
    const TServiceBitmap& bitmap = ServiceBitmap();
    // Binary mode, because text mode would write every 0x0A byte among the pixels as two bytes.
    FILE* f = std::fopen(path, "wb");
    if (!f) {
        std::printf("  (cannot write %s)\n", path);
        return;
    }
    std::fprintf(f, "P6\n%d %d\n255\n", width, height);
    std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t p = bitmap.PixelAt(x, y);
            // PPM wants red, green, blue, while the pixel holds red in bits 16 to 23: 0x123456 is
            // written as 12 34 56.
            row[x * 3] = static_cast<unsigned char>(p >> 16);
            row[x * 3 + 1] = static_cast<unsigned char>(p >> 8);
            row[x * 3 + 2] = static_cast<unsigned char>(p);
        }
        std::fwrite(row.data(), 1, row.size(), f);
    }
    std::fclose(f);
    std::printf("  (wrote %s, %d x %d)\n", path, width, height);
}

void RunPaintSnapshot() {
    InitLayoutEngine();
    const TLayoutWindowServices saved = Answers<TLayoutWindowServices>();
    TLayoutWindowServices view = saved;
    view.clientSize = SnapshotClient;
    Install<TLayoutWindowServices>(view);
    const TOptions savedOptions = Options();
    Options().viewFlags |= vfFormattingMarks;
    {
        // The inner block destroys the document while the replaced services and options are still
        // in force.
        TDoc doc(true);
        doc.ViewMode = vmPageLayout;
        BuildSample(doc);
        doc.PaginateToEnd();
        doc.ArrangePages();
        // Paragraph 5 is the one whose text speaks of the selection, counting from 0; a paragraph
        // added before it in BuildSample shifts this index.
        doc.Select(5, 20, 5, 60);
        doc.View().ScrollX = 0;
        doc.View().ScrollY = 0;
        PaintDoc(doc, nullptr, nullptr);
        WritePpm("paint-snapshot.ppm", kWidth, kHeight);
    }
    Options() = savedOptions;
    Install<TLayoutWindowServices>(saved);
}

const TBenchRegistration registration("snapshot", RunPaintSnapshot, true);

}  // namespace
