// Shape numbers and horizontal-line flags through the writers and readers that carry them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DocWriterSupport.h"
#include "DocxWriterSupport.h"
#include "FormatsTestSupport.h"
#include "RtfWriterSupport.h"
#include "document/Doc.h"
#include "document/shapes/Shape.h"
#include "document/shapes/ShapeIds.h"

namespace {

// Two floating pictures that the file gave the same number 7.
std::unique_ptr<TDoc> TwoPicturesNumberedSeven() {
    const std::string fixture = formatstest::ResourceBytes("PANDOC_PICTURE", "RTFFIX");
    const size_t at = fixture.find("89504e47");
    const std::string hex = at == std::string::npos ? std::string() : fixture.substr(at, fixture.find('}', at) - at);
    std::string rtf = "{\\rtf1\\ansi ";
    for (const char* text : {"one ", "two "})
        rtf += std::string(text) + "{\\shp{\\*\\shpinst\\shpleft100\\shptop200\\shpright1540\\shpbottom920\\shpwr2"
               "\\shplid7{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn pib}{\\sv {\\pict\\pngblip\\picw40\\pich20 " +
               hex + "}}}}}\\par ";
    auto r = rtftest::ReadRtfText(rtf + "}");
    EXPECT_TRUE(r.Ok);
    return std::move(r.Doc);
}

std::vector<uint32_t> ShapeIds(const TDoc& doc) {
    std::vector<uint32_t> ids;
    for (int i = 0; i < doc.Shapes.Count(); ++i) ids.push_back(static_cast<TShape*>(doc.Shapes[i])->Props->ShapeId);
    return ids;
}

}  // namespace

TEST(ShapeIds, NumberingKeepsAFreeNumberAndRenumbersATakenOne) {
    TShapeIdNumbering numbering(1025);
    numbering.Reserve(1026);
    TShapeProps a, b, c, d, e;
    a.ShapeId = 7;
    b.ShapeId = 7;           // taken by a
    c.ShapeId = 0;           // none
    d.ShapeId = 0x80000000;  // too large for the formats' signed numbers
    e.ShapeId = 1025;        // handed out to b already
    EXPECT_EQ(7u, numbering.Take(a));
    EXPECT_EQ(1025u, numbering.Take(b));
    EXPECT_EQ(1027u, numbering.Take(c));  // 1026 is the file's own
    EXPECT_EQ(1028u, numbering.Take(d));
    EXPECT_EQ(1029u, numbering.Take(e));
    EXPECT_EQ(1025u, b.ShapeId);  // the number goes back into the shape
    EXPECT_EQ(1028u, d.ShapeId);
}

// RTF and DOCX keep the numbers they read (a number two shapes share stays with the first) and read them back;
// the Word binary drawing numbers its shapes by their order, and the shapes keep what it gave them and read them back.
TEST(ShapeIds, FloatingPicturesKeepTheirNumbersThroughEachFormat) {
    struct TCase {
        const char* format;
        std::function<std::unique_ptr<TDoc>(TDoc&)> roundTrip;
        std::vector<uint32_t> written;
    } cases[] = {
        {"RTF",
         [](TDoc& doc) {
             const std::string rtf = rtftest::WriteRtfText(doc);
             EXPECT_NE(std::string::npos, rtf.find("\\shplid7")) << rtf.substr(0, 2000);
             EXPECT_NE(std::string::npos, rtf.find("\\shplid1025")) << rtf.substr(0, 2000);
             return std::move(rtftest::ReadRtfText(rtf).Doc);
         },
         {7, 1025}},
        {"DOCX",
         [](TDoc& doc) {
             const std::string zip = docxwtest::WritePackage(doc);
             const std::string main = docxwtest::Unpack(zip)["word/document.xml"];
             EXPECT_NE(std::string::npos, main.find("<wp:docPr id=\"7\"")) << main;
             EXPECT_NE(std::string::npos, main.find("<wp:docPr id=\"1\"")) << main;
             return std::move(docxtest::OpenDocx(zip).Doc);
         },
         {7, 1}},
        // In the file's anchors, and read back from the drawings after their one-byte labels.
        {"DOC",
         [](TDoc& doc) {
             const std::string bytes = docwrite::SaveDocBytes(doc);
             const std::string plc = docwrite::OpenDocFile(bytes).Pair(0x1DA);
             EXPECT_EQ(1026u, docwrite::TDocFile{}.U32(plc, 12));
             EXPECT_EQ(1027u, docwrite::TDocFile{}.U32(plc, 12 + 26));
             return docwrite::ReadDocBytes(bytes);
         },
         {1026, 1027}},
    };
    for (const TCase& c : cases) {
        auto doc = TwoPicturesNumberedSeven();
        ASSERT_TRUE(doc);
        ASSERT_EQ((std::vector<uint32_t>{7, 7}), ShapeIds(*doc)) << c.format;
        auto back = c.roundTrip(*doc);
        EXPECT_EQ(c.written, ShapeIds(*doc)) << c.format;
        ASSERT_TRUE(back) << c.format;
        EXPECT_EQ(c.written, ShapeIds(*back)) << c.format;
    }
}

// The Word binary format keeps a horizontal line's flags among the shape's group booleans, not one by one.
TEST(ShapeIds, HorizontalLineFlagsComeBackFromAWordBinaryFile) {
    const std::string fixture = formatstest::ResourceBytes("PANDOC_PICTURE", "RTFFIX");
    const size_t at = fixture.find("89504e47");
    ASSERT_NE(std::string::npos, at);
    const std::string hex = fixture.substr(at, fixture.find('}', at) - at);
    auto r = rtftest::ReadRtfText("{\\rtf1\\ansi a{\\pict\\pngblip\\picw40\\pich20 " + hex + "}b\\par}");
    ASSERT_TRUE(r.Ok);
    ASSERT_EQ(1, r.Doc->Shapes.Count());
    TShapeProps& props = *static_cast<TShape*>(r.Doc->Shapes[0])->Props;
    for (int32_t id : {spStandardHR, spNoShadeHR, spHorizRule}) props.SetProp(id, 1);
    props.SetProp(spPctHR, 500);
    props.SetProp(spHeightHR, 30);
    auto back = docwrite::ReadDocBytes(docwrite::SaveDocBytes(*r.Doc));
    ASSERT_TRUE(back);
    ASSERT_EQ(1, back->Shapes.Count());
    const TShape& line = *static_cast<TShape*>(back->Shapes[0]);
    EXPECT_TRUE(line.IsHorizontalLine());
    for (int32_t id : {spStandardHR, spNoShadeHR, spHorizRule}) EXPECT_EQ(1, line.Props->GetProp(id)) << id;
    EXPECT_EQ(500, line.Props->GetProp(spPctHR));
    EXPECT_EQ(30, line.Props->GetProp(spHeightHR));
}
