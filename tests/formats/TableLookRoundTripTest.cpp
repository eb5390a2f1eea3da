// A table's own borders and shading, its cells' shading patterns and relative widths: read from RTF, saved in each
// format we write and read back, they are what they were.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "DocWriterSupport.h"
#include "DocxWriterSupport.h"
#include "RtfReaderSupport.h"
#include "RtfWriterSupport.h"
#include "document/Doc.h"
#include "document/tables/TableRow.h"

namespace {

// Colours: 1 black, 2 yellow, 3 dark blue, 4 grey. The header row has all six row borders (a heavier one at the
// bottom; the fix-ups after reading make every table line single, so single lines are what round-trips), grey
// shading under a 20 % yellow pattern; its second cell a 50 % pattern and a relative width.
const char kTable[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}"
    "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green255\\blue0;\\red31\\green73\\blue125;\\red217\\green217\\blue217;}"
    "\\trowd\\trgaph108\\trleft0\\trhdr"
    "\\trbrdrt\\brdrs\\brdrw10\\brdrcf3 \\trbrdrl\\brdrs\\brdrw10\\brdrcf1 \\trbrdrb\\brdrs\\brdrw30\\brdrcf1 "
    "\\trbrdrr\\brdrs\\brdrw10\\brdrcf1 \\trbrdrh\\brdrs\\brdrw15\\brdrcf1 \\trbrdrv\\brdrs\\brdrw10\\brdrcf1 "
    "\\trcbpat4\\trcfpat2\\trshdng2000"
    "\\clbrdrt\\brdrs\\brdrw10 \\clbrdrl\\brdrs\\brdrw10 \\clbrdrb\\brdrs\\brdrw40 \\clbrdrr\\brdrs\\brdrw10 "
    "\\clcbpat4\\cellx3000"
    "\\clrltvwdth\\clbrdrt\\brdrs\\brdrw10 \\clbrdrl\\brdrs\\brdrw10 \\clbrdrb\\brdrs\\brdrw40 \\clbrdrr\\brdrs\\brdrw10 "
    "\\clcbpat4\\clcfpat2\\clshdng5000\\cellx6000"
    "\\pard\\intbl Region\\cell Spring\\cell\\row"
    "\\pard after\\par}";

constexpr uint32_t kAuto = 0xFF000000u;

struct TFormat {
    const char* name;
    std::function<std::unique_ptr<TDoc>(TDoc&)> roundTrip;
    bool keepsRelativeWidths;  // the Word binary cell descriptor has no room for the mark
};

std::unique_ptr<TDoc> ViaRtf(TDoc& doc) {
    return rtftest::ReadRtfText(rtftest::WriteRtfText(doc)).Doc;
}

std::unique_ptr<TDoc> ViaDoc(TDoc& doc) {
    return docwrite::ReadDocBytes(docwrite::SaveDocBytes(doc));
}

std::unique_ptr<TDoc> ViaDocx(TDoc& doc) {
    return docxwtest::ReadBack(docxwtest::WritePackage(doc)).Doc;
}

void ExpectTableLook(const TDoc& doc, bool relativeWidths) {
    ASSERT_EQ(1, doc.TableRows.Count());
    const auto& row = *static_cast<const TTableRow*>(doc.TableRows[0]);
    const struct {
        int side, style, width;
        int32_t color;
    } borders[] = {
        {rbTop, 1, 10, 0x7D491F}, {rbLeft, 1, 10, 0x000000},   {rbBottom, 1, 30, 0x000000},
        {rbRight, 1, 10, 0x000000}, {rbInsideH, 1, 15, 0x000000}, {rbInsideV, 1, 10, 0x000000},
    };
    for (const auto& b : borders) {
        SCOPED_TRACE(b.side);
        EXPECT_EQ(b.style, row.Borders[b.side].Style);
        EXPECT_EQ(b.width, row.Borders[b.side].Width);
        EXPECT_EQ(b.color, row.Borders[b.side].Color);
    }
    EXPECT_EQ(0xD9D9D9u, row.BackColor);
    EXPECT_EQ(0x00FFFFu, row.PatternColor);
    EXPECT_EQ(2000, row.Shading);
    ASSERT_EQ(2, row.GetCellCount());
    EXPECT_EQ(0xD9D9D9u, row.Cells[0].BackColor);
    EXPECT_EQ(kAuto, row.Cells[0].PatternColor);
    EXPECT_EQ(0, row.Cells[0].Shading);
    EXPECT_EQ(0, row.Cells[0].RelativeWidth);
    EXPECT_EQ(40, row.Cells[0].Borders[3].Width);
    EXPECT_EQ(0xD9D9D9u, row.Cells[1].BackColor);
    EXPECT_EQ(0x00FFFFu, row.Cells[1].PatternColor);
    EXPECT_EQ(5000, row.Cells[1].Shading);
    if (relativeWidths) {
        EXPECT_EQ(1, row.Cells[1].RelativeWidth);
    }
}

}  // namespace

TEST(TableLookRoundTrip, RtfReadsTheRowsBordersShadingAndCellPatterns) {
    const auto r = rtftest::ReadRtfText(kTable);
    ASSERT_TRUE(r.Ok);
    ExpectTableLook(*r.Doc, true);
}

TEST(TableLookRoundTrip, EveryWriterKeepsThem) {
    const TFormat formats[] = {{"rtf", ViaRtf, true}, {"doc", ViaDoc, false}, {"docx", ViaDocx, true}};
    for (const TFormat& f : formats) {
        SCOPED_TRACE(f.name);
        auto source = rtftest::ReadRtfText(kTable);
        ASSERT_TRUE(source.Ok);
        const std::unique_ptr<TDoc> back = f.roundTrip(*source.Doc);
        ASSERT_TRUE(back);
        ExpectTableLook(*back, f.keepsRelativeWidths);
        // And once more from what was read back: nothing drifts.
        const std::unique_ptr<TDoc> again = f.roundTrip(*back);
        ASSERT_TRUE(again);
        ExpectTableLook(*again, f.keepsRelativeWidths);
    }
}

// Rows without borders or shading of their own write none: no row border words, no table borders.
TEST(TableLookRoundTrip, PlainRowsWriteNoRowBordersOrShading) {
    const auto r = rtftest::ReadRtfText(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\trowd\\cellx2000\\pard\\intbl a\\cell\\row\\pard b\\par}");
    ASSERT_TRUE(r.Ok);
    const std::string rtf = rtftest::WriteRtfText(*r.Doc);
    for (const char* word : {"\\trbrdr", "\\trcbpat", "\\trcfpat", "\\trshdng", "\\clcfpat", "\\clshdng", "\\clrltvwdth"})
        EXPECT_EQ(std::string::npos, rtf.find(word)) << word;
    const docxwtest::TPackage package = docxwtest::Unpack(docxwtest::WritePackage(*r.Doc));
    const std::string& body = package["word/document.xml"];
    EXPECT_EQ(std::string::npos, body.find("w:tblBorders"));
    EXPECT_EQ(std::string::npos, body.find("<w:shd"));
}
