// The printer end of a job on a bitmap standing in for the sheet: where the dotted cut lines and the grid's
// outline fall, and the sheet's paper set up once per sheet with a form that goes when the job ends.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "graphics/GraphicsTestSupport.h"
#include "layout/PaginationTestSupport.h"
#include "print/PagePrinter.h"
#include "print/PaperForms.h"

namespace pageprintertest {

namespace {

class PagePrinter : public pagetest::PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        Add("Only{8}");
    }
    pagetest::TPaginationScope pagination_;
};

constexpr uint32_t kInverted = 0x000000, kPaper = 0xFFFFFF;

TEST_F(PagePrinter, CutLinesRunInsideTheGridAndItsOutlineShowsWhenTheGridLeavesPaperAround) {
    doc->PaginateToEnd();
    struct TPixel {
        int x, y;
        uint32_t colour;
    };
    struct TCase {
        const char* name;
        int32_t columns, rows;
        double shrink;
        bool paperChosen;
        std::vector<TPixel> pixels;
    } cases[] = {
        // The grid fills the sheet: the line between the rows, dotted on every third pixel, and no outline.
        {"2 x 2 on the whole sheet", 2, 2, 1.0, false,
         {{3, 150, kInverted}, {4, 150, kPaper}, {0, 0, kPaper}, {3, 0, kPaper}, {300, 3, kPaper}}},
        // Shrunk to 80 %: the grid is 60..540 x 30..270; the row line starts at the grid, the outline frames it
        // on the grid's own pixels.
        {"2 x 2 shrunk", 2, 2, 0.8, false,
         {{63, 150, kInverted}, {57, 150, kPaper}, {63, 30, kInverted}, {60, 33, kInverted}, {539, 33, kInverted},
          {63, 269, kInverted}, {3, 3, kPaper}, {300, 99, kPaper}}},
        // 4 x 2 with a paper chosen: a line between the two spreads and the outline on the paper's last pixels.
        {"4 x 2 on a chosen paper", 4, 2, 1.0, true,
         {{300, 3, kInverted}, {150, 3, kPaper}, {3, 0, kInverted}, {599, 3, kInverted}, {3, 299, kInverted}}},
    };
    for (const TCase& c : cases) {
        TDibSurface sheet(600, 300);
        TPrinterSink sink(sheet.dc(), *doc, L"test", c.columns, c.rows, c.shrink);
        if (c.paperChosen) sink.paperWidth = 12240, sink.paperHeight = 15840;
        sink.PaintPage(0, 3);  // the page's playback may leave its own mapping in the context
        sheet.Fill(kPaper);
        sink.DrawCutLines();
        GdiFlush();
        for (const TPixel& p : c.pixels) EXPECT_EQ(p.colour, sheet.At(p.x, p.y)) << c.name << " at " << p.x << "," << p.y;
    }
}

// The printer's form list as the spooler keeps it.
class TListedForms : public TPaperFormStore {
public:
    std::vector<TPaperForm> Forms() override {
        ++listed;
        return forms;
    }
    bool Add(const TPaperForm& form) override {
        log += "+" + std::string(form.name.begin(), form.name.end()) + ";";
        forms.push_back(form);
        return true;
    }
    void Delete(const std::wstring& name) override { log += "-" + std::string(name.begin(), name.end()) + ";"; }
    std::vector<TPaperForm> forms{{L"Letter", 215900, 279400}};
    std::string log;
    int listed = 0;
};

TEST_F(PagePrinter, APageOfAnUnlistedSizeGetsAFormForTheJobOnly) {
    SetPage(Section(0), 14173, 14173);  // 250 x 250 mm
    doc->PaginateToEnd();
    TDibSurface sheet(100, 100);
    TListedForms store;
    std::vector<uint8_t> devMode(sizeof(DEVMODEW));
    auto* mode = reinterpret_cast<DEVMODEW*>(devMode.data());
    mode->dmSize = sizeof(DEVMODEW);
    {
        TPrinterSink sink(sheet.dc(), *doc, L"test", 1, 1);
        sink.devMode = devMode;
        sink.formStore = &store;
        sink.PrepareSheet(0);
        const auto* set = reinterpret_cast<const DEVMODEW*>(sink.devMode.data());
        EXPECT_EQ(std::wstring(L"_vrq_250000 x 250000"), set->dmFormName);
        EXPECT_TRUE(set->dmFields & DM_FORMNAME);
        EXPECT_EQ(2500, set->dmPaperWidth);
        EXPECT_EQ(2500, set->dmPaperLength);
        EXPECT_EQ(DMORIENT_PORTRAIT, set->dmOrientation);
        const int listed = store.listed;
        sink.PrepareSheet(0);  // the same sheet: no second set-up
        EXPECT_EQ(listed, store.listed);
        EXPECT_EQ("+_vrq_250000 x 250000;", store.log);  // found again on the second try, not added twice
    }
    EXPECT_EQ("+_vrq_250000 x 250000;-_vrq_250000 x 250000;", store.log);
}

TEST_F(PagePrinter, AnA4PageAskedByCodeAddsNoForm) {
    SetPage(Section(0), 11905, 16838);
    doc->PaginateToEnd();
    TDibSurface sheet(100, 100);
    TListedForms store;
    TPrinterSink sink(sheet.dc(), *doc, L"test", 1, 1);
    sink.devMode.resize(sizeof(DEVMODEW));
    reinterpret_cast<DEVMODEW*>(sink.devMode.data())->dmSize = sizeof(DEVMODEW);
    sink.formStore = &store;
    sink.PrepareSheet(0);
    const auto* set = reinterpret_cast<const DEVMODEW*>(sink.devMode.data());
    EXPECT_EQ(DMPAPER_A4, set->dmPaperSize);
    EXPECT_FALSE(set->dmFields & DM_FORMNAME);
    EXPECT_EQ("", store.log);
}

// A duplex printer turns sheets on their long edge for a book on portrait sheets and on their short edge for
// landscape ones (a tablet the other way round); one-sided jobs, and manual passes, print one side.
TEST_F(PagePrinter, EachSheetTellsTheDriverHowToPrintItsBackSide) {
    struct TCase {
        const char* name;
        TTwoSidedOptions options;
        bool twoSided, landscape;
        short duplex;  // 0: left as the printer's set-up has it
    } cases[] = {
        {"duplex book, portrait", {1, 0, 0}, true, false, DMDUP_VERTICAL},
        {"duplex book, landscape", {1, 0, 0}, true, true, DMDUP_HORIZONTAL},
        {"duplex tablet, portrait", {1, 1, 0}, true, false, DMDUP_HORIZONTAL},
        {"duplex printer, one-sided job", {1, 0, 0}, false, false, DMDUP_SIMPLEX},
        {"manual passes", {0, 0, 1}, true, false, DMDUP_SIMPLEX},
        {"plain printer, one-sided job", {0, 0, 0}, false, false, 0},
    };
    for (const TCase& c : cases) {
        SetPage(Section(0), c.landscape ? 15840 : 12240, c.landscape ? 12240 : 15840);
        Section(0)->PageParams.Orientation = c.landscape ? 1 : 0;
        doc->PaginateToEnd();
        TDibSurface sheet(100, 100);
        TListedForms store;
        TPrinterSink sink(sheet.dc(), *doc, L"test", 1, 1);
        sink.devMode.resize(sizeof(DEVMODEW));
        reinterpret_cast<DEVMODEW*>(sink.devMode.data())->dmSize = sizeof(DEVMODEW);
        sink.formStore = &store;
        sink.twoSidedOptions = c.options;
        sink.twoSided = c.twoSided;
        sink.PrepareSheet(0);
        const auto* set = reinterpret_cast<const DEVMODEW*>(sink.devMode.data());
        EXPECT_EQ(c.duplex != 0, (set->dmFields & DM_DUPLEX) != 0) << c.name;
        EXPECT_EQ(c.duplex, set->dmDuplex) << c.name;
        EXPECT_EQ(c.landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT, set->dmOrientation) << c.name;
    }
}

}  // namespace

}  // namespace pageprintertest
