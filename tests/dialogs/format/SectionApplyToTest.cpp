// Page and column settings applied from a point forward or to the selected text: the section breaks they insert,
// the paragraph marks those replace and the settings are one undo step, and undo and redo give back exactly the
// document written before and after.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/format/SectionApplyTo.h"
#include "document/Doc.h"
#include "document/InvariantTestSupport.h"
#include "document/DocPos.h"
#include "document/sections/PageParams.h"
#include "document/sections/Section.h"
#include "document/sections/SectionApply.h"
#include "editing/EditingEngine.h"
#include "editing/undo/UndoHistory.h"
#include "formats/RtfWriterSupport.h"

namespace {

// Three sections' worth of text: "Alpha beta" and "Gamma" in the first section, "Delta" and "Epsilon" in the
// second (two columns), "Zeta eta" in the last.
const char* const kThreeSections =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\sectd\\pard Alpha beta\\par Gamma\\sect"
    "\\sectd\\sbknone\\cols2 Delta\\par Epsilon\\sect\\sectd\\sbknone Zeta eta\\par}";
const char* const kOneSection = "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\pard One two\\par Three\\par Four\\par}";

struct Case {
    const char* name;
    const char* rtf;
    uint8_t choice;
    uint8_t kind;
    int32_t startPar, startChr, endPar, endChr;  // a caret when start and end are equal
    int sectionsAdded;
};

TPageParamsRec WideMargins() {
    TPageParamsRec params{};
    InitPageParams(params);
    params.LeftMargin = params.RightMargin = 2880;
    return params;
}

TSectionFormatRec ThreeColumns() {
    TSectionFormatRec columns = kDefaultSectionFormat;
    columns.ColumnCount = 3;
    columns.BreakKind = kKeepBreakKind;
    return columns;
}

// Each section's page settings and columns, for a comparison the RTF might not show.
std::string SectionsOf(TDoc& doc) {
    std::string out;
    doc.RebuildSectionIndex();
    for (int i = 0; i < doc.Sections.Count(); ++i) {
        const auto* s = static_cast<const TSection*>(doc.Sections[i]);
        out += std::to_string(s->FirstPar) + "-" + std::to_string(s->LastPar) + " L" +
               std::to_string(s->PageParams.LeftMargin) + " c" + std::to_string(s->Format.ColumnCount) + " b" +
               std::to_string(s->Format.BreakKind) + "; ";
    }
    return out;
}

}  // namespace

TEST(SectionApplyTo, PointForwardAndSelectedTextAreOneUndoStep) {
    InitEditingEngine();
    const Case cases[] = {
        {"caret mid-section", kOneSection, atThisPointForward, sfkPageParams, 0, 4, 0, 4, 1},
        {"caret at a paragraph start", kOneSection, atThisPointForward, sfkSectionFormat, 1, 0, 1, 0, 1},
        {"caret before a mark", kOneSection, atThisPointForward, sfkSectionFormat, 1, 5, 1, 5, 1},
        {"caret at a section start", kThreeSections, atThisPointForward, sfkPageParams, 2, 0, 2, 0, 0},
        {"selection over two sections", kThreeSections, atSelectedText, sfkSectionFormat, 1, 2, 2, 3, 2},
        {"selection to the end", kThreeSections, atSelectedText, sfkPageParams, 3, 2, 4, 8, 1},
        {"selection inside a paragraph", kOneSection, atSelectedText, sfkPageParams, 0, 1, 0, 5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = rtftest::ReadRtfText(c.rtf);
        ASSERT_TRUE(read.Ok);
        TDoc& doc = *read.Doc;
        if (c.startPar == c.endPar && c.startChr == c.endChr) {
            doc.ClearSelection(0);
            SetDocPos(c.startPar, c.startChr, doc.CaretPos);
        } else {
            doc.Select(c.startPar, c.startChr, c.endPar, c.endChr);
        }
        const std::string rtfBefore = rtftest::WriteRtfText(doc);
        const std::string sectionsBefore = SectionsOf(doc);
        const int countBefore = doc.Sections.Count();
        const TPageParamsRec params = WideMargins();
        const TSectionFormatRec columns = ThreeColumns();
        ApplySectionRecord(doc, c.choice, c.kind,
                           c.kind == sfkPageParams ? static_cast<const void*>(&params) : &columns);
        EXPECT_EQ(doctest::BrokenDocumentInvariants(doc), "");
        EXPECT_EQ(doc.Sections.Count(), countBefore + c.sectionsAdded);
        EXPECT_EQ(doc.UndoHistory().Count(), 1);  // one step, whatever it inserted
        const std::string rtfAfter = rtftest::WriteRtfText(doc);
        const std::string sectionsAfter = SectionsOf(doc);
        EXPECT_NE(rtfAfter, rtfBefore);

        doc.Undo(true);
        EXPECT_EQ(doctest::BrokenDocumentInvariants(doc), "");
        EXPECT_EQ(doc.Sections.Count(), countBefore);
        EXPECT_EQ(SectionsOf(doc), sectionsBefore);
        EXPECT_EQ(rtftest::WriteRtfText(doc), rtfBefore);
        EXPECT_FALSE(doc.UndoHistory().CanUndo());

        doc.Redo();
        EXPECT_EQ(doctest::BrokenDocumentInvariants(doc), "");
        EXPECT_EQ(SectionsOf(doc), sectionsAfter);
        EXPECT_EQ(rtftest::WriteRtfText(doc), rtfAfter);
    }
}
