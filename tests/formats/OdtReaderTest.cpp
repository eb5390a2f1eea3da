// The OpenDocument reader: names, measures, and packages made here read through the open frame.
#include <gtest/gtest.h>

#include <cstring>

#include "OdtReaderSupport.h"
#include "document/sections/Section.h"
#include "formats/odt/OdtNames.h"
#include "formats/odt/OdtReader.h"
#include "foundation/xml/Xml.h"

using namespace odttest;

// Code 0 means "not in the table", so the names proper start at 1 and the order check starts by
// comparing entry 2 with entry 1. Strictly ascending order also rules out duplicates.
TEST(OdtNames, TableIsSortedAndCodesArePositions) {
    const char* const* names = OdtNames();
    for (int i = 2; i < kOdtNameCount; ++i) EXPECT_LT(std::strcmp(names[i - 1], names[i]), 0) << names[i];
    EXPECT_STREQ("footnote", names[kOdtFootnote]);
    EXPECT_STREQ("endnote", names[kOdtEndnote]);
    // Fixed codes near both ends: a name added or removed between "always" and "zxx" moves the
    // second number, and the constants for the names after it move too.
    EXPECT_EQ(1, OdtNameCode("always"));
    EXPECT_EQ(197, OdtNameCode("zxx"));
    EXPECT_EQ(0, OdtNameCode("text:soft-page-break"));
    EXPECT_EQ(0, OdtNameCode(""));
    // The round trip proves that a lookup reaches every entry, the first and the last included.
    for (int i = 1; i < kOdtNameCount; ++i) EXPECT_EQ(i, OdtNameCode(names[i])) << names[i];
    // Names one letter off, shorter or longer than one in the table are not in it.
    EXPECT_EQ(0, OdtNameCode("text:spam"));
    EXPECT_EQ(0, OdtNameCode("text:spa"));
    EXPECT_EQ(0, OdtNameCode("text:spann"));
    EXPECT_EQ(0, OdtNameCode(std::string(300, 'a')));
}

TEST(OdtNames, LengthsColoursAndFormats) {
    // Twips are 1/1440 inch: 2.54cm is one inch, 96px is one inch, 1pc is 12pt and so 240. 10mm is
    // 566.9 twips and shows that the result is rounded, not cut off. Text without a number gives
    // 0.
    const struct { const wchar_t* text; int32_t twips; } lengths[] = {
        {L"12pt", 240}, {L"1in", 1440}, {L"2.54cm", 1440}, {L"0", 0}, {L"10mm", 567}, {L"1pc", 240},
        {L"96px", 1440}, {L"-0.5in", -720}, {L"abc", 0}, {L"1e9999in", 1}};
    // The pointer is cast because a narrow stream does not print wide text; a failure shows the
    // address, and the two values tell the cases apart.
    for (const auto& c : lengths) EXPECT_EQ(c.twips, OdtLengthToTwips(c.text)) << static_cast<const void*>(c.text);
    // The bytes are swapped: red 11 ends up in the lowest byte and blue 33 in the third. Five
    // digits, or a digit that is not hexadecimal, give the value with only the top byte set.
    EXPECT_EQ(0x00332211, OdtParseHexColor(L"112233"));
    EXPECT_EQ(static_cast<int32_t>(0xFF000000u), OdtParseHexColor(L"11223"));
    EXPECT_EQ(static_cast<int32_t>(0xFF000000u), OdtParseHexColor(L"11223g"));
    const struct { const wchar_t* text; int code; } formats[] = {{L"a", 1}, {L"A", 2}, {L"i", 3}, {L"I", 4}, {L"1", 0}, {L"", 0}};
    for (const auto& c : formats) EXPECT_EQ(c.code, OdtNumFormatCode(c.text));
}

TEST(OdtNames, DatePictures) {
    // The long style doubles the letter for days and months, while minutes come out as "mm" and a
    // year as "yyyy" even without it. A textual month without the long style is still the full
    // "MMMM". Literal text between the parts is copied.
    const struct { const char* xml; const wchar_t* picture; } cases[] = {
        {"<number:date-style><number:day number:style=\"long\"/><number:text>.</number:text><number:month "
         "number:style=\"long\"/><number:text>.</number:text><number:year number:style=\"long\"/></number:date-style>",
         L"dd.MM.yyyy"},
        {"<number:time-style><number:hours number:style=\"long\"/><number:text>:</number:text><number:minutes/>"
         "<number:am-pm/></number:time-style>", L"hh:mmtt"},
        {"<number:date-style><number:month number:textual=\"true\"/><number:year/></number:date-style>", L"MMMMyyyy"},
    };
    for (const auto& c : cases) {
        TXMLSwitchesScope scope;
        // The switches change how ParseXML builds the tree, so they are set before the call.
        XMLSwitches().openDocument = true;
        XMLSwitches().contentChildren = true;
        TXML* root = ParseXML(c.xml);
        EXPECT_EQ(c.picture, OdtDateTimePicture(*root)) << c.xml;
        // The caller owns the tree. The check above is an EXPECT, which does not leave the loop
        // body, so the release is reached on a mismatch too.
        ReleaseXMLTree(root);
    }
}

TEST(OdtNames, ColumnWidths) {
    // Only the gap between the two columns counts, not the spacing after the last: (9360 - 720) /
    // 2 = 4320. Taking off both spacings would give 3960.
    const int32_t rel[2] = {1, 1}, spacing[2] = {720, 720};
    int32_t widths[2];
    OdtColumnWidths(rel, spacing, 2, 9360, widths);
    EXPECT_EQ(4320, widths[0]);
    EXPECT_EQ(4320, widths[1]);
    const int32_t zero[2] = {0, 0};
    OdtColumnWidths(zero, spacing, 2, 9360, widths);  // no positive total: equal widths
    EXPECT_EQ(4320, widths[0]);
    EXPECT_EQ(4320, widths[1]);
}

TEST(OdtFrame, BodyTextListsTablesNotesAndFields) {
    const auto r = OpenBody(
        "<text:h>Intro</text:h><text:p>A<text:s text:c=\"3\"/>B<text:tab/>C</text:p>"
        "<text:list><text:list-item><text:p>one</text:p><text:p>more</text:p></text:list-item></text:list>"
        "<table:table><table:table-row><table:table-cell><text:p>c1</text:p></table:table-cell>"
        "<table:table-cell><text:p>c2</text:p></table:table-cell></table:table-row></table:table>"
        "<text:p>N<text:note text:note-class=\"footnote\"><text:note-citation>1</text:note-citation>"
        "<text:note-body/></text:note></text:p>"
        "<text:p><text:page-number style:num-format=\"i\">i</text:page-number><text:file-name text:display=\"full\">f"
        "</text:file-name></text:p>");
    ASSERT_TRUE(r.Ok);
    const TDoc& doc = *r.Doc;
    // In this text "|" ends a paragraph and "#9" is a tab; text:c="3" has become three spaces.
    const std::string text = docxtest::StoryText(doc, stMain);
    EXPECT_NE(std::string::npos, text.find("Intro|A   B#9C|one|more|c1|c2|N")) << text;
    // Outline levels count from 0, and a heading without a level attribute is read as the top one.
    EXPECT_EQ(0, doc.GetPar(0)->Format.OutlineLevel);
    const TPar* one = doc.GetPar(2);
    const TPar* more = doc.GetPar(3);
    EXPECT_NE(0, one->Format.AutoList);
    // Only the first paragraph of a list item carries the number. The second has none, written
    // either as 0 or as undefined, but keeps the item's indent.
    EXPECT_TRUE(more->Format.AutoList == 0 || more->Format.AutoList == kUndefined);
    EXPECT_EQ(one->Format.LeftIndent, more->Format.LeftIndent);
    std::vector<std::wstring> instrs;
    for (int i = 0; i < doc.Fields.Count(); ++i) {
        auto* f = static_cast<TField*>(doc.Fields[i]);
        // The collection also holds entries of other kinds, so only real fields are compared by
        // instruction.
        if (f->Kind == fkField) instrs.push_back(f->Instruction);
    }
    EXPECT_NE(instrs.end(), std::find(instrs.begin(), instrs.end(), L"PAGE \\* roman"));
    EXPECT_NE(instrs.end(), std::find(instrs.begin(), instrs.end(), L"FILENAME \\p"));
    EXPECT_NE(std::string::npos, docxtest::StoryText(doc, stFootnotes).find(" |")) << "an empty note holds a space";
}

TEST(OdtFrame, DamagedPartsFailAndMissingPartsReadAsDefaults) {
    const std::string content = Content("<text:p>Hello</text:p>");
    // Cut off inside the text, after a whole paragraph has been read.
    const std::string twoParagraphs = Content("<text:p>Hello</text:p><text:p>World</text:p>");
    // The cut leaves the first paragraph complete and the second one open, so a reader that kept
    // what it had so far would wrongly succeed.
    const std::string cutInText = twoParagraphs.substr(0, twoParagraphs.find("World"));
    // Absent and damaged parts differ: no styles.xml, or no parts at all, still opens, while a
    // broken styles.xml fails the open although the content is whole. Half of the content ends
    // inside the root's namespace declarations, before any text.
    const struct { std::map<std::string, std::string> parts; bool ok; } cases[] = {
        {{{"content.xml", content}}, true},
        {{{"content.xml", content.substr(0, content.size() / 2)}}, false},
        {{{"content.xml", cutInText}}, false},
        {{{"content.xml", content}, {"styles.xml", "<office:document-styles><office:styles>"}}, false},
        {{}, true},
    };
    for (const auto& c : cases) {
        std::vector<std::string> messages;
        const auto r = OpenOdt(OdtPackage(c.parts), &messages);
        EXPECT_EQ(c.ok, r.Ok);
        if (!r.Ok) {
            // One failure shows one message, not one for each part or layer it passes through.
            ASSERT_EQ(1u, messages.size());
            EXPECT_EQ(0u, messages[0].find("Error opening document")) << messages[0];
        }
        if (r.Ok) {
            EXPECT_EQ(0, r.Doc->ZoomMode);
            EXPECT_EQ(100, r.Doc->ZoomX);
        }
    }
}

// content.xml is read as it is inflated; one whose checks fail only at its end still fails the open, as it did
// when it was extracted whole first.
TEST(OdtFrame, ATextPartThatFailsItsChecksFailsTheOpen) {
    // About 60 KB of text, so many paragraphs come before the end of the entry, where the damage
    // is found.
    std::string body;
    for (int i = 0; i < 2000; ++i) body += "<text:p>paragraph " + std::to_string(i) + "</text:p>";
    for (const TEntryDamage& c : DamagesFoundAtTheEnd()) {
        TZipBuilder zip;
        zip.Stored("mimetype", "application/vnd.oasis.opendocument.text");
        // The damage is done to the entry just added, before Build puts the package together.
        c.damage(zip.Deflated("content.xml", Content(body)));
        std::vector<std::string> messages;
        const auto r = OpenOdt(zip.Build(), &messages);
        EXPECT_EQ(c.ok, r.Ok) << c.what;
        if (!r.Ok) {
            ASSERT_EQ(1u, messages.size()) << c.what;
            EXPECT_EQ(0u, messages[0].find("Error opening document")) << messages[0];
        } else {
            // Where the case expects success, the text has to be there from its first paragraph
            // on.
            EXPECT_EQ(0u, docxtest::StoryText(*r.Doc, stMain).find("paragraph 0|paragraph 1|")) << c.what;
        }
    }
}

TEST(OdtFrame, HostileInputStaysBounded) {
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<text:span>";
    const auto r = OpenBody("<text:p>" + deep + "x</text:p><text:p><text:s text:c=\"2147483647\"/>y</text:p>");
    EXPECT_FALSE(r.Ok);  // nesting past the loader's cap does not parse whole
    // The largest 32-bit count must not be turned into that many spaces, and the styles A and B,
    // each the other's parent, must not keep the reader going round in a circle.
    const auto s = OpenBody("<text:p><text:s text:c=\"2147483647\"/>y</text:p>",
                            "", "<style:style style:name=\"A\" style:family=\"paragraph\" style:parent-style-name=\"B\"/>"
                                "<style:style style:name=\"B\" style:family=\"paragraph\" style:parent-style-name=\"A\"/>");
    ASSERT_TRUE(s.Ok);
    // How many spaces are kept is left open; what counts is that the text after them and the
    // paragraph's end survive.
    EXPECT_NE(std::string::npos, docxtest::StoryText(*s.Doc, stMain).find("y|"));
}

// Spans name their automatic styles mostly in the order the styles are written; a later style of a name still
// hides an earlier one, whichever order they are asked for in.
TEST(OdtStyles, LaterAutomaticStyleOfANameHidesTheEarlier) {
    // The spans ask for T1, T2, T3 and then go back to T2 and T1, so a lookup that only moves
    // forward through the styles would miss the last two.
    const auto r = OpenBody(
        "<text:p><text:span text:style-name=\"T1\">a</text:span><text:span text:style-name=\"T2\">b</text:span>"
        "<text:span text:style-name=\"T3\">c</text:span><text:span text:style-name=\"T2\">d</text:span>"
        "<text:span text:style-name=\"T1\">e</text:span></text:p>",
        "<style:style style:name=\"T1\" style:family=\"text\"><style:text-properties fo:font-weight=\"bold\"/>"
        "</style:style><style:style style:name=\"T2\" style:family=\"text\"><style:text-properties "
        "fo:font-style=\"italic\"/></style:style><style:style style:name=\"T2\" style:family=\"text\">"
        "<style:text-properties style:text-underline-style=\"solid\"/></style:style><style:style "
        "style:name=\"T3\" style:family=\"text\"><style:text-properties fo:font-weight=\"bold\"/></style:style>");
    ASSERT_TRUE(r.Ok);
    const TPar& par = *r.Doc->GetPar(0);
    // Characters 0 to 4 are a to e. T2 is written twice, first italic, then underlined: b and d
    // are underlined and not italic, so the later style replaces the earlier one rather than
    // adding to it.
    const struct { int at, bold, italic, underline; } cases[] = {
        {0, 1, 0, 0}, {1, 0, 0, 1}, {2, 1, 0, 0}, {3, 0, 0, 1}, {4, 1, 0, 0}};
    for (const auto& c : cases) {
        TCharFormatRec f;
        par.GetFormatOfChar(c.at, f);
        EXPECT_EQ(c.bold, f[cpBold]) << c.at;
        EXPECT_EQ(c.italic, f[cpItalic]) << c.at;
        EXPECT_EQ(c.underline, f[cpUnderline]) << c.at;
    }
}

TEST(OdtStyles, PercentSizesWeightsAndUnderlines) {
    const auto r = OpenBody(
        "<text:p text:style-name=\"Big\">x<text:span text:style-name=\"T1\">y</text:span></text:p>",
        "<style:style style:name=\"T1\" style:family=\"text\"><style:text-properties fo:font-weight=\"400\" "
        "style:text-underline-style=\"wave\" style:text-underline-type=\"double\"/></style:style>",
        "<style:style style:name=\"Base\" style:family=\"paragraph\"><style:text-properties fo:font-size=\"12pt\"/>"
        "</style:style><style:style style:name=\"Big\" style:family=\"paragraph\" style:parent-style-name=\"Base\">"
        "<style:text-properties fo:font-size=\"150%\" fo:font-weight=\"bold\"/></style:style>");
    ASSERT_TRUE(r.Ok);
    const TPar& par = *r.Doc->GetPar(0);
    TCharFormatRec f;
    par.GetFormatOfChar(0, f);
    // 150% is taken of the parent style's 12pt, which makes 18pt, held as 36 half-points.
    EXPECT_EQ(36, f[cpSize]);
    EXPECT_EQ(1, f[cpBold]);
    par.GetFormatOfChar(1, f);
    // The paragraph style is bold, so the span's regular weight has to be stored as an explicit 0;
    // left unset, the bold would show through.
    EXPECT_EQ(0, f[cpBold]) << "weight 400 is regular";
    // The wave style and the double type are two attributes that together give one underline code.
    EXPECT_EQ(43, f[cpUnderline]);
}
