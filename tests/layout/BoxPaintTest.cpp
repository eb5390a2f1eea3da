// The page painter: covered cells and cell shading, the captions of headers and footers edited in place, the
// margin colour and the bands it leaves, the strips a partial repaint records, note separators and column rules
// where the geometry puts them, a header laid out for another page than the one it is edited on (and put back
// even when painting throws), the frames of selected shapes, and no GDI object left behind.
//
// Pixels are read only where no line draws (empty cells, margins, the region bands), so every pixel checked is
// the page painter's.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "PaintTestSupport.h"
#include "document/colors/ColorManager.h"
#include "document/colors/ColorScheme.h"
#include "document/services/DocViewInternal.h"
#include "document/fields/Field.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/shapes/Shape.h"
#include "document/tables/TableRow.h"
#include "foundation/settings/Options.h"
#include "graphics/ColorReduction.h"
#include "graphics/ServiceBitmap.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"
#include "layout/flow/Flow.h"
#include "layout/paint/LinePaintState.h"
#include "layout/paint/PagePaint.h"

namespace {

using pagetest::Words;
using painttest::kOrigin;
using painttest::kWhite;
using painttest::Pixel;
using painttest::TPagePaintScope;
using painttest::TPaintRegionsScope;

constexpr uint32_t kRed = 0x0000FF, kBlack = 0;

class BoxPaint : public painttest::PaintFixture {
protected:
    // Device rectangle of a line of a box of page 0.
    TRect LineRect(const TLine& line) const {
        const TBox& box = *line.Box;
        const TPoint32 at = box.PointToPage(TPoint32{0, 0});
        const int32_t top = kOrigin + at.y + box.ViewInsets.top + doc->TwipsToPixelsY(line.Top);
        return TRect{kOrigin + at.x, top, kOrigin + at.x + box.ViewBounds.Width(), top + line.GetPixelHeight()};
    }
    // Where the page paints a shape: the rectangle pagination recorded for the page, in device pixels.
    TRect ShapeDeviceRect(const TPage& page, const TShape& shape) const {
        TRect r = shape.Rect;
        const int i = page.Shapes.IndexOf(const_cast<TShape*>(&shape));
        if (page.ShapeRects && i >= 0 && i < page.ShapeRects->Length() / static_cast<int32_t>(sizeof(TRect)))
            r = reinterpret_cast<const TRect*>(page.ShapeRects->Data())[i];
        return TRect{kOrigin + doc->TwipsToPixelsX(r.left), kOrigin + doc->TwipsToPixelsY(r.top),
                     kOrigin + doc->TwipsToPixelsX(r.right), kOrigin + doc->TwipsToPixelsY(r.bottom)};
    }
    TBox* StoryBox(int page, uint8_t kind) { return FindKind(*Page(page), kind); }
    static TBox* FindKind(TBox& box, uint8_t kind) {
        for (int i = 0; i < box.ChildCount(); ++i) {
            TBox* child = box.Child(i);
            if (child->Kind == kind && child->Is(bfStory)) return child;
            if (TBox* found = FindKind(*child, kind)) return found;
        }
        return nullptr;
    }
};

// ---- captions

std::vector<std::wstring> gCaptions;
std::vector<TPoint32> gCaptionPoints;
std::vector<int32_t> gCaptionRights;

void RecordCaption(HDC__* dc, int32_t x, int32_t y, std::wstring_view text) {
    gCaptions.emplace_back(text);
    gCaptionPoints.push_back(TPoint32{x, y});
    SIZE size{};
    GetTextExtentPoint32W(reinterpret_cast<HDC>(dc), text.data(), static_cast<int>(text.size()), &size);
    gCaptionRights.push_back(x + size.cx);
    ExtTextOutW(reinterpret_cast<HDC>(dc), x, y, 0, nullptr, text.data(), static_cast<UINT>(text.size()), nullptr);
}

TPagePaintServices CaptionRecorder() {
    TPagePaintServices services;
    services.drawCaption = RecordCaption;
    return services;
}

}  // namespace

// A cell box shows its cell's shading (lightened in the dimmed layer); a row-end box and a cell without shading
// show none; a covered-cell box paints nothing at all, whatever its rectangle.
TEST_F(BoxPaint, ACoveredCellIsNeverPaintedAndCellsShowTheirShading) {
    struct Case {
        uint32_t flags;
        bool inHeader;  // the cell's paragraph is in the headers' story, dimmed while the body is edited
        uint32_t shading, expected;
    } cases[] = {
        {bfCell | bfStory, false, kRed, kRed},
        {bfCell | bfStory, true, kRed, static_cast<uint32_t>(LightenColor(kRed))},
        {bfCell | bfStory, false, kAutoColor, kAutoColor},
        {bfCell | bfStory | bfRowEnd, false, kRed, kAutoColor},
        {bfCell | bfStory | bfCoveredCell, false, kRed, kAutoColor},
    };
    Add(Words(3));
    AddHeaderFooter(Section(0), hfOddHeader, "head");
    const int32_t headerPar = doc->GetStoryFirstPar(stHeadersFooters);
    for (const Case& c : cases) {
        painttest::ClearBitmap();
        TTableCell cell;
        cell.BackColor = c.shading;
        TPage* page = NewPage(doc.get());
        page->ViewBounds = TRect{0, 0, 300, 300};
        auto* box = static_cast<TCellBox*>(NewBox(bcCell, page));
        page->Add(box);
        box->Flags = c.flags;
        box->Cell = &cell;
        SetDocRange(c.inHeader ? headerPar : 0, 0, c.inHeader ? headerPar : 0, 1, box->CellRange);
        box->ViewBounds = TRect{20, 30, 80, 60};
        if (!(c.flags & bfCoveredCell)) {
            EXPECT_EQ(box->GetCellShading(), c.expected) << c.flags;
        }
        box->Paint(ServiceBitmap().DC(), kOrigin + 20, kOrigin + 30, nullptr);
        const TRect r{kOrigin + 20, kOrigin + 30, kOrigin + 80, kOrigin + 60};
        const uint32_t shown = c.expected == kAutoColor ? kWhite : c.expected;
        EXPECT_EQ(painttest::CountOther(r, shown), 0) << c.flags << " " << c.inHeader;
        EXPECT_EQ(painttest::CountOther(TRect{0, 0, 200, 30 + kOrigin}, kWhite), 0) << c.flags;
        ReleaseBox(page);
    }
}

// A cell without shading of its own shows its row's; a cell's own shading, or its own pattern alone, wins. A
// pattern shows as its share of the pattern colour (black when automatic) over the fill (white when automatic).
TEST_F(BoxPaint, CellsWithoutShadingShowTheirRowsAndPatternsMixIn) {
    constexpr uint32_t kGreen = 0x00FF00, kBlue = 0xFF0000;
    struct Case {
        const char* name;
        uint32_t cellBack, cellPattern;
        int32_t cellShare;
        uint32_t rowBack, rowPattern;
        int32_t rowShare;
        uint32_t expected;
    } cases[] = {
        {"the row's fill", kAutoColor, kAutoColor, 0, kGreen, kAutoColor, 0, kGreen},
        {"the cell's own fill wins", kRed, kAutoColor, 0, kGreen, kAutoColor, 0, kRed},
        {"the cell's own pattern wins", kAutoColor, kAutoColor, 5000, kGreen, kAutoColor, 0, 0x808080},
        {"the row's pattern over its fill", kAutoColor, kAutoColor, 0, kRed, kBlue, 2500, 0x3F00C0},
        {"a solid pattern is the pattern colour", kAutoColor, kAutoColor, 0, kRed, kBlue, 10000, kBlue},
        {"neither", kAutoColor, kAutoColor, 0, kAutoColor, kAutoColor, 0, kAutoColor},
    };
    Add(Words(3));
    for (const Case& c : cases) {
        painttest::ClearBitmap();
        TTableRow row;
        row.BackColor = c.rowBack;
        row.PatternColor = c.rowPattern;
        row.Shading = c.rowShare;
        row.SetCellCount(1);
        TTableCell& cell = row.Cells[0];
        cell.BackColor = c.cellBack;
        cell.PatternColor = c.cellPattern;
        cell.Shading = c.cellShare;
        TPage* page = NewPage(doc.get());
        page->ViewBounds = TRect{0, 0, 300, 300};
        auto* box = static_cast<TCellBox*>(NewBox(bcCell, page));
        page->Add(box);
        box->Flags = bfCell | bfStory;
        box->Cell = &cell;
        box->Row = &row;
        SetDocRange(0, 0, 0, 1, box->CellRange);
        box->ViewBounds = TRect{20, 30, 80, 60};
        EXPECT_EQ(c.expected, box->GetCellShading()) << c.name;
        box->Paint(ServiceBitmap().DC(), kOrigin + 20, kOrigin + 30, nullptr);
        const TRect r{kOrigin + 20, kOrigin + 30, kOrigin + 80, kOrigin + 60};
        EXPECT_EQ(0, painttest::CountOther(r, c.expected == kAutoColor ? kWhite : c.expected)) << c.name;
        ReleaseBox(page);
    }
}

// While a header or footer is edited in place every page shows what its header and footer are: the kind by the
// section's first-page and odd/even settings, the section's number when there are several, and "Same as
// Previous" for a story inherited from an earlier section.
TEST_F(BoxPaint, CaptionsNameTheHeadersAndFootersWhileTheyAreEdited) {
    TPagePaintScope recorder(CaptionRecorder());
    struct Case {
        const char* name;
        int sections;       // 1, or 2 with a page break after the first paragraph
        bool secondHasOwn;  // section 2 has its own header and footer
        uint8_t firstPage, oddEven;
        int page;
        std::vector<std::wstring> captions;
    } cases[] = {
        {"plain", 1, false, 0, 0, 0, {L"Header", L"Footer"}},
        {"first page", 1, false, 1, 0, 0, {L"First Page Header", L"First Page Footer"}},
        {"first page, later page", 1, false, 1, 0, 1, {L"Header", L"Footer"}},
        {"odd and even", 1, false, 0, 1, 1, {L"Even Page Header", L"Even Page Footer"}},
        {"odd and even, first", 1, false, 0, 1, 0, {L"Odd Page Header", L"Odd Page Footer"}},
        {"second section", 2, true, 0, 0, 1, {L"Section 2 Header", L"Section 2 Footer"}},
        {"first section", 2, true, 0, 0, 0, {L"Section 1 Header", L"Section 1 Footer"}},
        {"inherited",
         2,
         false,
         0,
         0,
         1,
         {L"Section 2 Header", L"Same as Previous", L"Section 2 Footer", L"Same as Previous"}},
    };
    for (const Case& c : cases) {
        SetUp();
        TSection* last = Section(0);
        if (c.sections == 2) {
            AddSectionBreak(Words(3), sbNewPage);
            last = Section(1);
        }
        AddLines(20);
        TSection* first = Section(0);
        for (TSection* s : {first, last}) {
            s->PageParams.DifferentFirstPage = c.firstPage;
            s->PageParams.DifferentOddEven = c.oddEven;
        }
        TField* header = nullptr;
        for (TSection* s : {first, last}) {
            if (s == last && s != first && !c.secondHasOwn) continue;
            for (const int slot :
                 {hfOddHeader, hfOddFooter, hfEvenHeader, hfEvenFooter, hfFirstHeader, hfFirstFooter}) {
                TField* field = AddHeaderFooter(s, slot, "hf");
                if (!header) header = field;
            }
        }
        Paginate();
        ASSERT_GT(doc->GetPageCount(), c.page) << c.name;
        doc->EditedHeaderFooter = header;
        doc->EditedHeaderFooterPage = 0;
        gCaptions.clear();
        gCaptionPoints.clear();
        gCaptionRights.clear();
        PaintPage(c.page);
        EXPECT_EQ(gCaptions, c.captions) << c.name;
        // Captions stand 10 pixels in from the page's left edge, "Same as Previous" ends 10 pixels from its right.
        const TRect page = PageRect(c.page);
        for (size_t i = 0; i < gCaptions.size(); ++i) {
            if (gCaptions[i] != L"Same as Previous")
                EXPECT_EQ(gCaptionPoints[i].x, page.left + 10) << c.name;
            else
                EXPECT_EQ(gCaptionRights[i], page.right - 10) << c.name;
        }
        doc->EditedHeaderFooter = nullptr;
        TearDown();
    }
}

// The header's caption sits on top of the header box and the footer's below the footer box, in "Arial".
TEST_F(BoxPaint, CaptionsStandOutsideTheirBoxes) {
    TPagePaintScope recorder(CaptionRecorder());
    AddLines(5);
    TField* header = AddHeaderFooter(Section(0), hfOddHeader, "head");
    AddHeaderFooter(Section(0), hfOddFooter, "foot");
    Paginate();
    doc->EditedHeaderFooter = header;
    gCaptions.clear();
    gCaptionPoints.clear();
    static LOGFONTW font;
    font = LOGFONTW{};
    TPagePaintServices services = CaptionRecorder();
    services.drawCaption = [](HDC__* dc, int32_t x, int32_t y, std::wstring_view text) {
        GetObjectW(GetCurrentObject(reinterpret_cast<HDC>(dc), OBJ_FONT), sizeof(font), &font);
        RecordCaption(dc, x, y, text);
    };
    TPagePaintScope withFont(services);
    PaintPage(0);
    doc->EditedHeaderFooter = nullptr;
    ASSERT_EQ(gCaptions.size(), 2u);
    EXPECT_STREQ(font.lfFaceName, L"Arial");
    EXPECT_EQ(font.lfHeight, -MulDiv(80, GetDeviceCaps(MeasuringDC(), LOGPIXELSY), 720));
    const TRect headerBox = DeviceRect(*Page(0)->HeaderBox), footerBox = DeviceRect(*Page(0)->FooterBox);
    EXPECT_LT(gCaptionPoints[0].y, headerBox.top - 2);
    EXPECT_EQ(gCaptionPoints[1].y, footerBox.bottom + 2);
}

// The scheme's page-margin colour fills the margins of a page with text, the corners a shade off it, the text
// area keeping the page colour. With the option that keeps the header and footer bands, and while a header is
// edited, the bands above and below the text keep the page colour too.
TEST_F(BoxPaint, TheMarginColourLeavesTheHeaderAndFooterBandsWhenAsked) {
    constexpr uint32_t kMarginColor = 0xC0E0F0, kCorner = 0xBCDCEC;
    struct Case {
        uint32_t viewFlags;
        bool editing, bandsColored;
    } cases[] = {
        {0, false, true},
        {vfKeepHeaderFooterBands, false, false},
        {0, true, false},
    };
    for (const Case& c : cases) {
        SetUp();
        AddLines(5);
        TField* header = AddHeaderFooter(Section(0), hfOddHeader, "head");
        AddHeaderFooter(Section(0), hfOddFooter, "foot");
        Paginate();
        CurrentInterfaceScheme().SetRaw(sePageMargin, static_cast<int32_t>(kMarginColor));
        ColorManager().ApplyCurrentScheme();
        Options().viewFlags = c.viewFlags;
        if (c.editing) doc->EditedHeaderFooter = header;
        PaintPage(0);
        doc->EditedHeaderFooter = nullptr;
        const TRect page = PageRect(0);
        const int32_t middleX = (page.left + page.right) / 2, middleY = (page.top + page.bottom) / 2;
        const uint32_t band = c.bandsColored ? kMarginColor : kWhite;
        EXPECT_EQ(Pixel(middleX, page.top + 2), band) << c.viewFlags << c.editing;
        EXPECT_EQ(Pixel(middleX, page.bottom - 2), band) << c.viewFlags << c.editing;
        EXPECT_EQ(Pixel(page.left + 2, middleY), kMarginColor) << c.viewFlags << c.editing;
        EXPECT_EQ(Pixel(page.right - 2, middleY), kMarginColor) << c.viewFlags << c.editing;
        EXPECT_EQ(Pixel(page.left + 2, page.top + 2), c.bandsColored ? kCorner : kMarginColor);
        EXPECT_EQ(Pixel(middleX, middleY), kWhite) << c.viewFlags << c.editing;
        TearDown();
    }
}

// A partial repaint records the strips of the lines that meet the ranges and of up to four visual lines on
// either side, and nothing beyond them.
TEST_F(BoxPaint, APartialRepaintRecordsOnlyTheLinesNearTheChangedRanges) {
    struct Case {
        int32_t startPar, startChar, endPar, endChar;  // endChar -1: the paragraph's end
        int first, last;                               // the paragraphs whose lines the strips cover
    } cases[] = {
        {15, 0, 15, -1, 11, 19}, {15, 3, 15, 3, 11, 19},  // a caret
        {0, 0, 0, 0, 0, 4},      {10, 2, 12, 1, 6, 16},  {29, 0, 29, -1, 25, 29},
    };
    for (const Case& c : cases) {
        SetUp();
        SetPage(Section(0), 4320, 14400, 720);
        AddLines(30);
        Paginate();
        ASSERT_EQ(doc->GetPageCount(), 1);
        TPooledFragment ranges;
        const int32_t endChar = c.endChar < 0 ? doc->GetPar(c.endPar)->GetCharCount() : c.endChar;
        ranges->SetSingleRange(c.startPar, c.startChar, c.endPar, endChar);
        TPaintRegionsScope regions(*doc, true);
        PaintPage(0, ranges.get());
        const TRect strips = TPaintRegionsScope::Bounds(doc->View().Regions.Partial);
        const TRect first = LineRect(*doc->GetPar(c.first)->GetLine(0));
        const TRect last = LineRect(*doc->GetPar(c.last)->GetLine(0));
        EXPECT_EQ(strips.top, first.top) << c.startPar;
        EXPECT_GE(strips.bottom, last.bottom) << c.startPar;
        EXPECT_LE(strips.bottom, last.bottom + 3) << c.startPar;
        EXPECT_EQ(strips.left, first.left) << c.startPar;
        EXPECT_EQ(strips.right, first.right) << c.startPar;
        TearDown();
    }
}

// The separator above the footnotes is a grey bar 16 twips high and up to two inches wide at the notes' left
// inset, in the middle of their top inset; the rule between two columns runs down the first column's right edge
// for the rule height. Without the document's separator flag there is no bar.
TEST_F(BoxPaint, NoteSeparatorsAndColumnRulesLandWhereTheGeometrySays) {
    for (const bool separator : {true, false}) {
        SetUp();
        AddLines(2);
        AddFootnote("text ", "the note");
        Paginate();
        doc->NoteSeparators = separator ? 3 : 2;
        PaintPage(0);
        TBox* notes = StoryBox(0, stFootnotes);
        ASSERT_NE(notes, nullptr);
        const TRect box = DeviceRect(*notes);
        const int32_t height = std::max(1, doc->TwipsToPixelsY(16));
        const int32_t width = std::min(doc->TwipsToPixelsY(2880),
                                       notes->ViewBounds.Width() - notes->ViewInsets.left - notes->ViewInsets.right);
        const int32_t left = box.left + notes->ViewInsets.left, top = box.top + (notes->ViewInsets.top - height) / 2;
        const uint32_t grey = ColorManager().AdjustToBackground(0xC0C0C0);
        const TRect inset{box.left, box.top, box.right, box.top + notes->ViewInsets.top};
        const TRect bar{left, top, left + width, top + height};
        EXPECT_EQ(painttest::CountColor(inset, grey), separator ? width * height : 0);
        if (separator) {
            EXPECT_EQ(painttest::CountColor(bar, grey), width * height);
        }
        TearDown();
    }

    SetUp();
    SetPage(Section(0), 8640, 4320, 720);
    Section(0)->Format.ColumnCount = 2;
    Section(0)->Format.LineBetween = 1;
    AddLines(30);
    Paginate();
    PaintPage(0);
    const TBox* set = ColumnSet(0);
    ASSERT_NE(set, nullptr);
    ASSERT_GT(set->RuleHeight, 0);
    const TRect area = DeviceRect(*set);
    const TBox& column = *set->Child(0);
    const int32_t x = area.left + column.ViewBounds.right, top = area.top + column.ViewBounds.top;
    const int32_t length = doc->TwipsToPixelsX(set->RuleHeight);
    EXPECT_EQ(painttest::CountColor(TRect{x, top, x + 1, top + length}, kBlack), length);
    EXPECT_EQ(Pixel(x, top + length), kWhite);
    EXPECT_EQ(Pixel(x, top - 1), kWhite);
    EXPECT_EQ(Pixel(x - 1, top + length / 2), kWhite);
    EXPECT_EQ(Pixel(x + 1, top + length / 2), kWhite);
}

namespace {

// The seams of the header-relayout test: the header's page fields "updated" by rewriting its text, and a
// picture painter; either may throw.
bool gFieldsThrow = false, gPictureThrows = false;
int gFieldUpdates = 0, gHeaderShapePaints = 0;

// The header's fields take the page's values (counted; may throw).
bool RewriteHeaderFields(TDoc& doc, TField* field, int32_t, TDocRangeRec& range) {
    if (!painttest::RewriteHeaderText(doc, field, range)) return false;
    ++gFieldUpdates;
    if (gFieldsThrow) throw std::runtime_error("fields");
    return true;
}

void PaintPicture(TShape& shape, HDC__*, const TRect&, uint32_t, uint8_t) {
    if (shape.Layer != kHeaderFooterLayer) return;
    ++gHeaderShapePaints;
    if (gPictureThrows) throw std::runtime_error("picture");
}

std::vector<std::string> ContentOf(const TDoc& doc) {
    std::vector<std::string> content;
    for (int32_t p = 0; p < doc.GetParCount(); ++p) {
        const TMemory& c = doc.GetPar(p)->Content;
        content.emplace_back(reinterpret_cast<const char*>(c.Data()), static_cast<size_t>(c.Length()));
    }
    return content;
}

}  // namespace

// A header edited in place on page 0 is laid out again, with page 1's field values, while page 1 is painted.
// Afterwards every paragraph's content, the header's lines on page 0, the shapes' positions and the edited page
// are what they were, also when the picture painter or the field update throws in the middle.
TEST_F(BoxPaint, AHeaderLaidOutForAnotherPageThanItsEditedOneIsPutBack) {
    using TFlowScope = TSeamScope<TFlowServices>;
    struct Case {
        bool fieldsThrow, pictureThrows;
    } cases[] = {{false, false}, {false, true}, {true, false}};
    for (const Case& c : cases) {
        SetUp();
        AddLines(40);
        TField* header = nullptr;
        TShape* shape = AddHeaderWithShape(Section(0), "Page Q ", header);
        Paginate();
        ASSERT_GE(doc->GetPageCount(), 2);
        doc->EditedHeaderFooter = header;
        doc->EditedHeaderFooterPage = 0;
        Page(0)->LayoutHeaderFooter(header);  // as the editing lays it out on its page
        const TRect edited{11, 22, 333, 444};
        shape->Rect = edited;
        const std::vector<std::string> content = ContentOf(*doc);
        TPar& headerPar = *doc->GetPar(doc->GetStoryFirstPar(stHeadersFooters));
        ASSERT_GT(headerPar.GetLineCount(), 0);
        TLine* line = headerPar.GetLine(0);
        TBox* lineBox = line->Box;
        ASSERT_NE(lineBox, nullptr);
        const int shapesOnPage = Page(1)->Shapes.Count();

        TFlowServices flow = Answers<TFlowServices>();
        flow.updateHeaderFooterFields = RewriteHeaderFields;
        TFlowScope fields(flow);
        TPagePaintServices paint;
        paint.paintShape = PaintPicture;
        TPagePaintScope pictures(paint);
        gFieldsThrow = c.fieldsThrow;
        gPictureThrows = c.pictureThrows;
        gFieldUpdates = gHeaderShapePaints = 0;
        if (c.fieldsThrow || c.pictureThrows)
            EXPECT_THROW(PaintPage(1), std::runtime_error);
        else
            PaintPage(1);
        EXPECT_GT(gFieldUpdates, 0);
        if (!c.fieldsThrow) {
            EXPECT_GT(gHeaderShapePaints, 0);  // the header's shape was painted while the header stood laid out
        }

        EXPECT_EQ(ContentOf(*doc), content);
        EXPECT_EQ(shape->Rect, edited);
        EXPECT_EQ(doc->EditedHeaderFooterPage, 0);
        ASSERT_GT(headerPar.GetLineCount(), 0);
        EXPECT_EQ(headerPar.GetLine(0), line);
        EXPECT_EQ(line->Box, lineBox);
        EXPECT_EQ(Page(1)->CheckpointCount(), 0);
        EXPECT_EQ(Page(1)->Shapes.Count(), shapesOnPage);
        doc->EditedHeaderFooter = nullptr;
        TearDown();
    }
}

// A shape whose anchor paragraph is selected gets a frame band: the rectangle grown by the selection margin
// joins the selection region and its four strips the shape-frame region. Selected, it is framed in the
// selection colour and shows its sizing handles.
TEST_F(BoxPaint, ASelectedShapeGetsItsFrameBandAndHandles) {
    TPar* anchored = nullptr;
    TShape* shape = AddFloatingShape("ab ", "cd{2}", TRect{0, 0, 1400, 700}, lkSquare, anchored);
    AddLines(3);
    Paginate();
    ASSERT_TRUE(Page(0)->Shapes.Contains(shape));
    doc->Selection->SetSingleRange(anchored->Index, 0, anchored->Index, anchored->GetCharCount());
    doc->SelectedShapes.Add(shape);
    {
        TPaintRegionsScope regions(*doc, false);
        PaintPage(0);
        const TRect r = ShapeDeviceRect(*Page(0), *shape);
        const int32_t m = ShapeSelectionMargin();
        TRect band{r.left - m, r.top - m, r.right + m, r.bottom + m};
        EXPECT_TRUE(TPaintRegionsScope::Holds(doc->View().Regions.Selection, band));  // with the selected text
        const TRect page = PageRect(0);
        band = TRect{std::max(band.left, page.left), std::max(band.top, page.top), std::min(band.right, page.right),
                     std::min(band.bottom, page.bottom)};
        EXPECT_EQ(TPaintRegionsScope::Bounds(doc->View().Regions.ShapeFrame), band);
        EXPECT_TRUE(shape->Flags & shfFrameDrawn);
        const uint32_t selection = ColorManager().CurrentPalette().Color(seSelection);
        EXPECT_EQ(Pixel(r.left - 1, r.top + (r.bottom - r.top) / 4), selection);  // between two handles
        TRect handles[kSizingHandleCount];
        ASSERT_TRUE(shape->GetSizingHandles(r, handles) & 1);
        EXPECT_EQ(Pixel(handles[0].left, handles[0].top), selection);
        EXPECT_EQ(Pixel(handles[0].left + 2, handles[0].top + 2),
                  ColorManager().CurrentPalette().Color(sePageBackground));
    }
    doc->SelectedShapes.Clear();
    doc->Selection->SetSingleRange(0, 0, 0, 0);
    PaintPage(0);
    EXPECT_FALSE(shape->Flags & shfFrameDrawn);
}

// A thousand paints of a page with everything the painter draws (header captions and a header laid out for
// another page, a table with borders and gridlines, margins, boundaries, a selected shape, partial and full)
// leave the process's GDI objects as they were.
TEST_F(BoxPaint, ThousandsOfPagePaintsLeaveNoGdiObjectBehind) {
    AddLines(30);
    TField* header = nullptr;
    AddHeaderWithShape(Section(0), "Page Q ", header);
    AddHeaderFooter(Section(0), hfOddFooter, "foot");
    TPar* anchored = nullptr;
    TShape* shape = AddFloatingShape("ab ", "cd{2}", TRect{0, 0, 1400, 700}, lkSquare, anchored);
    TTableRow* row = AddRow({1000, 2000}, painttest::Border(15));
    row->Cells[1].Borders[bdLeft] = painttest::Border(0, kNoBorderLine);
    row->Cells[0].BackColor = kRed;
    AddLines(30);
    Paginate();
    ASSERT_GE(doc->GetPageCount(), 2);
    CurrentInterfaceScheme().SetRaw(sePageMargin, 0xC0E0F0);
    ColorManager().ApplyCurrentScheme();
    Options().viewFlags = vfTextBoundaries | vfGridlines;
    doc->EditedHeaderFooter = header;
    doc->EditedHeaderFooterPage = 0;
    doc->Selection->SetSingleRange(anchored->Index, 0, anchored->Index, anchored->GetCharCount());
    doc->SelectedShapes.Add(shape);
    TPooledFragment ranges;
    ranges->SetSingleRange(2, 0, 3, 1);
    auto paintAll = [&] {
        TPaintRegionsScope regions(*doc, true);
        for (int p = 0; p < doc->GetPageCount(); ++p) {
            PaintPage(p);
            PaintPage(p, ranges.get());
        }
    };
    paintAll();
    const size_t before = painttest::LiveGdiObjects();
    ASSERT_GT(before, 0u);
    for (int i = 0; i < 1000 / doc->GetPageCount() / 2 + 1; ++i) paintAll();
    EXPECT_EQ(painttest::LiveGdiObjects(), before);
    doc->EditedHeaderFooter = nullptr;
    doc->SelectedShapes.Clear();
}

// A shaded cell of a laid-out table is filled with its shading inside its own box, and no further.
TEST_F(BoxPaint, CellShadingFillsItsCell) {
    TTableRow* row = AddRow({1000, 2000, 3000});
    row->Cells[1].BackColor = kRed;
    Paginate();
    auto* table = static_cast<TTableBox*>(Find(*Page(0), 0, bcTable));
    ASSERT_NE(table, nullptr);
    PaintPage(0);
    std::vector<TRect> cells;
    for (int i = 0; i < table->ChildCount(); ++i)
        if (table->Child(i)->IsRealCell()) cells.push_back(DeviceRect(*table->Child(i)));
    ASSERT_EQ(cells.size(), 3u);
    const TRect& shaded = cells[1];
    EXPECT_EQ(painttest::CountColor(shaded, kRed), shaded.Width() * shaded.Height());
    EXPECT_EQ(painttest::CountColor(DeviceRect(*table), kRed), shaded.Width() * shaded.Height());

    // The whole cell selected: its rectangle joins the selection region.
    const TCellBox* cell = nullptr;
    for (int i = 0; i < table->ChildCount() && !cell; ++i)
        if (table->Child(i)->IsRealCell() && static_cast<TCellBox*>(table->Child(i))->CellIndex == 1)
            cell = static_cast<TCellBox*>(table->Child(i));
    ASSERT_NE(cell, nullptr);
    const TDocRangeRec& range = cell->CellRange;
    doc->Selection->SetSingleRange(range.StartPos.ParIndex, range.StartPos.CharIndex, range.EndPos.ParIndex,
                                   range.EndPos.CharIndex);
    TPaintRegionsScope regions(*doc, false);
    PaintPage(0);
    EXPECT_EQ(TPaintRegionsScope::Bounds(doc->View().Regions.Selection), shaded);
}

// A table whose first row repeats as a heading: the page where the table goes on shows that row's cells, with
// their shading, at the top of its part of the table.
TEST_F(BoxPaint, RepeatedHeadingRowsArePaintedAtTheTopOfTheContinuation) {
    TTableRow* heading = AddRow({1000, 2000});
    heading->HeadingRow = 1;
    heading->Cells[0].BackColor = heading->Cells[1].BackColor = kRed;
    for (int r = 0; r < 30; ++r) AddRow({1000, 2000});
    Paginate();
    ASSERT_GE(doc->GetPageCount(), 2);
    auto* start = static_cast<TTableBox*>(Find(*Page(0), 0, bcTable));
    auto* next = static_cast<TTableBox*>(Find(*Page(1), 0, bcTable));
    ASSERT_TRUE(start && next);
    ASSERT_GT(next->HeadingRows, 0);
    PaintPage(1);
    const TRect part = DeviceRect(*next);
    int32_t cellArea = 0;
    for (int i = 0; i < start->ChildCount(); ++i) {
        const TBox* cell = start->Child(i);
        if (!cell->IsRealCell() || static_cast<const TCellBox*>(cell)->Row != heading) continue;
        const TRect r{part.left + cell->ViewBounds.left, part.top + cell->ViewBounds.top,
                      part.left + cell->ViewBounds.right, part.top + cell->ViewBounds.bottom};
        EXPECT_EQ(painttest::CountColor(r, kRed), r.Width() * r.Height());
        cellArea += r.Width() * r.Height();
    }
    EXPECT_GT(cellArea, 0);
    EXPECT_EQ(painttest::CountColor(PageRect(1), kRed), cellArea);
}

// Text boundaries: dotted lines in the margin-border colour one pixel outside the text area, the horizontal
// ones left out while the header and footer bands are kept.
TEST_F(BoxPaint, TextBoundariesFrameTheTextArea) {
    for (const bool keepBands : {false, true}) {
        SetUp();
        AddLines(5);
        Paginate();
        Options().viewFlags = vfTextBoundaries | (keepBands ? uint32_t{vfKeepHeaderFooterBands} : 0u);
        PaintPage(0);
        const TRect page = PageRect(0);
        const uint32_t color = ColorManager().CurrentPalette().Color(sePageMarginBorder);
        const int32_t left = page.left + doc->TwipsToPixelsX(720) - 1;
        const int32_t top = page.top + doc->TwipsToPixelsY(Page(0)->GetBodyTop()) - 1;
        const int32_t dotted = painttest::CountColor(TRect{left, page.top, left + 1, page.bottom}, color);
        EXPECT_GT(dotted, page.Height() / 8);
        EXPECT_LT(dotted, page.Height() / 2);
        const int32_t across = painttest::CountColor(TRect{page.left, top, page.right, top + 1}, color);
        if (keepBands)
            EXPECT_LE(across, 1) << "only where the vertical line crosses";
        else
            EXPECT_GT(across, page.Width() / 8);
        TearDown();
    }
}

// The current table shows its move handle and size handle framed in red; while the window drags the table's
// size the handles give way to the drag's feedback, drawn wherever it lies on the bitmap.
TEST_F(BoxPaint, TableHandlesAndSizeDragFeedback) {
    AddLines(2);
    AddRow({1000, 2000});
    AddRow({1000, 2000});
    AddLines(2);
    Paginate();
    auto* table = static_cast<TTableBox*>(Find(*Page(0), 0, bcTable));
    ASSERT_NE(table, nullptr);
    ASSERT_GT(table->MoveHandle.Width(), 0);
    ASSERT_GT(table->SizeHandle.Width(), 0);
    const uint32_t mark = ColorManager().AdjustToBackground(0x0000FF);
    const TRect at = DeviceRect(*table);
    const TRect move{at.left + table->MoveHandle.left, at.top + table->MoveHandle.top,
                     at.left + table->MoveHandle.right, at.top + table->MoveHandle.bottom};
    doc->View().CurrentTableBox = table;
    PaintPage(0);
    EXPECT_EQ(Pixel(move.left, move.top), mark);
    EXPECT_EQ(Pixel(move.right - 1, move.bottom - 1), mark);
    EXPECT_EQ(Pixel((move.left + move.right) / 2, (move.top + move.bottom) / 2), mark);  // the arrow's line
    const TRect size{at.left + table->SizeHandle.left, at.top + table->SizeHandle.top,
                     at.left + table->SizeHandle.right, at.top + table->SizeHandle.bottom};
    EXPECT_EQ(Pixel(size.left, size.top), mark);

    painttest::ClearBitmap();
    TDocView::TTableDragState& drag = doc->View().TableDrag;
    drag.Table = table;
    drag.Kind = 2;
    const TRect page = PageRect(0);
    drag.Feedback = TRect{page.right + 20, page.top + 10, page.right + 80, page.top + 70};  // beside the page
    PaintPage(0);
    drag = TDocView::TTableDragState{};
    doc->View().CurrentTableBox = nullptr;
    const TRect& f = TRect{page.right + 20, page.top + 10, page.right + 80, page.top + 70};
    EXPECT_EQ(Pixel(f.left, f.top), mark);
    EXPECT_EQ(Pixel(f.left + 1, f.bottom - 2), mark);  // the second frame
    EXPECT_EQ(Pixel(f.right - 10, f.bottom - 10), ColorManager().CurrentPalette().Color(sePageBackground));
    EXPECT_EQ(Pixel(move.left, move.top), kWhite);
}

// The header edited in place on its page paints its own layout: its text shows on the page, in ink, as typed,
// also after the page's footer was laid out again for the paint.
TEST_F(BoxPaint, TheHeaderEditedOnItsPageShowsItsText) {
    AddLines(5);
    TField* header = AddHeaderFooter(Section(0), hfOddHeader, "Headline words");
    AddHeaderFooter(Section(0), hfOddFooter, "Footline");
    Paginate();
    doc->EditedHeaderFooter = header;
    doc->EditedHeaderFooterPage = 0;
    Page(0)->LayoutHeaderFooter(header);  // as the editing lays it out on its page
    TBox* box = Page(0)->HeaderBox;
    ASSERT_NE(box, nullptr);
    painttest::ClearBitmap();
    PaintPage(0);
    const TRect r = DeviceRect(*box);
    const painttest::TBitmapShot shot;
    int dark = 0;
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x)
            if (shot.Holds(x, y) && (shot.At(x, y) & 0xFF) < 0x60) ++dark;
    EXPECT_GT(dark, 40) << "the edited header shows no text in " << r.left << "," << r.top << "-" << r.right << ","
                        << r.bottom;
    doc->EditedHeaderFooter = nullptr;
}

// "Show/Hide Document Text" while the header is edited: the page's body boxes are not painted, the header is.
TEST_F(BoxPaint, HidingTheDocumentTextLeavesOnlyTheEditedHeaderOnThePage) {
    AddLines(5);
    TField* header = AddHeaderFooter(Section(0), hfOddHeader, "Headline words");
    Paginate();
    doc->EditedHeaderFooter = header;
    doc->EditedHeaderFooterPage = 0;
    Page(0)->LayoutHeaderFooter(header);
    TBox* body = nullptr;
    for (int i = 0; i < Page(0)->ChildCount() && !body; ++i)
        if (Page(0)->Child(i) != Page(0)->HeaderBox && Page(0)->Child(i) != Page(0)->FooterBox)
            body = Page(0)->Child(i);
    ASSERT_NE(body, nullptr);
    auto inked = [](const TRect& r) {
        const painttest::TBitmapShot shot;
        int count = 0;
        for (int32_t y = r.top; y < r.bottom; ++y)
            for (int32_t x = r.left; x < r.right; ++x)
                if (shot.Holds(x, y) && (shot.At(x, y) & 0xFFFFFF) != 0xFFFFFF) ++count;
        return count;
    };
    int shown[2] = {};
    for (const bool hidden : {false, true}) {
        doc->SetStateFlag(sfShowDocTextOff, hidden);
        painttest::ClearBitmap();
        PaintPage(0);
        EXPECT_GT(inked(DeviceRect(*Page(0)->HeaderBox)), 40) << hidden;
        shown[hidden] = inked(DeviceRect(*body));
    }
    EXPECT_GT(shown[false], 400);  // five lines of text
    EXPECT_LT(shown[true], 100);   // only the header's caption, which stands below the header box
    doc->SetStateFlag(sfShowDocTextOff, false);
    doc->EditedHeaderFooter = nullptr;
}
